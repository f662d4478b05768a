#!/bin/sh
# Fails when a test of the build, as `ctest -N` lists it, prints a case's parameter as gtest's raw
# bytes ("16-byte object <63-C9 ...>"). gtest_discover_tests keeps the printed parameter in the
# CTest name, and raw bytes hold addresses and padding, so such a name differs from build to
# build. A case struct prints as its name through a PrintTo beside it, or through
# tests/chip/case_printer.h.
# Usage: readable_names.sh CTEST BUILD_FOLDER
ctest=$1
build=$2
if ! list=$("$ctest" --test-dir "$build" -N); then
    echo "ctest -N failed in $build"
    exit 1
fi
names=$(printf '%s\n' "$list" | sed -n 's/^ *Test *#[0-9]*: //p')
if [ -z "$names" ]; then
    echo "ctest -N lists no test in $build"
    exit 1
fi
raw=$(printf '%s\n' "$names" | grep -F 'byte object <')
if [ -n "$raw" ]; then
    echo "test names with a parameter printed as raw bytes:"
    printf '%s\n' "$raw"
    exit 1
fi
echo "$(printf '%s\n' "$names" | wc -l) test names, none with a parameter printed as raw bytes"
