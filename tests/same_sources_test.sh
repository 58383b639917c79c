#!/usr/bin/env bash
# .ci/same-sources on small databases: a file named twice is still one; a source left out is
# not made up for by a file that is not one; files outside the tree do not count.
#   same_sources_test.sh PATH-OF-SAME-SOURCES
set -uo pipefail
script=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
printf 'a.cpp\nsub/b.cpp\n' > "$root/sources"
database() {  # name, files...: a compilation database of those files, as CMake writes one
    local name=$1 file
    shift
    {
        echo "["
        for file in "$@"; do
            printf '{\n  "directory": "%s/build",\n  "command": "c++ -c %s",\n' "$root" "$file"
            printf '  "file": "%s",\n  "output": "x.o"\n},\n' "$file"
        done
        echo "]"
    } > "$root/$name.json"
}
database right "$root/a.cpp" "$root/sub/b.cpp"
database twice "$root/a.cpp" "$root/sub/b.cpp" "$root/a.cpp"
database outside "$root/a.cpp" /usr/src/googletest/googletest/src/gtest-all.cc "$root/sub/b.cpp"
database missing "$root/a.cpp"
database replaced "$root/a.cpp" "$root/build/generated.cpp"
database extra "$root/a.cpp" "$root/sub/b.cpp" "$root/build/generated.cpp"

failed=0
expect() {  # database, 0 or 1
    local status=0
    bash "$script" "$root/sources" "$root/$1.json" "$root" > "$root/$1.out" 2>&1 || status=$?
    if [ "$status" != "$2" ]; then
        echo "$1: exit $status, not $2"
        cat "$root/$1.out"
        failed=1
    fi
}
expect right 0
expect twice 0
expect outside 0
expect missing 1
expect replaced 1
expect extra 1
exit "$failed"
