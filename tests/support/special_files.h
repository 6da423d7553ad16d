// Special files for tests of writers that must never replace one. Tests may run as root, and a
// writer that wrongly renamed over /dev/null would then replace the machine's own: the devices
// these tests write at are nodes of their own in the test's folder, the same devices under
// another name.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "tests/support/scene_test_files.h"

// The memory devices: /dev/null takes everything, /dev/full refuses every write (ENOSPC).
enum class MemoryDevice { Null = 3, Full = 7 };

// A path of device that a test may write at: a node of its own in folder, named name, when this
// process may make one; else the machine's own (/dev/null, /dev/full), but only when this
// process cannot create files in /dev, so that a writer that wrongly renamed over it could not
// replace it either. Empty when neither holds.
inline std::string DeviceToWriteAt(const TempFolder& folder, const std::string& name,
                                   MemoryDevice device) {
    const std::string path = folder.File(name);
    if (::mknod(path.c_str(), S_IFCHR | 0666, makedev(1, static_cast<unsigned>(device))) == 0) {
        return path;
    }
    if (::access("/dev", W_OK) == 0) {
        return std::string();
    }
    return device == MemoryDevice::Null ? "/dev/null" : "/dev/full";
}

// True when path is still the character device it was made as.
inline bool IsDeviceNode(const std::string& path, MemoryDevice device) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode) &&
           st.st_rdev == makedev(1, static_cast<unsigned>(device));
}

// True when path is still a FIFO.
inline bool IsFifo(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}
