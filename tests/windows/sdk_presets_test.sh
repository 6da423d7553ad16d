#!/usr/bin/env bash
# The presets that build the plug-in files against the host's SDK: CMake accepts the preset file,
# each host year 2022 to 2025 has its configure and build preset, and configuring without the
# SDK's folder, or with a folder that is not the SDK of the preset's year, stops with a message
# that says what is wrong, before any compiler is looked for.
#   sdk_presets_test.sh SOURCE_DIR CMAKE
set -uo pipefail
source_dir=$1
cmake=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

cd "$source_dir" || exit 1
for kind in "" "=build"; do
    listed=$("$cmake" --list-presets$kind 2>&1) || fail "cmake --list-presets$kind: $listed"
    for year in 2022 2023 2024 2025; do
        grep -q "\"max-sdk-$year\"" <<<"$listed" || fail "no preset max-sdk-$year in: $listed"
    done
done

# Folders that are not the SDK of host 2025.
sdk() { # sdk FOLDER YEAR LIBRARIES...: a folder shaped as the SDK is, with empty files
    local folder=$scratch/$1 year=$2
    shift 2
    mkdir -p "$folder/include" "$folder/lib/x64/Release"
    : >"$folder/include/max.h"
    printf '#pragma once\n#define MAX_PRODUCT_YEAR_NUMBER %s\n' "$year" >"$folder/include/maxversion.h"
    for library in "$@"; do
        : >"$folder/lib/x64/Release/$library.lib"
    done
}
mkdir -p "$scratch/empty"
: >"$scratch/a-file"
sdk without-maxscript 2025 core maxutil geom paramblk2 bmm
sdk of-2024 2024 core maxutil geom paramblk2 bmm maxscrpt

cases=(
    "|MAX_SDK_DIR is not set: pass -DMAX_SDK_DIR=<folder>"
    "$scratch/absent|MAX_SDK_DIR '$scratch/absent' is not a folder"
    "$scratch/a-file|MAX_SDK_DIR '$scratch/a-file' is not a folder"
    "$scratch/empty|is no SDK folder: there is no include/max.h in it"
    "$scratch/without-maxscript|lacks the import libraries maxscrpt.lib in lib/x64/Release/"
    "$scratch/of-2024|is the SDK of host 2024, not of host 2025: use the preset max-sdk-2024"
)
for entry in "${cases[@]}"; do
    folder=${entry%%|*}
    expected=${entry#*|}
    arguments=(--preset max-sdk-2025 -S "$source_dir" -B "$scratch/build")
    [ -n "$folder" ] && arguments+=("-DMAX_SDK_DIR=$folder")
    rm -rf "$scratch/build"
    if output=$("$cmake" "${arguments[@]}" 2>&1); then
        fail "configuring with MAX_SDK_DIR='$folder' succeeded"
        continue
    fi
    # CMake wraps its messages: compare with the line breaks made spaces.
    flat=$(tr '\n' ' ' <<<"$output" | tr -s ' ')
    grep -qF -- "$expected" <<<"$flat" || fail "MAX_SDK_DIR='$folder': expected \"$expected\" in: $output"
    grep -q "CMAKE_CXX_COMPILER" <<<"$(grep -i error <<<"$output")" &&
        fail "MAX_SDK_DIR='$folder': a compiler was looked for first: $output"
done
[ "$failures" -eq 0 ] && echo "all preset cases passed"
exit $((failures != 0))
