// Fixed sets of shading samples, evaluated through maps that a loaded Kaleidra.dlt or
// KaleidraUVJitter.dlt makes, and the other things a Windows build must reproduce exactly: the
// plug-in's strings. Built
// into a Linux program and a Windows program from this one source, so that the two builds of
// the plug-in can be compared byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "iparamb2.h"

using Bytes = std::vector<std::uint8_t>;

// Creates maps through `mapClass` (the class descriptor of a loaded plug-in), sets their
// parameters by internal name and their sub-maps, and evaluates several thousand samples:
// every key mode, seeds, weights (huge, zero, switched off), variation settings, animated
// times, plain-colour mode, and samples outside a render. Returns each sample's colour, mono
// value and normal perturbation as the bit patterns of their floats, little-endian, in a fixed
// order.
Bytes EvaluateSampleSet(ClassDesc* mapClass);

// Creates UV Jitter maps through `jitterClass` over a texture that reads the coordinates, the
// footprint and the bump basis of channel 1, sets their parameters by internal name, and
// evaluates them for every key, rotation mode, scale range, flip and hex blend width, over
// coordinates near the origin, negative and far out. The same layout as EvaluateSampleSet.
Bytes EvaluateJitterSampleSet(ClassDesc* jitterClass);

// Every string of IDs 0 .. 4095 that `load` finds (non-null), as "ID<tab>text<newline>" lines
// in UTF-16LE, whatever the width of wchar_t.
Bytes StringTableDump(const std::function<const wchar_t*(int id)>& load);

// Reads or writes a whole file; a read of a missing file gives no bytes and `ok` false.
Bytes ReadFileBytes(const std::string& path, bool* ok = nullptr);
bool WriteFileBytes(const std::string& path, const Bytes& bytes);

// Where two byte strings first differ, for a readable failure: "equal", or the offset and the
// bytes on each side.
std::string FirstDifference(const Bytes& expected, const Bytes& actual);
