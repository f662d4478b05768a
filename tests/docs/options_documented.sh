#!/bin/sh
# Every option that a program's --help lists has an entry in its manual page.
# Usage: options_documented.sh PROGRAM PAGE
target=$1
page=$2
help=$("$target" --help) || { echo "$target --help failed"; exit 1; }
options=$(printf '%s\n' "$help" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
[ -n "$options" ] || { echo "no options found in the output of --help"; exit 1; }
missing=0
for option in $options; do
    # In the page the option stands as an item tag, its hyphens escaped: .B \-\-pace,
    # .BI \-\-baud " n", .BI \-\-timeout= seconds
    escaped=$(printf '%s' "$option" | sed 's/-/\\\\-/g')
    if ! grep -Eq "^\.BI? $escaped( |=|\$)" "$page"; then
        echo "$option is in --help but has no entry in $page"
        missing=1
    fi
done
exit $missing
