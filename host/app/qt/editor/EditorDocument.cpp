#include "host/app/qt/editor/EditorDocument.h"

#include <filesystem>
#include <stdexcept>

#include "hold.h"
#include "host/app/session/OutOfMemory.h"
#include "host/classes/scene/SceneFile.h"
#include "host/text/Utf8.h"
#include "standin/UndoStack.h"

EditorDocument::EditorDocument(HostSession& session, const std::string& path,
                               const std::string& mapName)
    : session_(session), path_(path) {
    if (path.empty() && !mapName.empty()) {
        throw std::runtime_error("--map needs a SCENE; the demo has one map of its own");
    }
    preview_ = path.empty() ? OpenDemoScene(session) : OpenPreviewScene(session, path, mapName);
    theHold.ClearUndoStack();
    MarkSaved();
}

EditorDocument::~EditorDocument() {
    // Undo records may keep scene objects alive; they go before the scene does.
    theHold.ClearUndoStack();
    preview_.scene.reset();
}

std::string EditorDocument::DisplayName() const {
    if (path_.empty()) {
        return "Demo floor";
    }
    return std::filesystem::path(path_).filename().string();
}

std::string EditorDocument::MapName() const {
    return ToUtf8(preview_.map->GetName().data());
}

std::vector<std::string> EditorDocument::Save() {
    if (path_.empty()) {
        throw std::logic_error("the scene has no file yet: save it as a new file");
    }
    std::vector<std::string> warnings = SaveTo(path_);
    MarkSaved();
    return warnings;
}

std::vector<std::string> EditorDocument::SaveAs(const std::string& path) {
    std::vector<std::string> warnings = SaveTo(path);
    path_ = path;
    MarkSaved();
    return warnings;
}

std::vector<std::string> EditorDocument::SaveTo(const std::string& path) {
    return ReportingOutOfMemory("saving scene " + path, [&] {
        return SaveScene(path, *preview_.scene, session_.Classes());
    });
}

void EditorDocument::NoteChange() {
    int isUndo = 0;
    if (theHold.Restoring(isUndo) || theHold.Redoing()) {
        return;  // moving along the stack: its depth tells where the document stands
    }
    if (!theHold.Holding()) {
        savedStateLost_ = true;
    }
    if (theHold.Holding()) {
        openHoldDepth_ = theHold.NumUndoSteps();
    }
}

bool EditorDocument::Modified() const {
    const bool editInOpenHold = openHoldDepth_ == theHold.NumUndoSteps() && theHold.Holding();
    return savedStateLost_ || !UndoStackAtSavePoint() || editInOpenHold;
}

void EditorDocument::MarkSaved() {
    savedStateLost_ = false;
    openHoldDepth_ = -1;
    MarkUndoSavePoint();
}
