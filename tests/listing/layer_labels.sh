#!/bin/sh
# Fails when a test of the build, as `ctest -N -V` lists it, carries no label of a layer, or more
# than one: unit, target, e2e, chip, dos or windows (docs/design.md, "The test layers"), beside
# which "slow" may stand. So `ctest -L unit` and the others select every test of their layer.
# Usage: layer_labels.sh CTEST BUILD_FOLDER
ctest=$1
build=$2
if ! list=$("$ctest" --test-dir "$build" -N -V); then
    echo "ctest -N -V failed in $build"
    exit 1
fi
# ctest prints a test's labels, when it has any, on a line of their own before its name.
printf '%s\n' "$list" | awk '
    /^Labels:/ { labels = $0; sub(/^Labels: */, "", labels); next }
    /^ *Test +#[0-9]+: / {
        name = $0
        sub(/^ *Test +#[0-9]+: /, "", name)
        layers = 0
        count = split(labels, each, / +/)
        for (i = 1; i <= count; i++)
            if (each[i] ~ /^(unit|target|e2e|chip|dos|windows)$/)
                layers++
        if (layers != 1) {
            print "labels \"" labels "\": " name
            wrong++
        }
        tests++
        labels = ""
    }
    END {
        if (tests == 0) {
            print "ctest lists no test"
            exit 1
        }
        if (wrong) {
            print wrong " of " tests " tests without exactly one layer label"
            exit 1
        }
        print tests " tests, each with one layer label"
    }'
