// The one place that assembles the editor of `kaleidra edit`: the command line calls OpenEditor,
// tests and benchmarks call OpenEditorWindow inside their own Qt application, and both get the
// window a user gets.
#pragma once

#include <memory>
#include <string>

#include "host/app/commands/Edit.h"
#include "host/app/qt/editor/EditorWindow.h"

// The editor window for document, with what the host gives it: the document's scene known to
// the host's scripts (as `kaleidra script` knows it), the windows the plug-in's scripts open
// (the texture manager) beside it with real dialogs, and every scene it opens later known to
// scripts in turn. Needs the QApplication.
std::unique_ptr<EditorWindow> OpenEditorWindow(HostSession& session,
                                               std::unique_ptr<EditorDocument> document,
                                               const EditorOptions& options);

// kaleidra edit (RunEdit, through the module's QtModule): checks the request and opens the scene
// and its map before any window (a scene or map that cannot be edited throws std::runtime_error
// or SceneError with its reason), then starts Qt, shows the window and runs until it closes.
// Returns the exit code.
int OpenEditor(const std::string& pluginPath, const EditRequest& request);
