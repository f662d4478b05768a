#!/bin/sh
# Builds the Windows zip, unpacks it and checks what it holds: hexpush.exe, the Windows manual,
# the README, the licence and the firmware's documents (CR LF line ends), the examples with the
# include and linker script of each memory size, the firmware's sources as in the source tree
# SOURCE_DIR and, when this build assembles it, the bootloader firmware. The manual is the Windows one: its port names are COM ones, it names
# no /dev device, and it explains every option of hexpush --help.
# Usage: zip_test.sh CPACK CPACK_CONFIG SCRATCH VERSION HEXPUSH OPTIONS_SCRIPT WINDOWS_PAGE SOURCE_DIR
#        [firmware]
cpack=$1
config=$2
scratch=$3
version=$4
hexpush=$5
options_script=$6
windows_page=$7
source_dir=$8
with_firmware=$9

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch" || fail "can't make $scratch"
cd "$scratch" || exit 1
"$cpack" -G ZIP --config "$config" -B "$scratch" >cpack.log 2>&1 || {
    cat cpack.log
    fail "cpack did not build the zip"
}
zip=$scratch/hexpush-$version-windows-x64.zip
[ -f "$zip" ] || fail "no $zip"
mkdir unpacked && cd unpacked || exit 1
cmake_dir=$(dirname "$cpack")
"$cmake_dir/cmake" -E tar xf "$zip" || fail "can't unpack $zip"
top=hexpush-$version-windows-x64
for f in hexpush.exe hexpush-manual.txt README.txt LICENSE.txt examples/blink.hex \
    examples/blink.asm examples/blink-inhx32.hex examples/blink-linked.asm \
    examples/hexpush-16f877.inc examples/hexpush-16f877.lkr examples/hexpush-16f874.inc \
    examples/hexpush-16f874.lkr docs/firmware.md docs/firmware-clock.md; do
    [ -f "$top/$f" ] || fail "$f is not in the zip"
done
! ls "$top"/examples/*.in 2>/dev/null || fail "the examples' templates are in the zip"
# README.txt points to docs/firmware.md, which the zip holds.
grep -qF '(docs/firmware.md)' "$top/README.txt" || fail "README.txt does not point to docs/firmware.md"
# The firmware's sources, each as in the source tree, and nothing else beside them.
for f in "$source_dir"/firmware/*.asm "$source_dir"/firmware/*.inc "$source_dir"/firmware/parts.def; do
    cmp -s "$f" "$top/firmware/source/$(basename "$f")" ||
        fail "firmware/source/$(basename "$f") is not the source tree's firmware/$(basename "$f")"
done
[ "$(ls "$top/firmware/source" | wc -l)" -eq "$(ls "$source_dir"/firmware/*.asm \
    "$source_dir"/firmware/*.inc "$source_dir"/firmware/parts.def | wc -l)" ] ||
    fail "firmware/source holds other files: $(ls "$top/firmware/source")"
if [ -n "$with_firmware" ]; then
    for f in hexpush-boot-16f877-20mhz-115200.hex hexpush-boot-16f877-4mhz-9600.hex \
        hexpush-boot-16f874-20mhz-9600.hex; do
        [ -f "$top/firmware/$f" ] || fail "firmware/$f is not in the zip"
    done
    [ -z "$(find "$top/firmware" ! -name 'hexpush-boot-*.hex' ! -path "$top/firmware" \
        ! -path "$top/firmware/source" ! -path "$top/firmware/source/*")" ] ||
        fail "the firmware folder holds more than the HEX files and the sources: $(ls -R "$top/firmware")"
fi
manual=$top/hexpush-manual.txt
for f in "$manual" "$top/README.txt" "$top/LICENSE.txt" "$top/docs/firmware.md" \
    "$top/docs/firmware-clock.md"; do
    [ "$(grep -c "$(printf '\r')\$" "$f")" -eq "$(grep -c '' "$f")" ] ||
        fail "$f has lines without CR LF"
done
grep -q 'COM1' "$manual" || fail "the manual does not name COM1"
grep -qF '\\.\COMn' "$manual" || fail "the manual does not name \\\\.\\COMn"
grep -qF 'hexpush -PCOM5 -S115200 examples\blink.hex' "$manual" ||
    fail "the manual's example is not a Windows one"
! grep -n '/dev/\|SIGINT\|/usr/share' "$manual" || fail "the manual names Linux's devices or files"
sh "$options_script" "$hexpush" "$windows_page" || fail "the Windows manual misses options"
echo "zip $zip: its files, the Windows manual and the options all good"
