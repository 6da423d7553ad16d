// The processor's vector-register state around the shading code.
#pragma once

// Marks the upper halves of the 256/512-bit vector registers unused, on processors that have
// them. A thread that arrives at the shading code with that state in use (left by code run
// earlier on it, elsewhere in the process) pays a transition penalty on every 128-bit
// instruction of the shading code and of the maths library's FMA paths: the editor's preview
// thread rendered 3.5 times slower than the same render on the main thread until it did this.
// Cheap (one instruction); a no-op on other processors.
void ClearUpperVectorState();
