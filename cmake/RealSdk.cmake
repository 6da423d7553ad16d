# The plug-in files built with the host's own compiler against the host's SDK (checked by
# cmake/RealSdkFolder.cmake). Defines kaleidra_sdk_runtime and kaleidra_maxscript, the two targets
# the plug-in's folders link, as the SDK's headers and import libraries, and sets
# KALEIDRA_HOST_VERSIONS to the one host year.

# The SDK's libraries and headers are made for the host's compiler, 64-bit, with the DLL runtime.
if(NOT MSVC)
    message(FATAL_ERROR "The SDK build needs the host's compiler (MSVC), not "
                        "${CMAKE_CXX_COMPILER_ID}: configure from a Visual Studio x64 developer "
                        "prompt")
endif()
if(NOT CMAKE_SIZEOF_VOID_P EQUAL 8)
    message(FATAL_ERROR "The host is 64-bit: configure from an x64 developer prompt")
endif()

add_library(kaleidra_sdk_runtime INTERFACE)
# SYSTEM: the SDK's headers are not ours to keep free of warnings.
target_include_directories(kaleidra_sdk_runtime SYSTEM INTERFACE "${KALEIDRA_SDK_INCLUDE_DIR}")
foreach(name IN LISTS KALEIDRA_SDK_LIBRARIES)
    if(NOT name STREQUAL "maxscrpt")
        target_link_libraries(kaleidra_sdk_runtime INTERFACE
                              "${KALEIDRA_SDK_LIBRARY_DIR}/${name}.lib")
    endif()
endforeach()
add_library(kaleidra_maxscript INTERFACE)
target_link_libraries(kaleidra_maxscript INTERFACE kaleidra_sdk_runtime
                      "${KALEIDRA_SDK_LIBRARY_DIR}/maxscrpt.lib")

set(KALEIDRA_HOST_VERSIONS ${KALEIDRA_SDK_YEAR})
