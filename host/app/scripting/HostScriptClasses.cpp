#include "HostScriptClasses.h"

#include "BitmapTexture.h"
#include "MAXWrapper.h"
#include "ScriptClass.h"
#include "standin/ScriptRuntime.h"

void install_host_script_classes() {
    set_wrapper_maker(&make_host_wrapper);
    auto* bitmap = new ScriptClass(L"BitmapTexture", GetBitmapTextureDesc());
    bitmap->make_heap_static();
    define_script_class(L"BitmapTexture", bitmap);
    define_script_class(L"BitmapTex", bitmap);
}
