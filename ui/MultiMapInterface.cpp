// IMultiMap: the scripting interface every map serves as its own mixin base. Scripts read and
// write the texture-manager window value as the map's ListView property.
#include "ui/MultiMapInterface.h"

#include "map/MultiMap.h"
#include "map/MultiMapClassDesc.h"
#include "maxscript/maxscript.h"
#include "notify.h"
#include "ui/HeldScriptValues.h"

FPInterfaceDesc* GetMultiMapInterfaceDesc() {
    // clang-format off
    static FPInterfaceDesc desc(
        IMULTIMAP_INTERFACE_ID, _M("IMultiMap"), 0, GetMultiMapDesc(), 0,
        properties,
        MultiMap::im_getListView, MultiMap::im_setListView, _M("ListView"), 0, TYPE_VALUE,
        p_end);
    // clang-format on
    return &desc;
}

FPInterfaceDesc* MultiMap::GetDesc() {
    return GetMultiMapInterfaceDesc();
}

FPInterfaceDesc* MultiMap::GetDescByID(Interface_ID id) {
    return id == IMULTIMAP_INTERFACE_ID ? GetMultiMapInterfaceDesc() : &FPInterface::nullInterface;
}

Value* MultiMap::GetListView() {
    return m_listView;
}

// The map holds the value it keeps (a collector root while held) and lets go of the one it
// replaces: a window closed by its close box writes undefined here, and its value is then
// collected with everything the window made.
// While the map holds a window it listens for the end of undo and redo steps, after which
// the window catches up (ListsChanged).
void MultiMap::SetListView(Value* listView) {
    const bool had = m_listView != nullptr;
    kaleidra::ReplaceHeldScriptValue(m_listView, listView == &undefined ? nullptr : listView);
    const bool has = m_listView != nullptr;
    if (has && !had) {
        RegisterNotification(&MultiMap::AfterUndoOrRedo, this, NOTIFY_SCENE_UNDO);
        RegisterNotification(&MultiMap::AfterUndoOrRedo, this, NOTIFY_SCENE_REDO);
    } else if (had && !has) {
        UnRegisterNotification(&MultiMap::AfterUndoOrRedo, this);
        listViewStale = false;
    }
}

// The setter reads the first argument whatever the list holds: an empty list raises the
// host's out-of-range exception of its array.
FPStatus MultiMap::_dispatch_fn(FunctionID fid, TimeValue, FPValue& result, FPParams* p) {
    switch (fid) {
        case im_getListView:
            result.Load(TYPE_VALUE, GetListView());
            return FPS_OK;
        case im_setListView: {
            FPParams none;
            SetListView((p ? *p : none).params[0].v);
            return FPS_OK;
        }
        default:
            return FPS_NO_SUCH_FUNCTION;
    }
}
