# The SDK folder of a build of the plug-in files with the host's own compiler against the host's
# SDK, for one host year (the CMakePresets.json presets max-sdk-<year>). The SDK is not part of
# this repository: its folder is given as -DMAX_SDK_DIR=<folder>, the one holding include/ and
# lib/x64/Release/ as the SDK installs them. In place of our stand-in runtime the plug-in's sources
# then include the SDK's headers and link its import libraries, by their documented names.
#
# This part checks the folder, before project() looks for a compiler, so that a missing or wrong
# folder is what a first configure reports; cmake/RealSdk.cmake then makes the targets.

set(KALEIDRA_SDK_YEARS 2022 2023 2024 2025)
if(NOT KALEIDRA_SDK_YEAR IN_LIST KALEIDRA_SDK_YEARS)
    message(FATAL_ERROR "KALEIDRA_SDK_YEAR is '${KALEIDRA_SDK_YEAR}': the plug-in is built for "
                        "the host years ${KALEIDRA_SDK_YEARS}; use a max-sdk-<year> preset")
endif()

set(MAX_SDK_DIR "" CACHE PATH
    "The host SDK's folder for host ${KALEIDRA_SDK_YEAR} (the one holding include/ and lib/)")
string(CONCAT _sdk_usage "pass -DMAX_SDK_DIR=<folder> naming the SDK of host "
       "${KALEIDRA_SDK_YEAR}, the folder that holds include/max.h and lib/x64/Release/")
if(NOT MAX_SDK_DIR)
    message(FATAL_ERROR "MAX_SDK_DIR is not set: ${_sdk_usage}")
endif()
if(NOT IS_DIRECTORY "${MAX_SDK_DIR}")
    message(FATAL_ERROR "MAX_SDK_DIR '${MAX_SDK_DIR}' is not a folder: ${_sdk_usage}")
endif()
set(KALEIDRA_SDK_INCLUDE_DIR "${MAX_SDK_DIR}/include")
set(KALEIDRA_SDK_LIBRARY_DIR "${MAX_SDK_DIR}/lib/x64/Release")
if(NOT EXISTS "${KALEIDRA_SDK_INCLUDE_DIR}/max.h")
    message(FATAL_ERROR "MAX_SDK_DIR '${MAX_SDK_DIR}' is no SDK folder: there is no "
                        "include/max.h in it; ${_sdk_usage}")
endif()

# The SDK says which host it is for; a folder of another year's SDK would build plug-in files
# that host refuses.
set(_sdk_year_line)
if(EXISTS "${KALEIDRA_SDK_INCLUDE_DIR}/maxversion.h")
    file(STRINGS "${KALEIDRA_SDK_INCLUDE_DIR}/maxversion.h" _sdk_year_line
         REGEX "^[ \t]*#[ \t]*define[ \t]+MAX_PRODUCT_YEAR_NUMBER[ \t]+[0-9]+")
endif()
if(_sdk_year_line)
    string(REGEX MATCH "[0-9]+[ \t]*$" _sdk_year "${_sdk_year_line}")
    string(STRIP "${_sdk_year}" _sdk_year)
    if(NOT _sdk_year STREQUAL KALEIDRA_SDK_YEAR)
        message(FATAL_ERROR "MAX_SDK_DIR '${MAX_SDK_DIR}' is the SDK of host ${_sdk_year}, not "
                            "of host ${KALEIDRA_SDK_YEAR}: use the preset max-sdk-${_sdk_year} or "
                            "the SDK of ${KALEIDRA_SDK_YEAR}")
    endif()
endif()

# The import libraries the plug-in's calls land in: core (the host's functions, custom controls),
# maxutil (strings, points, matrices), geom (geometry), paramblk2 (parameter blocks), bmm
# (bitmaps), maxscrpt (the script runtime the texture-manager window runs in).
set(KALEIDRA_SDK_LIBRARIES core maxutil geom paramblk2 bmm maxscrpt)
set(_sdk_missing)
foreach(name IN LISTS KALEIDRA_SDK_LIBRARIES)
    if(NOT EXISTS "${KALEIDRA_SDK_LIBRARY_DIR}/${name}.lib")
        list(APPEND _sdk_missing "${name}.lib")
    endif()
endforeach()
if(_sdk_missing)
    list(JOIN _sdk_missing ", " _sdk_missing)
    message(FATAL_ERROR "MAX_SDK_DIR '${MAX_SDK_DIR}' lacks the import libraries "
                        "${_sdk_missing} in lib/x64/Release/; ${_sdk_usage}")
endif()

