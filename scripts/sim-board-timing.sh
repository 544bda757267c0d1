#!/bin/sh
# Times the simulated board as its user sees it: the real workbench in a
# terminal (tmux, 80x25) on PORT=SIM, each figure from the key press to the
# text on the screen (the screen is looked at every 10 ms or so).
#
#   X on a cold board, from choosing the code file to the start question
#   the Monitor's dump of 256 bytes, from the Enter of the command line
#   a program that writes 1000 characters, each echoed, started with H
#     (its wire time at 9600 baud: 2.08 s)
#   a program that waits 31 timer overflows and 244 RTI periods
#     (1.016 s + 0.999 s of the board's clock)
#   Esc typed after another key while a program loops, to "Taste ..."
#
# usage: scripts/sim-board-timing.sh [BUILD_DIR]
#          [x-cold|dump|echo|timer|esc|all]
# BUILD_DIR holds workbench and the board-side code files (default:
# build-rel, else build). One scenario alone prints only its figure.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-}
if [ -z "$build" ]; then
  build=$here/build-rel
  [ -x "$build/workbench" ] || build=$here/build
fi
build=$(cd "$build" && pwd)
what=${2:-all}
command -v tmux >/dev/null || { echo "tmux fehlt" >&2; exit 2; }

dir=$(mktemp -d /tmp/sim-board-timing.XXXXXX)
sock=none
trap 'tmux -L $sock kill-server 2>/dev/null || true; rm -rf "$dir"' EXIT

mkdir "$dir/prog" "$dir/echo" "$dir/timer" "$dir/loop"
for f in workbench BOOTROM.DCD BOOT6811.DCD SYS6811L.DCD; do
  cp "$build/$f" "$dir/prog/"
done
printf 'PORT=SIM\r\nMEMORY=RAM\r\nDELAY=18\r\n' >"$dir/prog/DRALINFO.DTX"

cat >"$dir/echo/ECHO.ASM" <<'EOF'
WRCHR   EQU  $8000+3*11
        ORG  $A000
START   LDX  #1000
LOOP    LDAA #$78
        PSHA
        JSR  WRCHR
        DEX
        BNE  LOOP
        RTS
EOF
cat >"$dir/timer/TIMER.ASM" <<'EOF'
TFLG2   EQU  $1025
        ORG  $A000
START   LDAB #31
OVFL    LDAA #$80
        STAA TFLG2
OVFLW   LDAA TFLG2
        BPL  OVFLW
        DECB
        BNE  OVFL
        LDX  #244
PERIOD  LDAA #$40
        STAA TFLG2
PERIODW LDAA TFLG2
        ANDA #$40
        BEQ  PERIODW
        DEX
        BNE  PERIOD
        RTS
EOF
printf '        ORG  $A000\nSTAY    BRA  STAY\n' >"$dir/loop/LOOP.ASM"
(cd "$dir/loop" && "$dir/prog/workbench" asm LOOP.ASM >/dev/null)
(cd "$dir/echo" && "$dir/prog/workbench" asm ECHO.ASM >/dev/null)
(cd "$dir/timer" && "$dir/prog/workbench" asm TIMER.ASM >/dev/null)

now() { date +%s.%N; }
screen() { tmux -L $sock capture-pane -p -t wb 2>/dev/null || true; }
keys() { tmux -L $sock send-keys -t wb "$@"; }
# Waits up to 60 s for the text; prints nothing, fails if it never came.
waitfor() {
  i=0
  while ! screen | grep -qF -- "$1"; do
    i=$((i + 1))
    if [ $i -gt 6000 ]; then
      echo "nicht erschienen: $1" >&2
      screen >&2
      exit 1
    fi
    sleep 0.01
  done
}
# Seconds from $1 to now.
since() { echo "$1 $(now)" | awk '{printf "%.2f", $2 - $1}'; }

# A tmux server of its own for each run of the workbench.
start() {
  tmux -L $sock kill-server 2>/dev/null || true
  sock=simtiming$$$1
  tmux -L $sock -f /dev/null new-session -d -s wb -x 80 -y 25 \
    -e LANG=C.UTF-8 "cd $dir/$1 && exec $dir/prog/workbench"
  waitfor "DRAL-light:"
}

# X with no code file chosen asks for one; <A> is the only one there.
loadProgram() {
  keys X
  waitfor "Welches"
  t=$(now)
  keys A
  waitfor "Programm im RAM starten?"
}

run() {
  t=$(now)
  keys h
  waitfor "Taste ..."
  since "$t"
}

case $what in
  x-cold | dump | echo | all)
    start echo
    loadProgram
    x=$(since "$t")
    [ "$what" = x-cold ] && { echo "$x"; exit 0; }
    e=$(run)
    [ "$what" = echo ] && { echo "$e"; exit 0; }
    keys Space
    waitfor "DRAL-light:"
    keys M
    waitfor "?"
    keys A000.A0FF
    t=$(now)
    keys Enter
    waitfor "A0F0:"
    d=$(since "$t")
    [ "$what" = dump ] && { echo "$d"; exit 0; }
    keys Q Enter
    waitfor "DRAL-light:"
    ;;
esac
case $what in
  timer | all)
    start timer
    loadProgram
    tm=$(run)
    [ "$what" = timer ] && { echo "$tm"; exit 0; }
    ;;
  *) ;;
esac
case $what in
  esc | all)
    start loop
    loadProgram
    keys h
    sleep 0.5
    keys a
    t=$(now)
    keys Escape
    waitfor "Taste ..."
    esc=$(since "$t")
    [ "$what" = esc ] && { echo "$esc"; exit 0; }
    ;;
  *) ;;
esac
echo "X on a cold board to \"Programm im RAM starten?\": $x s (goal 1.5 s)"
echo "Monitor dump of 256 bytes:                       $d s (goal 0.5 s)"
echo "1000 echoed characters at 9600 baud:             $e s (wire 2.08 s)"
echo "31 timer overflows and 244 RTI periods:          $tm s (board 2.02 s)"
echo "Esc after another key on a looping program:      $esc s (goal 1 s)"
