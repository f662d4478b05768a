#!/bin/sh
# The wine prefix that the tests under wine share, in the build tree.
#   wine_prefix.sh set-up PREFIX    makes the prefix when it is not there yet, starts its
#                                   wineserver and runs a first program that opens no port
#   wine_prefix.sh clean-up PREFIX  ends that prefix's wineserver, and with it every program left
# The tests run in parallel and each starts wine itself: the prefix must exist before the first
# of them (a prefix made by several at once can fail one), and the wineserver must already run,
# as one that a test starts dumps its state into the test's output when a pseudo-terminal closes.
# The first program after a new wineserver can hang at its exit when it opened a COM port, so a
# program that opens none goes first.
set -u
action=$1
prefix=$2
export WINEPREFIX="$prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winebus.sys,wineusb.sys,winehid.sys=d"
unset DISPLAY

if ! command -v wine >/dev/null 2>&1 || ! command -v wineserver >/dev/null 2>&1; then
  echo "wine is not installed: the Windows build is not tested"
  exit 0
fi

case "$action" in
set-up)
  if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$prefix"
    wineboot -i </dev/null >/dev/null 2>&1
    wineserver -w
  fi
  # Kept for 60 s after its last program, so it outlives the gaps between the tests.
  wineserver -p 60 </dev/null >/dev/null 2>&1
  if ! wine cmd /c exit </dev/null >/dev/null 2>&1; then
    echo "wine cannot run a program in $prefix"
    exit 1
  fi
  ;;
clean-up)
  wineserver -k </dev/null >/dev/null 2>&1 || true
  ;;
*)
  echo "usage: $0 set-up|clean-up PREFIX" >&2
  exit 2
  ;;
esac
