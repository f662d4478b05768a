#!/bin/sh
# Builds the .deb, checks its metadata, unpacks it and runs what it holds.
# Usage: deb_test.sh CPACK CPACK_CONFIG SCRATCH VERSION HEX_FILE
cpack=$1
config=$2
scratch=$3
version=$4
hex_file=$5
case $hex_file in /*) ;; *) hex_file=$PWD/$hex_file ;; esac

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
for f in usr/share/man/man1/hexpush.1 usr/share/man/man1/hexpush-target.1; do
    [ -f "root/$f" ] || fail "$f is not in the package"
done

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
echo "package $deb: metadata, contents and a download all good"
