#!/bin/bash
# The bash completion of hexpush (packaging/hexpush.bash-completion), called as bash calls it:
# each case sets the words of a command line, runs the completion function, and compares what
# it offers, sorted, with the expected words; and every long word of hexpush --help is offered.
# Usage: completion_test.sh COMPLETION_FILE SCRATCH HEXPUSH
completion=$1
scratch=$2
hexpush=$3
# shellcheck source=/dev/null
source "$completion" || { echo "FAIL: can't source $completion"; exit 1; }
complete -p hexpush >/dev/null 2>&1 || { echo "FAIL: no completion for hexpush"; exit 1; }

rm -rf "$scratch" && mkdir -p "$scratch/programs" && cd "$scratch" || exit 1
touch blink.hex BOOT.HEX notes.txt programs/led.hex

failed=0
# check NAME "WORD ..." "EXPECTED ..."   (the last word is the one being completed)
check() {
    local name=$1
    read -r -a COMP_WORDS <<<"hexpush $2"
    [[ $2 == *" " || -z $2 ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _hexpush
    local got expected
    got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    expected=$(printf '%s\n' $3 | sort | tr '\n' ' ')
    if [ "$got" != "$expected" ]; then
        echo "FAIL $name: '$2' gives '$got', expected '$expected'"
        failed=1
    fi
}

speeds="115200 57600 38400 28800 19200 14400 9600 7200 4800 3600 2400 1800 1200"
devices=$(for d in /dev/ttyS* /dev/ttyUSB* /dev/ttyACM* /dev/serial/by-id/* /dev/cu.*; do
    [ -e "$d" ] && printf -- '-P%s ' "$d"
done)

check EverySpeed "-S" "$(printf -- '-S%s ' $speeds)"
check SpeedsFromTheirStart "-S1" "-S115200 -S19200 -S14400 -S1800 -S1200"
check LowerCaseSpeedOption "-s96" "-s9600"
check PortsAndDevices "-P" "-Pcom1 -Pcom2 $devices"
check LowerCasePortOption "-pcom" "-pcom1 -pcom2"
check PortPathsAreFiles "-Pprograms/" "-Pprograms/led.hex"
check DebugLevels "-DEB" "-DEBUG_MODE=1 -DEBUG_MODE=2"
check ResetLines "--reset=" "--reset=dtr --reset=rts"
check LongWords "--" "--timeout= --progress --reset=dtr --reset=rts --dtr-rts-off --inhx32 \
--verify --skip-unchanged --read= --strict --check --help --version"
check EveryWord "-" "-S -P -DEBUG_MODE=1 -DEBUG_MODE=2 --timeout= --progress --reset=dtr \
--reset=rts --dtr-rts-off --inhx32 --verify --skip-unchanged --read= --strict --check --help --version"
check ReadIntoAnyFile "--read=" "--read=blink.hex --read=BOOT.HEX --read=notes.txt --read=programs"
check ReadIntoAFolder "--read=programs/" "--read=programs/led.hex"
check HexFilesAndFolders "" "blink.hex BOOT.HEX programs"
check HexFilesAfterOptions "-S9600 -Pcom2 b" "blink.hex"
check HexFilesInAFolder "programs/" "programs/led.hex"
check NothingForOtherFiles "notes" ""

COMP_WORDS=(hexpush --) COMP_CWORD=1
_hexpush
for word in $("$hexpush" --help | grep -o -- '--[a-z][a-z0-9-]*=\?' | sort -u); do
    if ! printf '%s\n' "${COMPREPLY[@]}" | grep -q -- "^$word"; then
        echo "FAIL: $word is in hexpush --help but not completed"
        failed=1
    fi
done

[ $failed -eq 0 ] && echo "completion: every case good"
exit $failed
