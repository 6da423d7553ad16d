// The built-in functions and constants, entered into the globals by init_MAXScript.
#pragma once

void define_builtins();
