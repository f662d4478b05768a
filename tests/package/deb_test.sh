#!/bin/sh
# Builds the .deb, checks its metadata, unpacks it and runs what it holds, then has lintian check
# it: any error fails. Without lintian installed, the test ends as skipped after the rest.
# Usage: deb_test.sh CPACK CPACK_CONFIG SCRATCH VERSION HEX_FILE SOURCE_DIR firmware=0|1 [chip]
# SOURCE_DIR is the source tree, whose firmware sources and example templates the package must
# hold as they are there; with firmware=1 the bootloader's HEX files were assembled and must be
# in the package, and gpasm must make one of them again from the packaged sources. With "chip",
# the simulated chip was built and must be in the package.
cpack=$1
config=$2
scratch=$3
version=$4
hex_file=$5
source_dir=$6
with_firmware=${7#firmware=}
with_chip=$8
case $hex_file in /*) ;; *) hex_file=$PWD/$hex_file ;; esac
# The packaged hexpush runs with the settings given here, not the developer's own.
unset HEXPUSH_OPTIONS

fail() {
    echo "FAIL: $*"
    exit 1
}

if ! command -v dpkg-deb >/dev/null 2>&1; then
    echo "SKIP: dpkg-deb is not installed (apt-get install dpkg), so no Debian package is built"
    exit 77
fi
command -v dpkg-shlibdeps >/dev/null 2>&1 ||
    fail "dpkg-shlibdeps is not installed (apt-get install dpkg-dev); the package needs it"

rm -rf "$scratch"
mkdir -p "$scratch" || fail "can't make $scratch"
cd "$scratch" || exit 1

"$cpack" -G DEB --config "$config" -B "$scratch" >cpack.log 2>&1 || {
    cat cpack.log
    fail "cpack did not build the package"
}
set -- "$scratch"/hexpush_*.deb
[ $# -eq 1 ] && [ -f "$1" ] || fail "expected one hexpush_*.deb in $scratch, found: $*"
deb=$1

# Metadata.
dpkg-deb -I "$deb" >info.txt || fail "dpkg-deb -I could not read $deb"
field() {
    sed -n "s/^ $1: //p" info.txt
}
[ "$(field Package)" = hexpush ] || fail "Package is '$(field Package)', expected hexpush"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', expected $version"
arch=$(dpkg --print-architecture)
[ "$(field Architecture)" = "$arch" ] ||
    fail "Architecture is '$(field Architecture)', expected $arch"
field Depends | grep -q 'libc6' || fail "Depends does not name libc6: '$(field Depends)'"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
[ -n "$(field Description)" ] || fail "no Description"

# Contents.
dpkg-deb -x "$deb" root || fail "dpkg-deb -x could not unpack $deb"
for f in usr/bin/hexpush usr/bin/hexpush-target; do
    [ -x "root/$f" ] || fail "$f is not in the package"
done
# The simulated chip where it is built: its program, its gpsim module and its manual page.
if [ -n "$with_chip" ]; then
    for f in usr/bin/hexpush-chip usr/lib/hexpush/gpsim/hexpush-chip.so \
        usr/share/man/man1/hexpush-chip.1.gz; do
        [ -f "root/$f" ] || fail "$f is not in the package"
    done
fi
doc=usr/share/doc/hexpush
for f in usr/share/man/man1/hexpush.1.gz usr/share/man/man1/hexpush-target.1.gz \
    $doc/copyright $doc/changelog.gz $doc/host.md $doc/protocol.md $doc/examples/blink.hex \
    usr/share/bash-completion/completions/hexpush; do
    [ -f "root/$f" ] || fail "$f is not in the package"
done
# The manual pages and the changelog carry the package's version.
for page in hexpush hexpush-target; do
    gzip -dc "root/usr/share/man/man1/$page.1.gz" | head -n 1 | grep -q "\"hexpush $version\"" ||
        fail "the manual page $page.1 does not name version $version"
done
# The page's paths are the package's own: the documents and examples under /usr.
page_paths=$(gzip -dc root/usr/share/man/man1/hexpush.1.gz | grep -o '/[a-z/]*share/doc/hexpush' | sort -u)
[ "$page_paths" = "/usr/share/doc/hexpush" ] ||
    fail "hexpush.1 names the documents at $page_paths, not /usr/share/doc/hexpush"
gzip -dc "root/$doc/changelog.gz" | head -n 1 | grep -q "^hexpush ($version) " ||
    fail "the changelog's latest entry is not version $version"
grep -q '^License: Expat$' "root/$doc/copyright" || fail "the copyright file names no Expat licence"

# The firmware's documents, the examples' include and linker script of each memory size (made by
# the build: their templates stay out), and the firmware's sources, each as in the source tree.
for f in $doc/firmware.md $doc/firmware-clock.md $doc/examples/blink-linked.asm \
    $doc/examples/hexpush-16f877.inc $doc/examples/hexpush-16f877.lkr \
    $doc/examples/hexpush-16f874.inc $doc/examples/hexpush-16f874.lkr; do
    [ -f "root/$f" ] || fail "$f is not in the package"
done
! ls root/$doc/examples/*.in 2>/dev/null || fail "the examples' templates are in the package"
grep -q '^HEXPUSH_REGION_START *equ *0x1E00' root/$doc/examples/hexpush-16f877.inc ||
    fail "hexpush-16f877.inc does not give the region's start, 0x1E00"
grep -q 'NAME=page1 *START=0x0800 *END=0x0DFF$' root/$doc/examples/hexpush-16f874.lkr ||
    fail "hexpush-16f874.lkr does not end its code below the region, at 0x0DFF"
sources=usr/share/hexpush/firmware/source
for f in "$source_dir"/firmware/*.asm "$source_dir"/firmware/*.inc "$source_dir"/firmware/parts.def; do
    cmp -s "$f" "root/$sources/$(basename "$f")" ||
        fail "$sources/$(basename "$f") is not the source tree's firmware/$(basename "$f")"
done
[ "$(ls "root/$sources" | wc -l)" -eq "$(ls "$source_dir"/firmware/*.asm "$source_dir"/firmware/*.inc \
    "$source_dir"/firmware/parts.def | wc -l)" ] || fail "$sources holds other files: $(ls "root/$sources")"
# A file assembled from the packaged sources as docs/firmware-clock.md says is the shipped one.
if [ "$with_firmware" = 1 ]; then
    shipped=usr/share/hexpush/firmware/hexpush-boot-16f877-20mhz-115200.hex
    [ -f "root/$shipped" ] || fail "$shipped is not in the package"
    if command -v gpasm >/dev/null 2>&1; then
        gpasm -p p16f877 -D CLOCK=20000000 -D BAUD=115200 -I "root/$sources" -o boot.hex \
            "root/$sources/bootloader.asm" >gpasm.txt 2>&1 || {
            cat gpasm.txt
            fail "gpasm could not assemble the packaged sources"
        }
        cmp -s boot.hex "root/$shipped" || fail "the packaged sources do not make $shipped"
    fi
fi

# hexpush without words: banner and usage on standard output, the missing file on standard
# error, status 1.
root/usr/bin/hexpush >out.txt 2>err.txt </dev/null
status=$?
[ $status -eq 1 ] || fail "hexpush without words ended with status $status, expected 1"
grep -q "^HEXPUSH $version FOR PIC16F87x\$" out.txt || { cat out.txt; fail "no banner"; }
grep -q '^Usage:$' out.txt || { cat out.txt; fail "no usage text"; }
grep -q '^No hex file specified$' err.txt || { cat err.txt; fail "no missing-file message"; }

# The example download into the unpacked simulated bootloader, which prints the path of its
# line as the first line of standard output and ends when hexpush closes the line.
mkfifo line.fifo || fail "can't make a fifo"
root/usr/bin/hexpush-target >line.fifo 2>target.err &
target=$!
exec 3<line.fifo
read -r line <&3 || { cat target.err; fail "hexpush-target printed no line path"; }
root/usr/bin/hexpush -P"$line" "$hex_file" >download.txt 2>&1 </dev/null
status=$?
if [ $status -ne 0 ]; then
    kill $target 2>/dev/null
    cat download.txt target.err
    fail "the download ended with status $status, expected 0"
fi
wait $target
target_status=$?
exec 3<&-
[ $target_status -eq 0 ] || { cat target.err; fail "hexpush-target ended with status $target_status"; }
grep -q 'program started' target.err || { cat target.err; fail "the target did not start the program"; }

# lintian: errors fail the test; warnings and notes are shown.
if ! command -v lintian >/dev/null 2>&1; then
    echo "SKIP: metadata, contents and a download good, but lintian is not installed" \
        "(apt-get install lintian)"
    exit 77
fi
lintian --fail-on error --tag-display-limit 0 "$deb" >lintian.txt 2>&1
status=$?
cat lintian.txt
[ $status -eq 0 ] || fail "lintian reports errors on $deb"
echo "package $deb: metadata, contents, a download and lintian all good"
