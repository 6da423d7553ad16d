#include "host/classes/scene/AtomicFile.h"

#include "host/classes/scene/SceneError.h"
#include "host/files/AtomicWrite.h"

void CheckFileReplaceable(const std::string& path) {
    try {
        CheckReplaceable(path);
    } catch (const FileWriteError& e) {
        throw SceneError(e.what());
    }
}

void WriteFileAtomically(const std::string& path, const std::string& text) {
    try {
        ReplaceFileContents(path, text);
    } catch (const FileWriteError& e) {
        throw SceneError(e.what());
    }
}
