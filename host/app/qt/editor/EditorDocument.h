// What the editor window edits: a scene (from a file, or the built-in demo) and the map of it
// on show, where it is saved, and whether it has changes since then.
//
// Unsaved changes follow the host's undo stack: the document is unmodified exactly when the
// stack is back at the step it was saved at. Undoing past the save point and redoing back to it
// is unmodified again; an edit made below the save point drops the redo side that held the saved
// state, and a change made outside any undo hold cannot be taken back, so after either the
// document stays modified until it is saved. A change inside a hold still open (a spinner held
// down) counts at once; a hold that is cancelled takes it back.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/app/render/PreviewScene.h"
#include "host/app/session/HostSession.h"

class EditorDocument {
public:
    // Opens the scene at path and its map mapName (UTF-8; empty: its outermost map of the
    // plug-ins), or the built-in demo when path is empty. Throws SceneError or std::runtime_error
    // naming the file and what is wrong; the undo stack is cleared once the scene has loaded.
    EditorDocument(HostSession& session, const std::string& path, const std::string& mapName);
    ~EditorDocument();
    EditorDocument(const EditorDocument&) = delete;
    EditorDocument& operator=(const EditorDocument&) = delete;

    Texmap& Map() const { return *preview_.map; }
    Scene& GetScene() const { return *preview_.scene; }
    // The file it was read from or last saved to; empty for the demo until it is saved.
    const std::string& Path() const { return path_; }
    // The file's name without its folder, or "Demo floor" for an unsaved demo.
    std::string DisplayName() const;
    // The map's name (its material-base name), UTF-8.
    std::string MapName() const;

    // Writes the scene to Path() (atomically: the old file stays whole on failure). Throws
    // std::logic_error without a path, SceneError when the file cannot be written (or would
    // lose objects whose plug-in is missing: SaveScene). Returns SaveScene's warnings.
    std::vector<std::string> Save();
    // Writes the scene to path and makes it the document's file. On failure nothing is
    // written and the document keeps its old file.
    std::vector<std::string> SaveAs(const std::string& path);

    // Tells the document that its map changed (the editor's watcher calls it on every change,
    // also while a hold is open or a step is undone).
    void NoteChange();
    bool Modified() const;

private:
    std::vector<std::string> SaveTo(const std::string& path);
    void MarkSaved();

    HostSession& session_;
    PreviewScene preview_;
    std::string path_;
    // A change made outside any hold: no undo step leads back to the saved state.
    bool savedStateLost_ = false;
    // The stack's depth when a change was last seen inside an open hold; -1 for none.
    int openHoldDepth_ = -1;
};
