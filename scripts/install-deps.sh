#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if missing.
# As root it runs apt-get (with sudo if that needs no password); otherwise
# it prints the apt-get line to run and fails.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libgtest-dev
          libgmock-dev libncurses-dev clang libclang-rt-dev clang-format tmux
          binutils-m68hc1x srecord valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
  sudo=(sudo)
else
  echo "Missing packages; install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
