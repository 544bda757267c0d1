#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, if missing.
# As root it runs apt-get; otherwise it prints the apt-get line to run.
set -euo pipefail
packages=(build-essential cmake ninja-build libgtest-dev libgmock-dev
          libncurses-dev clang libclang-rt-dev clang-format tmux
          binutils-m68hc1x srecord valgrind)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
else
  echo "Missing packages; install them with:"
  echo "  sudo apt-get install -y ${missing[*]}"
  exit 1
fi
