#!/bin/sh
# Compiles every source with two builds of the workbench and compares what
# they write: the code file byte for byte, the exit code and the messages.
# For a change that must leave the emitted code as it was.
#
# usage: scripts/compare-code.sh OLD_WORKBENCH NEW_WORKBENCH [SOURCE ...]
# Without sources: every .PAS, .BAS and .ASM file under examples/ and
# tests/ (the translators' command is chosen by the file's extension).
# Prints one line per source that differs and a count; exit code 1 if any
# differs.
set -eu

[ $# -ge 2 ] || { sed -n '6,10p' "$0" >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -eq 0 ]; then
  set -- $(find "$here/examples" "$here/tests" -type f \
    \( -iname '*.pas' -o -iname '*.bas' -o -iname '*.asm' \) | sort)
fi

dir=$(mktemp -d /tmp/compare-code.XXXXXX)
trap 'rm -rf "$dir"' EXIT

# translate WORKBENCH SOURCE OUT: the code file and the messages in OUT
translate() {
  rm -rf "$3"
  mkdir -p "$3"
  case $(printf '%s' "$2" | tr 'a-z' 'A-Z') in
    *.PAS) command=pascal ext=PAS ;;
    *.BAS) command=basic ext=BAS ;;
    *) command=asm ext=ASM ;;
  esac
  cp "$2" "$3/X.$ext"
  (cd "$3" && "$1" "$command" "X.$ext" >messages 2>&1; echo "exit $?" >>messages) || true
}

differ=0
count=0
for src in "$@"; do
  count=$((count + 1))
  translate "$old" "$src" "$dir/old"
  translate "$new" "$src" "$dir/new"
  if ! diff -r "$dir/old" "$dir/new" >/dev/null 2>&1; then
    echo "differs: $src"
    differ=$((differ + 1))
  fi
done
echo "$count sources, $differ differ"
[ "$differ" -eq 0 ]
