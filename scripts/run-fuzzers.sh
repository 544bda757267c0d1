#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz/*.cpp) with clang and the
# sanitizers and runs each for a while. FUZZ_SECONDS sets how long
# (default 20 s each).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
shopt -s nullglob
targets=()
for src in tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets"; exit 0; }
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_SANITIZE=ON -DWB_FUZZ=ON \
  -DWB_TESTS=OFF >/dev/null
# Only the fuzz targets and what they link.
cmake --build build-fuzz --target "${targets[@]}"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for name in "${targets[@]}"; do
  f=build-fuzz/fuzz/$name
  mkdir -p "build-fuzz/corpus/$name"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  # The run works in a directory of its own, so that texts naming files
  # (INCL and the like) meet only what is there.
  work=build-fuzz/work/$name
  mkdir -p "$work"
  (cd "$work" && "../../fuzz/$name" -max_total_time="$seconds" \
    -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    "../../corpus/$name" "${seeds[@]/#/../../../}") \
    >"build-fuzz/$name.log" 2>&1 ||
    { tail -50 "build-fuzz/$name.log"; exit 1; }
  tail -1 "build-fuzz/$name.log"
done
