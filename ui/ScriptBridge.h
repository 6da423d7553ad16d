// Native code calling the embedded script: the texture-manager window lives in script
// functions that the plug-in's script resource defines.
#pragma once

#include "maxtypes.h"

class Value;

// True once a run of the embedded script succeeded; it is not run again after that. One flag
// for the whole process.
extern bool scriptLoaded;

// Runs the embedded script resource (ID 253, type "MAXSCRIPT"); sets scriptLoaded when it ran
// without error. A missing resource leaves scriptLoaded false.
void RunEmbeddedScript();

// Calls the global script function `name` with one argument. Runs the embedded script first
// while it has not run successfully. Script errors and any other exception are reported under
// "Kaleid BitmapList" and give null. Returns the function's result only when keepResult is
// true, made heap-permanent; otherwise (and for a null argument or no such function) null.
Value* CallScriptFunction(const MCHAR* name, Value* argument, bool keepResult);
