#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while.
# FUZZ_SECONDS sets how long (default 20 s each).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-20}
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DWB_SANITIZE=ON -DWB_FUZZ=ON \
  -DWB_TESTS=OFF >/dev/null
cmake --build build-fuzz
shopt -s nullglob
for f in build-fuzz/fuzz/*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  mkdir -p "build-fuzz/corpus/$name"
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  echo "fuzzing $name for ${seconds}s"
  "$f" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    "build-fuzz/corpus/$name" "${seeds[@]}" 2>"build-fuzz/$name.log" ||
    { tail -50 "build-fuzz/$name.log"; exit 1; }
done
