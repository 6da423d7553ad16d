// The built-in library beyond the language's core, one topic per file; define_builtins calls
// each of these once.
#pragma once

namespace mxs::detail {

void define_math_builtins();            // MathBuiltins.cpp
void define_bit_builtins();             // BitBuiltins.cpp
void define_string_builtins();          // StringBuiltins.cpp
void define_array_builtins();           // ArrayBuiltins.cpp
void define_value_builtins();           // ValueBuiltins.cpp
void define_dictionary_builtins();      // Dictionary.cpp
void define_stream_builtins();          // TextStreams.cpp
void define_file_builtins();            // FileStreams.cpp
void define_file_system_builtins();     // FileSystemBuiltins.cpp
void define_ini_builtins();             // IniFiles.cpp
void define_data_pair_builtins();       // DataPair.cpp
void define_time_builtins();            // DateTimes.cpp
void define_colour_builtins();          // Colours.cpp
void define_box2_builtins();            // Box2.cpp
void define_matrix3_builtins();         // Matrix3.cpp
void define_script_file_builtins();     // ScriptFiles.cpp
void define_macro_script_builtins();    // MacroScripts.cpp
void define_callback_builtins();        // Callbacks.cpp
void define_rollout_builtins();         // Rollouts.cpp
void define_scene_node_builtins();      // SceneNodes.cpp
void define_headless_host_functions();  // HeadlessHostFunctions.cpp

}  // namespace mxs::detail
