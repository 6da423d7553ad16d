// Where a bitmap's file name finds its file. The image cache reads files this way, and a scene
// being saved decides with it where each of its bitmaps really is, so both agree.
#pragma once

#include <string>
#include <vector>

// The file that name stands for, as the renderer looks for it: an absolute name is itself; a
// relative one is looked for from the working folder (and returned as it is when found there),
// then in each of folders in order (returned joined to the folder that holds it). Empty when
// name is empty, or relative and in none of those places.
std::string LocateFile(const std::string& name, const std::vector<std::string>& folders);
