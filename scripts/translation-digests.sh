#!/usr/bin/env bash
# Compiles every Pascal and Basic program of the tests, the fuzz seeds and
# the examples with the given workbench and prints one line per program:
# its path and the SHA-256 of the code file it gave (after an error: of
# the messages, marked "error"). Two runs
# of a change, before and after, must print the same lines when the
# compilers' code is to stay byte for byte the same:
#   scripts/translation-digests.sh build-old/workbench > before
#   scripts/translation-digests.sh build-rel/workbench > after
#   diff before after
set -euo pipefail
cd "$(dirname "$0")/.."
workbench=$(realpath "${1:?usage: $0 WORKBENCH}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
find tests examples \( -iname '*.pas' -o -iname '*.bas' \) -print | sort |
  while read -r source; do
    folder="$scratch/$(dirname "$source")"
    if [ ! -d "$folder" ]; then
      mkdir -p "$folder"
      cp -r "$(dirname "$source")/." "$folder"
    fi
    name=$(basename "$source")
    case "${name,,}" in
      *.pas) command=pascal ;;
      *) command=basic ;;
    esac
    code="${name%.*}.DCD"
    rm -f "$folder/$code"
    if (cd "$folder" && "$workbench" "$command" "$name" >"$scratch/out" 2>&1) &&
      [ -f "$folder/$code" ]; then
      echo "$source $(sha256sum <"$folder/$code" | cut -d' ' -f1)"
    else
      echo "$source error $(sha256sum <"$scratch/out" | cut -d' ' -f1)"
    fi
  done
