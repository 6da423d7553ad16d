// Reading a scene file's text and parsing it as JSON, with messages that name the file and,
// for syntax errors, the line and column.
#pragma once

#include <string>

#include "host/classes/scene/SceneJson.h"

// Reads only a regular file of at most kMaxSceneFileBytes. Throws SceneError "<path>: <reason>"
// ("cannot read the file: ...", "is a FIFO, not a regular file", or the file's size).
std::string ReadSceneText(const std::string& path);
// Throws SceneError "<path>:<line>:<column>: <reason>" for text that is not JSON, nests deeper
// than kMaxJsonNesting or holds a number out of range.
SceneJson ParseSceneText(const std::string& path, const std::string& text);
