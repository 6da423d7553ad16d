// The bridge from the map to its texture-manager window, and the embedded script behind it.
// Every call sets up and tears down its own evaluation context, value slots, allocation frame
// and saved frames, so a call made while a script runs (an edit of the sub-map list from the
// window runs the update function) leaves the running script's state as it found it.
#include "ui/ScriptBridge.h"

#include "hold.h"
#include "map/DllEntry.h"
#include "map/MultiMap.h"
#include "maxscript/maxscript.h"
#include "maxscript/maxwrapper/maxclasses.h"
#include "resources/resource.h"
#include "ui/HeldScriptValues.h"
#include "windows.h"

bool scriptLoaded = false;

namespace {

const MCHAR* const kReportCaption = _M("Kaleid BitmapList");
const MCHAR* const kShowFunction = _M("fn_From_Cpp_ShowKaleid_Dialog");
const MCHAR* const kUpdateFunction = _M("fn_From_Cpp_UpdateKaleid_Dialog");
const MCHAR* const kCloseFunction = _M("fn_From_Cpp_CloseKaleid_Dialog");

// The thread's script state as the host keeps it: in its TLS slot.
MAXScript_TLS* ThreadScriptState() {
    return static_cast<MAXScript_TLS*>(TlsGetValue(thread_locals_index));
}

// The value a global holds: through its variable cell, then through a constant cell; null
// when there is no such global or its cell is empty.
Value* GlobalFunction(Value* name) {
    Value* entry = globals->get(name);
    while (entry && is_globalthunk(entry)) {
        entry = static_cast<GlobalThunk*>(entry)->cell;
    }
    while (entry && is_constglobalthunk(entry)) {
        entry = static_cast<ConstGlobalThunk*>(entry)->cell;
    }
    return entry;
}

}  // namespace

void RunEmbeddedScript() {
    init_MAXScript();
    HRSRC found = FindResourceW(hInstance, MAKEINTRESOURCEW(IDR_LISTVIEW_SCRIPT), L"Maxscript");
    HGLOBAL loaded = LoadResource(hInstance, found);
    const DWORD size = SizeofResource(hInstance, found);
    const auto* data = static_cast<const char*>(LockResource(loaded));
    if (data == nullptr) {
        return;
    }
    const WStr text = WStr::FromACP(data, size);
    scriptLoaded = ExecuteMAXScriptScript(text.data(), MAXScript::ScriptSource::NonEmbedded, TRUE,
                                          nullptr, TRUE) == 1;
}

Value* CallScriptFunction(const MCHAR* name, Value* argument, bool keepResult) {
    if (argument == nullptr) {
        return nullptr;
    }
    ScopedMaxScriptEvaluationContext context(true, nullptr);
    MAXScript_TLS* evaluationState = context.Get_TLS();
    if (!scriptLoaded) {
        RunEmbeddedScript();
    }
    init_thread_locals();
    push_alloc_frame();
    Value* kept = nullptr;
    {
        MAXScript_TLS* _tls = ThreadScriptState();
        three_value_locals_tls(fnName, function, result);
        MXS_Exit_ValueLocal_Scope valueLocals(true, nullptr);
        try {
            ScopedSaveCurrentFrames savedFrames(evaluationState);
            vl.fnName = Name::intern(name);
            vl.function = GlobalFunction(vl.fnName);
            if (vl.function != nullptr) {
                Value* args[1] = {argument};
                vl.result = vl.function->apply(args, 1, nullptr);
            }
        } catch (MAXScriptException& e) {
            ProcessMAXScriptException(e, kReportCaption, true, false, true, false);
            vl.result = nullptr;
        } catch (...) {
            UnknownSystemException e;
            ProcessMAXScriptException(e, kReportCaption, false, false, true, false);
            clear_error_source_data();
            MAXScript_signals = 0;
            vl.result = nullptr;
        }
        if (keepResult && vl.result != nullptr) {
            kept = vl.result->make_heap_permanent();
        }
        pop_alloc_frame();
    }
    return kept;
}

void MultiMap::ShowListView() {
    CloseListView();
    Value* shown = nullptr;
    {
        MAXScript_TLS* _tls = ThreadScriptState();
        one_value_local_tls(wrapper);
        MXS_Exit_ValueLocal_Scope valueLocals(true, nullptr);
        vl.wrapper = MAXClass::make_wrapper_for(this);
        shown = CallScriptFunction(kShowFunction, vl.wrapper, true);
    }
    // The call made the value permanent; the map's hold takes that over.
    SetListView(shown);
    if (shown != nullptr && m_listView != shown) {
        shown->make_collectable();
    }
}

void MultiMap::UpdateListView() {
    if (m_listView != nullptr) {
        CallScriptFunction(kUpdateFunction, m_listView, false);
    }
}

// An undo restores the map record by record, each record a message: the window follows once,
// when the whole step is back, instead of once per record (a thousand for an undone add of a
// thousand bitmaps), and never sees a step half restored. A cancelled hold is followed as it
// goes: nobody announces its end.
void MultiMap::ListsChanged() {
    if (m_listView == nullptr) {
        return;
    }
    int isUndo = 0;
    if ((theHold.Restoring(isUndo) && isUndo) || theHold.Redoing()) {
        listViewStale = true;
        return;
    }
    UpdateListView();
}

void MultiMap::AfterUndoOrRedo(void* param, NotifyInfo*) {
    auto* map = static_cast<MultiMap*>(param);
    if (map->listViewStale) {
        map->listViewStale = false;
        map->UpdateListView();
    }
}

// The close function's window handler writes undefined to ListView before the call returns,
// which already lets go of m_listView: the value is held on its own until the call is over.
void MultiMap::CloseListView() {
    if (m_listView == nullptr) {
        return;
    }
    Value* closing = m_listView;
    kaleidra::HoldScriptValue(closing);
    CallScriptFunction(kCloseFunction, closing, false);
    SetListView(nullptr);
    kaleidra::ReleaseScriptValue(closing);
}
