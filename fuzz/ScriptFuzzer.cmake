# What the script fuzzer links and needs built, shared by the fuzzer (fuzz/) and the program
# that replays its regression inputs in the test suite (tests/). The plug-in folder holds both
# plug-in files; the scene is the example floor, whose maps and bitmaps scripts can reach.
find_package(Qt6 REQUIRED COMPONENTS Widgets)
set(KALEIDRA_SCRIPT_FUZZ_LIBRARIES
    kaleidra_scripting kaleidra_dotnet_forms kaleidra_classes kaleidra_text Qt6::Widgets)
set(KALEIDRA_SCRIPT_FUZZ_DEFINITIONS
    KALEIDRA_PLUGIN_2025="$<TARGET_FILE:kaleidra_plugin_2025>"
    KALEIDRA_FUZZ_SCENE="${PROJECT_SOURCE_DIR}/examples/scene/floor.json")
set(KALEIDRA_SCRIPT_FUZZ_DEPENDS kaleidra_plugin_2025 kaleidra_uvjitter_plugin_2025)
