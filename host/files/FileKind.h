// What kind of file a stat result describes when it is no regular file, in the words messages
// use ("a FIFO", "a folder").
#pragma once

#include <sys/stat.h>

#include <string>

std::string FileKind(mode_t mode);
