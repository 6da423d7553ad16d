#include "HostScriptClasses.h"

#include "BitmapTexture.h"
#include "ScriptClass.h"

void install_host_script_classes() {
    auto* bitmap = new ScriptClass(L"BitmapTexture", GetBitmapTextureDesc());
    bitmap->make_heap_static();
    define_script_class(L"BitmapTexture", bitmap);
    define_script_class(L"BitmapTex", bitmap);
}
