// The editor window of `kaleidra edit`: the map's rollout as the material editor shows it, a
// live preview beside it over a chosen layout, a frame slider, undo and redo through the host's
// undo stack, and opening and saving scenes. Everything here runs on the interface thread; the
// preview renders a clone in the background (PreviewRenderer).
#pragma once

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/app/qt/editor/EditorDocument.h"
#include "host/app/qt/editor/MapWatcher.h"
#include "host/app/qt/editor/ScriptReportBoxes.h"
#include "host/app/render/Layout.h"
#include "host/app/render/Renderer.h"

class BusyFeedback;
class FindSeedDialog;
class FrameBar;
class MissingBitmapsNote;
class IAutoMParamDlg;
class PreviewRenderer;
class PreviewView;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class RolloutDialogs;

struct EditorOptions {
    LayoutKind layout = LayoutKind::Planks;
    int width = 512;
    int height = 512;
    int lastFrame = 100;
    // The note above the preview says how long its render took; off, the window's picture is
    // the same on every machine.
    bool showRenderTimes = true;
    // "Find Seed" first searches the seeds from the lowest the map takes to this one.
    std::int32_t findSeedLastSeed = 9999;
};

class EditorWindow : public QMainWindow {
    Q_OBJECT
public:
    EditorWindow(HostSession& session, std::unique_ptr<EditorDocument> document,
                 const EditorOptions& options, QWidget* parent = nullptr);
    ~EditorWindow() override;

    // Where the window asks a person; tests and scripts put their own answers here. A chooser
    // answers an empty path for "cancelled".
    std::function<QString(const QString& suggested)> chooseSavePath;
    std::function<QString()> chooseOpenPath;
    std::function<QMessageBox::StandardButton()> askToSaveChanges;
    // Scripts ▸ Run Script…: the script file to run (empty: cancelled).
    std::function<QString()> chooseScriptPath;
    // Runs when the window has taken another scene (File ▸ Open): what the host application
    // keeps about the scene (its script globals) follows it here.
    std::function<void(EditorDocument&)> documentOpened;

    EditorDocument& Document() { return *document_; }
    PreviewRenderer& Preview() { return *preview_; }
    PreviewView& PreviewPicture() { return *previewView_; }
    // The rollout's dialog (null when the map has none).
    QWidget* Rollout() { return rollout_; }
    // "Find Seed…" beside the rollout's Seed spinner; null unless the map is a Kaleidra map.
    QPushButton* FindSeedButton() { return findSeedButton_; }
    // The open "Find Seed" dialog; null when none is open.
    FindSeedDialog* SeedDialog();
    FrameBar& Frames() { return *frameBar_; }
    // The status bar's note of the scene's bitmap files that do not read.
    MissingBitmapsNote& MissingBitmaps() { return *missingBitmaps_; }
    // The busy cursor and progress note of long actions.
    BusyFeedback& Busy() { return *busy_; }
    QComboBox& LayoutChooser() { return *layoutBox_; }
    QAction& UndoAction() { return *undoAction_; }
    QAction& RedoAction() { return *redoAction_; }
    // The last error the window showed; empty when none.
    const QString& LastError() const { return lastError_; }
    // True from an edit until the preview of the newest state is on show (or failed).
    bool PreviewPending() const;
    // The settings of the preview it renders now.
    RenderSettings PreviewSettings() const;

    // The user's commands. Each returns false when it did not happen (cancelled or failed; a
    // failure is shown in the window and changes nothing).
    bool Save();
    bool SaveAs();
    bool Open();
    bool OpenPath(const QString& path);
    void Undo();
    void Redo();
    void SetFrame(int frame);
    // Opens "Find Seed" over the preview's layout, modal (does not wait for it to close).
    void FindSeed();
    // Runs a script file against the open scene, as the host's Run Script does; the dialogs
    // it opens show over this window. What it printed is in LastScriptOutput().
    bool RunScript();
    bool RunScriptFile(const QString& path);
    const QString& LastScriptOutput() const { return lastScriptOutput_; }
    // The dialogs scripts opened (createDialog), shown over this window.
    RolloutDialogs& ScriptDialogs() { return *rolloutDialogs_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    QWidget* BuildRolloutPanel();
    QWidget* BuildPreviewPanel();
    void ShowRollout();
    void ReleaseRollout();
    // Asks about unsaved changes before they would be lost; false: keep them (stay).
    bool MayDiscardChanges();
    void OnMapChanged();
    void ScheduleRender();
    void RenderNow();
    void Refresh();
    // Looks at the scene's bitmap files again (after a load or an edit): the status bar names
    // those that do not read instead of saying "Ready".
    void CheckBitmaps();
    void ShowError(const QString& message);
    // After a save to path: "Saved ..." in the status bar, or its first warning.
    void ShowSaved(const QString& path, const std::vector<std::string>& warnings);
    // Shows seed instead of the map's own in the preview's renders, until called with none.
    void PreviewSeed(std::optional<std::int32_t> seed);

    HostSession& session_;
    std::unique_ptr<EditorDocument> document_;
    EditorOptions options_;
    MapWatcher watcher_;
    // Reset first when the window goes: reports made while it closes go to standard error.
    std::unique_ptr<ScriptReportBoxes> scriptReports_;
    // Closed before the scene goes: their handlers may reach the scene's objects.
    std::unique_ptr<RolloutDialogs> rolloutDialogs_;
    QString lastScriptOutput_;
    IMtlParams mtlParams_;
    IAutoMParamDlg* paramDlg_ = nullptr;
    QWidget* rollout_ = nullptr;
    QPushButton* findSeedButton_ = nullptr;  // a child of the rollout, which deletes it
    QPointer<FindSeedDialog> seedDialog_;
    // A seed tried in "Find Seed": the preview renders its clone with it; the map keeps its own.
    std::optional<std::int32_t> previewSeed_;
    PreviewRenderer* preview_ = nullptr;
    PreviewView* previewView_ = nullptr;
    FrameBar* frameBar_ = nullptr;
    QComboBox* layoutBox_ = nullptr;
    QLabel* mapLabel_ = nullptr;
    QLabel* rolloutTitle_ = nullptr;
    QVBoxLayout* rolloutLayout_ = nullptr;
    QWidget* rolloutHost_ = nullptr;
    QScrollArea* rolloutScroll_ = nullptr;
    QLabel* renderNote_ = nullptr;
    MissingBitmapsNote* missingBitmaps_ = nullptr;
    BusyFeedback* busy_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    bool renderScheduled_ = false;
    // The key of the window's listener on the undo stack.
    int stackListener_ = 0;
    QString lastError_;
};
