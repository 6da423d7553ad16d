# Turns the plug-in files builds produced into the host's application package: a Kaleidra.bundle
# folder whose PackageContents.xml names, per host version series, the plug-in files the host
# loads, zipped as Kaleidra-<version>.zip. Runs as a script, on any platform CMake runs on:
#
#   cmake -DKALEIDRA_BUILD_DIRS="<build>[;<build>...]" -DKALEIDRA_PACKAGE_DIR=<folder>
#         -P cmake/Package.cmake
#
# Each build folder holds plugins/<year>/*.dlt (one year for a build against the host's SDK, all
# four for ours) and resources/generated/KaleidraVersion.h, which gives the version. Every year
# 2022 to 2025 must come from exactly one of the folders.
cmake_minimum_required(VERSION 3.25)

set(years 2022 2023 2024 2025)
# The plug-in files of a year, in the order the host loads them: the main file first.
set(plugin_files Kaleidra.dlt KaleidraUVJitter.dlt)
# The package's identity across all its versions: the host loads the newest package of one
# upgrade code and never two.
set(upgrade_code "{EF4A3825-22D4-4CA5-8AF7-BDC011E6EFA5}")

if(NOT KALEIDRA_BUILD_DIRS OR NOT KALEIDRA_PACKAGE_DIR)
    message(FATAL_ERROR "usage: cmake -DKALEIDRA_BUILD_DIRS=<build>[;<build>...] "
                        "-DKALEIDRA_PACKAGE_DIR=<folder> -P Package.cmake")
endif()

# The version, from the header CMake wrote from the project's version.
list(GET KALEIDRA_BUILD_DIRS 0 first_build)
set(version_header ${first_build}/resources/generated/KaleidraVersion.h)
if(NOT EXISTS ${version_header})
    message(FATAL_ERROR "${first_build} is no configured build: ${version_header} is missing")
endif()
file(STRINGS ${version_header} version_line REGEX "#define KALEIDRA_VERSION_TEXT ")
string(REGEX MATCH "\"([0-9]+)\\.([0-9]+)\"" version_match "${version_line}")
if(NOT version_match)
    message(FATAL_ERROR "${version_header} holds no version \"major.minor\"")
endif()
set(version ${CMAKE_MATCH_1}.${CMAKE_MATCH_2})
# The manifest wants major.minor.build as numbers: 2.04 is 2.4.0.
math(EXPR minor "${CMAKE_MATCH_2}")
set(app_version ${CMAKE_MATCH_1}.${minor}.0)
# A new product code for each version, the same for every build of one version.
string(UUID product_code NAMESPACE EF4A3825-22D4-4CA5-8AF7-BDC011E6EFA5 NAME "Kaleidra ${version}"
       TYPE SHA1 UPPER)

set(bundle ${KALEIDRA_PACKAGE_DIR}/Kaleidra.bundle)
set(zip ${KALEIDRA_PACKAGE_DIR}/Kaleidra-${version}.zip)
file(REMOVE_RECURSE ${bundle})
file(REMOVE ${zip})

set(components "")
foreach(year IN LISTS years)
    set(found_in "")
    foreach(build IN LISTS KALEIDRA_BUILD_DIRS)
        if(EXISTS ${build}/plugins/${year}/Kaleidra.dlt)
            list(APPEND found_in ${build})
        endif()
    endforeach()
    list(LENGTH found_in count)
    if(count EQUAL 0)
        message(FATAL_ERROR "no build of ${KALEIDRA_BUILD_DIRS} holds plugins/${year}/")
    elseif(count GREATER 1)
        message(FATAL_ERROR "host ${year} is built in more than one folder: ${found_in}")
    endif()
    string(APPEND components
        "  <Components Description=\"plugins parts\">\n"
        "    <RuntimeRequirements OS=\"Win64\" Platform=\"3ds Max\" SeriesMin=\"${year}\""
        " SeriesMax=\"${year}\" />\n")
    foreach(file IN LISTS plugin_files)
        set(source ${found_in}/plugins/${year}/${file})
        if(NOT EXISTS ${source})
            message(FATAL_ERROR "${source} is missing")
        endif()
        file(COPY ${source} DESTINATION ${bundle}/Contents/${year})
        string(APPEND components
            "    <ComponentEntry AppName=\"Kaleidra\" Version=\"${app_version}\""
            " ModuleName=\"./Contents/${year}/${file}\" />\n")
    endforeach()
    string(APPEND components "  </Components>\n")
endforeach()

file(WRITE ${bundle}/PackageContents.xml
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<ApplicationPackage SchemaVersion=\"1.0\" AutodeskProduct=\"3ds Max\""
    " ProductType=\"Application\" Name=\"Kaleidra\""
    " Description=\"Texture maps that pick and vary sub-textures per material, object or tile\""
    " AppVersion=\"${app_version}\" ProductCode=\"{${product_code}}\""
    " UpgradeCode=\"${upgrade_code}\">\n"
    "  <CompanyDetails Name=\"Kaleidra\" />\n"
    "  <RuntimeRequirements OS=\"Win64\" Platform=\"3ds Max\" SeriesMin=\"2022\""
    " SeriesMax=\"2025\" />\n"
    "${components}"
    "</ApplicationPackage>\n")

# The zip holds the bundle folder itself, so that unzipping it into the host's package folder
# gives <folder>/Kaleidra.bundle/.
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip Kaleidra.bundle
                WORKING_DIRECTORY ${KALEIDRA_PACKAGE_DIR} RESULT_VARIABLE zipped)
if(NOT zipped EQUAL 0)
    message(FATAL_ERROR "could not write ${zip}")
endif()
message(STATUS "Package: ${zip}")
