#!/usr/bin/env bash
# The Windows side of scripts/check-exports: fails when a name a DLL exports, demangled, contains
# PATTERN (the namespace of a library's internals), and lists those names. A DLL that exports
# nothing fails too: an unreadable export table must not pass for a clean one.
#   check_dll_exports.sh OBJDUMP CXXFILT DLL PATTERN
set -euo pipefail
objdump=$1
cxxfilt=$2
dll=$3
pattern=$4
names=$("$objdump" -p "$dll" |
        awk '/\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
             table && /^\t\[/ { print $NF; next }
             table { table = 0 }' | "$cxxfilt")
if [ -z "$names" ]; then
    echo "$dll exports nothing"
    exit 1
fi
if found=$(grep -F -- "$pattern" <<<"$names"); then
    echo "$dll exports what it should keep inside ($pattern):"
    echo "$found"
    exit 1
fi
echo "$dll: $(wc -l <<<"$names") exports, none of $pattern"
