#include "host/scripting/HostScriptClasses.h"

#include "host/classes/BitmapTexture.h"
#include "host/classes/MultiMaterial.h"
#include "host/scripting/HostClassQueries.h"
#include "host/scripting/MAXWrapper.h"
#include "host/scripting/ScriptClass.h"
#include "standin/ScriptRuntime.h"

void install_host_script_classes() {
    set_wrapper_maker(&make_host_wrapper);
    install_host_class_queries();
    // One class value however often the globals are (re)defined.
    static ScriptClass* const bitmap = [] {
        auto* made = new ScriptClass(L"BitmapTexture", GetBitmapTextureDesc());
        made->make_heap_static();
        return made;
    }();
    define_script_class(L"BitmapTexture", bitmap);
    define_script_class(L"BitmapTex", bitmap);
    // Scripts make multi-materials; scene files cannot hold them, so no class directory lists
    // them.
    static ScriptClass* const multi = [] {
        auto* made = new ScriptClass(L"MultiMaterial", GetMultiMaterialDesc());
        made->make_heap_static();
        return made;
    }();
    define_script_class(L"MultiMaterial", multi);
    define_script_class(L"MultiSubMaterial", multi);
}
