#include "host/app/qt/editor/EditorWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <exception>
#include <fstream>
#include <sstream>

#include "hold.h"
#include "host/app/qt/editor/BusyFeedback.h"
#include "host/app/qt/editor/FindSeedButton.h"
#include "host/app/qt/editor/FindSeedDialog.h"
#include "host/app/qt/editor/FrameBar.h"
#include "host/app/qt/editor/MissingBitmaps.h"
#include "host/app/qt/editor/PreviewRenderer.h"
#include "host/app/qt/editor/PreviewView.h"
#include "host/app/qt/editor/RolloutDialogs.h"
#include "host/app/qt/editor/SeedParams.h"
#include "host/app/qt/editor/UndoKeys.h"
#include "host/app/qt/editor/WarningBox.h"
#include "host/app/session/MissingFiles.h"
#include "host/scripting/SceneScriptRun.h"
#include "host/text/Utf8.h"
#include "host/ui/AutoParamDlg.h"
#include "host/ui/WindowHandles.h"
#include "iparamm2.h"
#include "maxapi.h"
#include "standin/UndoStack.h"

namespace {

struct LayoutChoice {
    const char* label;
    LayoutKind kind;
};
// Planks and grid carry tile numbers, objects and material IDs alike, so each "Randomize by"
// choice shows its own pattern on them; stripes carry material IDs only; the plane is one large
// face whose coordinates run over several repeats, for maps keyed by UV cell.
constexpr LayoutChoice kLayouts[] = {{"Planks", LayoutKind::Planks},
                                     {"Grid", LayoutKind::Grid},
                                     {"Stripes (material IDs)", LayoutKind::Stripes},
                                     {"Plane (UV cells)", LayoutKind::Plane}};

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// The title of a rollout: the string its block description names, from the plug-in's module.
QString RolloutTitle(IParamMap2& map) {
    ParamBlockDesc2* desc = map.GetDesc();
    wchar_t text[256] = {};
    if (desc->cd != nullptr && desc->title != 0 &&
        LoadStringW(desc->cd->HInstance(), static_cast<UINT>(desc->title), text, 256) > 0) {
        return QString::fromWCharArray(text);
    }
    return QStringLiteral("Parameters");
}

}  // namespace

EditorWindow::EditorWindow(HostSession& session, std::unique_ptr<EditorDocument> document,
                           const EditorOptions& options, QWidget* parent)
    : QMainWindow(parent),
      session_(session),
      document_(std::move(document)),
      options_(options),
      watcher_([this] { OnMapChanged(); }),
      scriptReports_(std::make_unique<ScriptReportBoxes>(this)),
      rolloutDialogs_(std::make_unique<RolloutDialogs>(this)) {
    AutoParamDlg::Install();
    preview_ = new PreviewRenderer(this);
    connect(preview_, &PreviewRenderer::previewShown, this,
            [this](int, const QImage& picture, double milliseconds) {
                previewView_->SetPicture(picture);
                const QString size = tr("%1 × %2").arg(picture.width()).arg(picture.height());
                renderNote_->setText(
                    options_.showRenderTimes
                        ? tr("%1 · rendered in %2 ms").arg(size).arg(milliseconds, 0, 'f', 0)
                        : size);
            });
    // Until the full picture of the newest state is on show, the note says that a render is
    // under way, so that a picture the hand has overtaken is never taken for the current one.
    connect(preview_, &PreviewRenderer::previewDrafted, this,
            [this](int, const QImage& picture, double) {
                previewView_->SetPicture(picture);
                renderNote_->setText(tr("Refining…"));
            });
    connect(preview_, &PreviewRenderer::previewFailed, this, [this](int, const QString& message) {
        renderNote_->setText(tr("Preview failed"));
        ShowError(tr("Preview failed: %1").arg(message));
    });

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(BuildRolloutPanel());
    splitter->addWidget(BuildPreviewPanel());
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);
    BuildMenus();
    missingBitmaps_ = new MissingBitmapsNote(this);
    statusBar()->addPermanentWidget(missingBitmaps_);
    busy_ = new BusyFeedback(*statusBar());

    GetCOREInterface()->SetTime(0);
    ShowRollout();
    Refresh();
    CheckBitmaps();
    RenderNow();
    // Large enough for the rollout and the preview at its own size, as far as the screen allows.
    resize(sizeHint());
    // The title's change mark and the Edit menu follow the undo stack: a step pushed (a hold
    // closed, with or without a change of the map seen here), undone, redone, the stack cleared
    // or the scene saved.
    stackListener_ = AddUndoStackListener([this](UndoStackChange) { Refresh(); });
}

EditorWindow::~EditorWindow() {
    RemoveUndoStackListener(stackListener_);
    rolloutDialogs_.reset();
    scriptReports_.reset();
    // Its search's maps go before the scene and the session's plug-in, as the preview's do.
    delete seedDialog_;
    ReleaseRollout();
    watcher_.Watch(nullptr);
    // The renders' clones go before the document's scene and the session's plug-in.
    delete preview_;
    preview_ = nullptr;
}

bool EditorWindow::PreviewPending() const {
    return renderScheduled_ || preview_->Busy();
}

RenderSettings EditorWindow::PreviewSettings() const {
    RenderSettings settings;
    settings.layout = options_.layout;
    settings.width = options_.width;
    settings.height = options_.height;
    settings.time = frameBar_->Frame() * GetTicksPerFrame();
    return settings;
}

void EditorWindow::BuildMenus() {
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* open = file->addAction(tr("&Open…"), this, [this] { Open(); });
    open->setShortcut(QKeySequence::Open);
    QAction* save = file->addAction(tr("&Save"), this, [this] { Save(); });
    save->setShortcut(QKeySequence::Save);
    QAction* saveAs = file->addAction(tr("Save &As…"), this, [this] { SaveAs(); });
    saveAs->setShortcut(QKeySequence::SaveAs);
    file->addSeparator();
    QAction* quit = file->addAction(tr("&Quit"), this, &QWidget::close);
    quit->setShortcut(QKeySequence::Quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    undoAction_ = edit->addAction(tr("&Undo"), this, [this] { Undo(); });
    undoAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redoAction_ = edit->addAction(tr("&Redo"), this, [this] { Redo(); });
    redoAction_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // The shortcuts work wherever the focus is in the window, also on a rollout control, and
    // in the editor's tool windows (Qt looks for a tool window's shortcuts in its owner too).
    undoAction_->setShortcutContext(Qt::WindowShortcut);
    redoAction_->setShortcutContext(Qt::WindowShortcut);
    new UndoKeys(this, undoAction_, redoAction_);

    QMenu* scripts = menuBar()->addMenu(tr("&Scripts"));
    scripts->addAction(tr("&Run Script…"), this, [this] { RunScript(); })
        ->setObjectName(QStringLiteral("runScriptAction"));
}

bool EditorWindow::RunScript() {
    const QString path =
        chooseScriptPath ? chooseScriptPath()
                         : QFileDialog::getOpenFileName(this, tr("Run Script"), QString(),
                                                        tr("Scripts (*.ms *.mcr);;All files (*)"));
    return !path.isEmpty() && RunScriptFile(path);
}

bool EditorWindow::RunScriptFile(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        ShowError(tr("Could not read the script %1").arg(path));
        return false;
    }
    SceneScript script;
    script.text = bytes.str();
    script.sourceName = path.toStdWString();
    script.fromFile = true;
    StringStream out;
    const std::optional<std::wstring> report =
        RunSceneScript(document_->GetScene(), session_.Classes(), script, out);
    lastScriptOutput_ = QString::fromStdWString(out.text());
    if (report) {
        ShowError(QString::fromStdWString(*report));
        return false;
    }
    statusBar()->showMessage(tr("Ran %1").arg(path));
    return true;
}

QWidget* EditorWindow::BuildRolloutPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    // The map's name and class, as the material editor shows them above its rollouts.
    mapLabel_ = new QLabel(panel);
    mapLabel_->setTextFormat(Qt::RichText);
    mapLabel_->setContentsMargins(2, 0, 2, 6);
    layout->addWidget(mapLabel_);
    // The rollout's title bar, as the material editor draws it above the rollout.
    rolloutTitle_ = new QLabel(panel);
    rolloutTitle_->setAlignment(Qt::AlignCenter);
    rolloutTitle_->setStyleSheet(QStringLiteral(
        "QLabel { background: palette(mid); color: palette(bright-text); font-weight: bold;"
        " padding: 3px; border: 1px solid palette(dark); border-radius: 2px; }"));
    layout->addWidget(rolloutTitle_);
    rolloutHost_ = new QWidget(panel);
    rolloutLayout_ = new QVBoxLayout(rolloutHost_);
    rolloutLayout_->setContentsMargins(0, 4, 0, 0);
    rolloutScroll_ = new QScrollArea(panel);
    rolloutScroll_->setWidget(rolloutHost_);
    rolloutScroll_->setWidgetResizable(true);
    rolloutScroll_->setFrameShape(QFrame::NoFrame);
    rolloutScroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(rolloutScroll_, 1);
    return panel;
}

QWidget* EditorWindow::BuildPreviewPanel() {
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(6, 6, 6, 6);

    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel(tr("Preview over"), panel));
    layoutBox_ = new QComboBox(panel);
    for (const LayoutChoice& choice : kLayouts) {
        layoutBox_->addItem(tr(choice.label));
        if (choice.kind == options_.layout) {
            layoutBox_->setCurrentIndex(layoutBox_->count() - 1);
        }
    }
    connect(layoutBox_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0) {
            options_.layout = kLayouts[index].kind;
            ScheduleRender();
        }
    });
    top->addWidget(layoutBox_);
    top->addStretch(1);
    renderNote_ = new QLabel(panel);
    // A quiet note: the theme's muted text, readable on the panel.
    QPalette quiet = renderNote_->palette();
    quiet.setColor(QPalette::WindowText, quiet.color(QPalette::Disabled, QPalette::WindowText));
    renderNote_->setPalette(quiet);
    top->addWidget(renderNote_);
    layout->addLayout(top);

    previewView_ = new PreviewView(QSize(options_.width, options_.height), panel);
    layout->addWidget(previewView_, 1);

    frameBar_ = new FrameBar(options_.lastFrame, panel);
    connect(frameBar_, &FrameBar::frameChanged, this, [this](int frame) { SetFrame(frame); });
    connect(frameBar_, &FrameBar::autoKeyToggled, this,
            [](bool on) { GetCOREInterface()->SetAnimateMode(on ? TRUE : FALSE); });
    layout->addWidget(frameBar_);
    return panel;
}

void EditorWindow::ShowRollout() {
    Texmap& map = document_->Map();
    watcher_.Watch(&map);
    ParamDlg* dlg = map.CreateParamDlg(HandleOf(rolloutHost_), &mtlParams_);
    paramDlg_ = dynamic_cast<IAutoMParamDlg*>(dlg);
    if (paramDlg_ == nullptr || paramDlg_->GetMap() == nullptr) {
        if (dlg != nullptr) {
            dlg->DeleteThis();
        }
        paramDlg_ = nullptr;
        rolloutTitle_->setText(tr("This map has no rollout"));
        return;
    }
    paramDlg_->SetTime(frameBar_->Frame() * GetTicksPerFrame());
    rollout_ = WidgetOf(paramDlg_->GetMap()->GetHWnd());
    rolloutTitle_->setText(RolloutTitle(*paramDlg_->GetMap()));
    MSTR className;
    map.GetClassName(className);
    mapLabel_->setText(tr("<b>%1</b>&nbsp;&nbsp;<span style='color:gray'>%2</span>")
                           .arg(FromStd(document_->MapName()).toHtmlEscaped(),
                                QString::fromWCharArray(className.data()).toHtmlEscaped()));
    if (session_.IsPluginMap(map)) {
        findSeedButton_ = AddFindSeedButton(*paramDlg_->GetMap());
        if (findSeedButton_ != nullptr) {
            connect(findSeedButton_, &QPushButton::clicked, this, [this] { FindSeed(); });
        }
    }
    rolloutLayout_->addWidget(rollout_, 0, Qt::AlignHCenter | Qt::AlignTop);
    rolloutLayout_->addStretch(1);
    rollout_->show();
    // The panel is as wide as the rollout; the preview takes the rest.
    rolloutScroll_->setMinimumWidth(rollout_->width() + 4);
}

void EditorWindow::ReleaseRollout() {
    if (paramDlg_ != nullptr) {
        paramDlg_->DeleteThis();  // destroys the rollout's widgets as well
        paramDlg_ = nullptr;
        rollout_ = nullptr;
        findSeedButton_ = nullptr;
    }
    while (QLayoutItem* item = rolloutLayout_->takeAt(0)) {
        delete item;
    }
}

void EditorWindow::OnMapChanged() {
    document_->NoteChange();
    // Several changes of one edit make one render; the title and undo menu follow the stack
    // once the edit's hold has closed.
    ScheduleRender();
}

void EditorWindow::ScheduleRender() {
    if (renderScheduled_) {
        return;
    }
    renderScheduled_ = true;
    QTimer::singleShot(0, this, [this] {
        renderScheduled_ = false;
        Refresh();
        CheckBitmaps();
        RenderNow();
    });
}

void EditorWindow::RenderNow() {
    const RenderSettings settings = PreviewSettings();
    if (previewSeed_) {
        const std::int32_t seed = *previewSeed_;
        preview_->Request(document_->Map(), settings, [seed, t = settings.time](Texmap& clone) {
            SetCloneSeed(clone, t, seed);
        });
    } else {
        preview_->Request(document_->Map(), settings);
    }
    renderNote_->setText(tr("Rendering…"));
}

void EditorWindow::Refresh() {
    // "[*]" is where Qt shows the change mark while the window is modified.
    setWindowTitle(tr("%1[*] — %2 — Kaleidra")
                       .arg(FromStd(document_->DisplayName()), FromStd(document_->MapName())));
    setWindowModified(document_->Modified());
    const MSTR undoName = theHold.UndoName();
    const MSTR redoName = theHold.RedoName();
    undoAction_->setEnabled(theHold.NumUndoSteps() > 0);
    redoAction_->setEnabled(theHold.NumRedoSteps() > 0);
    undoAction_->setText(undoName.Length() > 0
                             ? tr("&Undo %1").arg(QString::fromWCharArray(undoName.data()))
                             : tr("&Undo"));
    redoAction_->setText(redoName.Length() > 0
                             ? tr("&Redo %1").arg(QString::fromWCharArray(redoName.data()))
                             : tr("&Redo"));
}

void EditorWindow::CheckBitmaps() {
    std::vector<MissingFile> missing =
        UsedMissingFiles({&document_->GetScene()}, PreviewSettings().time);
    // "Ready" stands only while nothing is missing; a message of the window's own (an error,
    // "Saved ...") stays until it times out.
    const QString now = statusBar()->currentMessage();
    if (now.isEmpty() || now == tr("Ready")) {
        statusBar()->showMessage(missing.empty() ? tr("Ready") : QString());
    }
    missingBitmaps_->SetFiles(std::move(missing));
}

void EditorWindow::ShowError(const QString& message) {
    lastError_ = message;
    statusBar()->showMessage(message);
    OpenWarningBox(this, tr("Kaleidra"), message, QStringLiteral("errorBox"));
}

bool EditorWindow::Save() {
    if (document_->Path().empty()) {
        return SaveAs();
    }
    std::vector<std::string> warnings;
    try {
        warnings = document_->Save();
    } catch (const std::exception& e) {
        ShowError(tr("Could not save: %1").arg(FromStd(e.what())));
        return false;
    }
    ShowSaved(FromStd(document_->Path()), warnings);
    return true;
}

// A save that left objects out (their plug-in is missing) says so where it is seen.
void EditorWindow::ShowSaved(const QString& path, const std::vector<std::string>& warnings) {
    if (warnings.empty()) {
        statusBar()->showMessage(tr("Saved %1").arg(path), 5000);
    } else {
        statusBar()->showMessage(FromStd(warnings.front()));
    }
    Refresh();
}

bool EditorWindow::SaveAs() {
    const QString suggested =
        document_->Path().empty() ? QStringLiteral("scene.json") : FromStd(document_->Path());
    const QString path = chooseSavePath
                             ? chooseSavePath(suggested)
                             : QFileDialog::getSaveFileName(this, tr("Save Scene As"), suggested,
                                                            tr("Kaleidra scenes (*.json)"));
    if (path.isEmpty()) {
        return false;
    }
    std::vector<std::string> warnings;
    try {
        warnings = document_->SaveAs(path.toStdString());
    } catch (const std::exception& e) {
        ShowError(tr("Could not save: %1").arg(FromStd(e.what())));
        return false;
    }
    ShowSaved(path, warnings);
    return true;
}

bool EditorWindow::Open() {
    if (!MayDiscardChanges()) {
        return false;
    }
    const QString path = chooseOpenPath ? chooseOpenPath()
                                        : QFileDialog::getOpenFileName(
                                              this, tr("Open Scene"), QString(),
                                              tr("Kaleidra scenes (*.json);;All files (*)"));
    return !path.isEmpty() && OpenPath(path);
}

bool EditorWindow::OpenPath(const QString& path) {
    std::unique_ptr<EditorDocument> opened;
    try {
        // Loaded aside: a scene that does not load leaves the window and its undo history as
        // they were.
        opened = std::make_unique<EditorDocument>(session_, path.toStdString(), std::string());
    } catch (const std::exception& e) {
        ShowError(tr("Could not open: %1").arg(FromStd(e.what())));
        return false;
    }
    ReleaseRollout();
    watcher_.Watch(nullptr);
    document_ = std::move(opened);
    if (documentOpened) {
        documentOpened(*document_);
    }
    frameBar_->SetFrame(0);
    ShowRollout();
    Refresh();
    CheckBitmaps();
    RenderNow();
    statusBar()->showMessage(tr("Opened %1").arg(path), 5000);
    return true;
}

void EditorWindow::Undo() {
    theHold.Undo();
}

void EditorWindow::Redo() {
    theHold.Redo();
}

void EditorWindow::SetFrame(int frame) {
    if (frameBar_->Frame() != frame) {
        frameBar_->SetFrame(frame);  // comes back here through the bar's signal
        return;
    }
    const TimeValue t = frame * GetTicksPerFrame();
    GetCOREInterface()->SetTime(t);
    if (paramDlg_ != nullptr) {
        paramDlg_->SetTime(t);
    }
    ScheduleRender();
}

FindSeedDialog* EditorWindow::SeedDialog() {
    return seedDialog_;
}

void EditorWindow::FindSeed() {
    if (seedDialog_ != nullptr) {
        seedDialog_->raise();
        return;
    }
    seedDialog_ = new FindSeedDialog(session_, document_->Map(), PreviewSettings(),
                                     options_.findSeedLastSeed, this);
    connect(seedDialog_, &FindSeedDialog::seedPreviewed, this,
            [this](std::int32_t seed) { PreviewSeed(seed); });
    // OK has set the seed by then (an edit that renders anyway); either way the preview shows
    // the map's own seed again.
    connect(seedDialog_, &QDialog::finished, this, [this] {
        PreviewSeed(std::nullopt);
        seedDialog_->deleteLater();
        seedDialog_ = nullptr;
    });
    seedDialog_->show();  // modal, but the window's event loop keeps running
}

void EditorWindow::PreviewSeed(std::optional<std::int32_t> seed) {
    if (previewSeed_ != seed) {
        previewSeed_ = seed;
        ScheduleRender();
    }
}

bool EditorWindow::MayDiscardChanges() {
    if (!document_->Modified()) {
        return true;
    }
    QMessageBox::StandardButton answer;
    if (askToSaveChanges) {
        answer = askToSaveChanges();
    } else {
        answer = QMessageBox::question(
            this, tr("Unsaved changes"),
            tr("%1 has changes that are not saved. Save them first?")
                .arg(FromStd(document_->DisplayName())),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    }
    switch (answer) {
        case QMessageBox::Save:
            return Save();
        case QMessageBox::Discard:
            return true;
        default:
            return false;
    }
}

void EditorWindow::closeEvent(QCloseEvent* event) {
    if (MayDiscardChanges()) {
        event->accept();
    } else {
        event->ignore();
    }
}
