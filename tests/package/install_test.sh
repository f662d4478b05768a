#!/bin/sh
# Installs the build under a prefix of the test's own, as `cmake --install BUILD --prefix` does,
# and checks hexpush(1) there: its FILES (and every other path of the documents it names) lead
# to the documents and examples where that install put them, not to another prefix's.
# Usage: install_test.sh CMAKE BUILD SCRATCH
cmake=$1
build=$2
scratch=$3

fail() {
    echo "FAIL: $*"
    exit 1
}

rm -rf "$scratch"
mkdir -p "$scratch" || fail "cannot make $scratch"
prefix=$scratch/prefix
"$cmake" --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
    fail "the install failed: $(tail -n 5 "$scratch/install.log")"

page=$prefix/share/man/man1/hexpush.1.gz
[ -f "$page" ] || fail "hexpush.1.gz is not in $prefix/share/man/man1"
gzip -dc "$page" >"$scratch/hexpush.1" || fail "hexpush.1.gz does not unpack"
sed -n '/^\.SH FILES/,/^\.SH /p' "$scratch/hexpush.1" >"$scratch/files"
for f in host.md examples/; do
    grep -q "^\.B $prefix/share/doc/hexpush/$f" "$scratch/files" ||
        fail "FILES does not name $prefix/share/doc/hexpush/$f"
done
[ -f "$prefix/share/doc/hexpush/host.md" ] || fail "host.md is not where the page says"
[ -f "$prefix/share/doc/hexpush/examples/blink.hex" ] || fail "the examples are not where the page says"
others=$(grep -o '/[A-Za-z0-9_./-]*share/doc/hexpush' "$scratch/hexpush.1" | grep -v "^$prefix/" | sort -u)
[ -z "$others" ] || fail "the page names the documents elsewhere too: $others"
echo "hexpush(1) names the documents under $prefix"
