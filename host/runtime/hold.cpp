#include "hold.h"

#include <algorithm>

#include "animtbl.h"
#include "notify.h"
#include "ref.h"
#include "standin/InterfaceThread.h"
#include "standin/UndoStack.h"

Hold theHold;

Hold::~Hold() = default;

void Hold::Begin() {
    marks.push_back(records.size());
}

bool Hold::Put(RestoreObj* rob) {
    std::unique_ptr<RestoreObj> owned(rob);
    if (!owned || !Holding()) {
        return false;
    }
    records.push_back(std::move(owned));
    return true;
}

void Hold::Suspend() {
    ++suspendCount;
}

void Hold::Resume() {
    if (suspendCount > 0) {
        --suspendCount;
    }
}

int Hold::IsSuspended() {
    return suspendCount > 0;
}

// Undo records the interface thread's edits. Another thread edits only private copies (no
// step may hold them), and must not read the stack while the interface thread changes it.
int Hold::Holding() {
    return OnInterfaceThread() && !marks.empty() && suspendCount == 0 && !restoring && !redoing;
}

int Hold::Restoring(int& isUndo) {
    isUndo = undoing ? 1 : 0;
    return restoring;
}

int Hold::Redoing() {
    return redoing;
}

void Hold::Accept(const MCHAR* name) {
    if (marks.empty()) {
        return;
    }
    marks.pop_back();
    if (!marks.empty() || records.empty()) {
        return;
    }
    for (auto& record : records) {
        record->EndHold();
    }
    Step step;
    step.name = name ? MSTR(name) : MSTR();
    step.records = std::move(records);
    records.clear();
    // The saved state was on the redo side, which goes now.
    const bool savedStateDropped = NumUndoSteps() < savedDepth && savedReachable;
    if (NumUndoSteps() < savedDepth) {
        savedReachable = false;
    }
    undoSteps.push_back(std::move(step));
    // Dropped after the stack is consistent again: a dying record may delete scene objects.
    {
        std::vector<Step> forgotten;
        forgotten.swap(redoSteps);
    }
    Changed(static_cast<int>(UndoStackChange::Pushed));
    if (savedStateDropped) {
        Changed(static_cast<int>(UndoStackChange::SavePointMoved));
    }
}

void Hold::Cancel() {
    if (marks.empty()) {
        return;
    }
    const std::size_t mark = marks.back();
    marks.pop_back();
    restoring = true;
    std::vector<std::unique_ptr<RestoreObj>> undone;
    while (records.size() > mark) {
        records.back()->Restore(FALSE);
        undone.push_back(std::move(records.back()));
        records.pop_back();
    }
    RunPutOff();
    restoring = false;
}

BOOL Hold::Undo() {
    if (!marks.empty() || restoring || redoing || undoSteps.empty()) {
        return FALSE;
    }
    Step step = std::move(undoSteps.back());
    undoSteps.pop_back();
    restoring = undoing = true;
    for (auto it = step.records.rbegin(); it != step.records.rend(); ++it) {
        (*it)->Restore(TRUE);
    }
    RunPutOff();
    restoring = undoing = false;
    MSTR name = step.name;
    redoSteps.push_back(std::move(step));
    BroadcastNotification(NOTIFY_SCENE_UNDO, const_cast<MCHAR*>(name.data()));
    Changed(static_cast<int>(UndoStackChange::Undone));
    return TRUE;
}

BOOL Hold::Redo() {
    if (!marks.empty() || restoring || redoing || redoSteps.empty()) {
        return FALSE;
    }
    Step step = std::move(redoSteps.back());
    redoSteps.pop_back();
    redoing = true;
    for (auto& record : step.records) {
        record->Redo();
    }
    RunPutOff();
    redoing = false;
    MSTR name = step.name;
    undoSteps.push_back(std::move(step));
    BroadcastNotification(NOTIFY_SCENE_REDO, const_cast<MCHAR*>(name.data()));
    Changed(static_cast<int>(UndoStackChange::Redone));
    return TRUE;
}

MSTR Hold::UndoName() const {
    return undoSteps.empty() ? MSTR() : undoSteps.back().name;
}

MSTR Hold::RedoName() const {
    return redoSteps.empty() ? MSTR() : redoSteps.back().name;
}

void Hold::ClearUndoStack() {
    if (undoSteps.empty() && redoSteps.empty()) {
        return;
    }
    // The current state stays the saved one if it was; any other saved state is gone.
    savedReachable = savedReachable && NumUndoSteps() == savedDepth;
    savedDepth = 0;
    {
        std::vector<Step> forgottenUndo;
        std::vector<Step> forgottenRedo;
        forgottenUndo.swap(undoSteps);
        forgottenRedo.swap(redoSteps);
    }
    Changed(static_cast<int>(UndoStackChange::Cleared));
}

void Hold::Changed(int change) {
    std::vector<int> keys;
    keys.reserve(listeners.size());
    for (const auto& entry : listeners) {
        keys.push_back(entry.first);
    }
    for (int key : keys) {
        const auto it = std::find_if(listeners.begin(), listeners.end(),
                                     [key](const auto& entry) { return entry.first == key; });
        if (it != listeners.end()) {
            // A copy: the listener may remove itself.
            const std::function<void(int)> listener = it->second;
            listener(change);
        }
    }
}

void Hold::RunPutOff() {
    // Work may put off more work; it runs in this pass too.
    for (std::size_t i = 0; i < putOff.size(); ++i) {
        std::function<void()> work = std::move(putOff[i]);
        work();
    }
    putOff.clear();
}

// The stand-in's additions to the stack (standin/UndoStack.h), which see its private state.
struct HoldAccess {
    static int AddListener(UndoStackListener listener) {
        const int key = theHold.nextListenerKey++;
        theHold.listeners.emplace_back(key, [listener = std::move(listener)](int change) {
            listener(static_cast<UndoStackChange>(change));
        });
        return key;
    }
    static void RemoveListener(int key) {
        auto& listeners = theHold.listeners;
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [key](const auto& entry) { return entry.first == key; }),
                        listeners.end());
    }
    static void MarkSavePoint() {
        theHold.savedDepth = theHold.NumUndoSteps();
        theHold.savedReachable = true;
        theHold.Changed(static_cast<int>(UndoStackChange::SavePointMoved));
    }
    static bool AtSavePoint() {
        return theHold.savedReachable && theHold.NumUndoSteps() == theHold.savedDepth;
    }
    static void PutOff(std::function<void()> work) {
        if (theHold.restoring || theHold.redoing) {
            theHold.putOff.push_back(std::move(work));
        } else {
            work();
        }
    }
    static std::size_t NextPlace() { return theHold.records.size(); }
    static bool InInnermostHold(std::size_t place, const RestoreObj* record) {
        return !theHold.marks.empty() && place >= theHold.marks.back() &&
               place < theHold.records.size() && theHold.records[place].get() == record;
    }
};

int AddUndoStackListener(UndoStackListener listener) {
    return HoldAccess::AddListener(std::move(listener));
}

void RemoveUndoStackListener(int key) {
    HoldAccess::RemoveListener(key);
}

void MarkUndoSavePoint() {
    HoldAccess::MarkSavePoint();
}

bool UndoStackAtSavePoint() {
    return HoldAccess::AtSavePoint();
}

void AfterRecordsRestored(std::function<void()> work) {
    HoldAccess::PutOff(std::move(work));
}

std::size_t NextHoldRecordPlace() {
    return HoldAccess::NextPlace();
}

bool RecordedInInnermostHold(std::size_t place, const RestoreObj* record) {
    return HoldAccess::InInnermostHold(place, record);
}

SuspendAll::SuspendAll(BOOL holdState_, BOOL macroRecorder_, BOOL animateMode_, BOOL setKeyMode_,
                       BOOL autoBackup_, BOOL saveRequired_, BOOL refMsgs_,
                       BOOL sceneExplorerUpdates_)
    : holdState(holdState_),
      macroRecorder(macroRecorder_),
      animateMode(animateMode_),
      setKeyMode(setKeyMode_),
      autoBackup(autoBackup_),
      saveRequired(saveRequired_),
      refMsgs(refMsgs_),
      sceneExplorerUpdates(sceneExplorerUpdates_) {
    if (holdState) {
        theHold.Suspend();
    }
    if (animateMode) {
        SuspendAnimate();
    }
    if (refMsgs) {
        DisableRefMsgs();
    }
}

SuspendAll::~SuspendAll() {
    Resume();
}

void SuspendAll::Resume() {
    if (!active) {
        return;
    }
    active = false;
    if (refMsgs) {
        EnableRefMsgs();
    }
    if (animateMode) {
        ResumeAnimate();
    }
    if (holdState) {
        theHold.Resume();
    }
}
