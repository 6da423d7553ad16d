// The tests' second plug-in file's entry point and exports, by the names the host calls.
#include "maxversion.h"
#include "tests/testplugin/TileTestMap.h"
#include "windows.h"

extern "C" {

__declspec(dllexport) BOOL WINAPI DllMain(HINSTANCE, ULONG, LPVOID) {
    return TRUE;
}

__declspec(dllexport) const MCHAR* LibDescription() {
    return _M("Kaleidra tests: tile test map");
}

__declspec(dllexport) int LibNumberClasses() {
    return 1;
}

__declspec(dllexport) ClassDesc* LibClassDesc(int) {
    return GetTileTestMapDesc();
}

__declspec(dllexport) ULONG LibVersion() {
    return MAX_SDK_VERSION;
}

__declspec(dllexport) int LibInitialize() {
    return TRUE;
}

__declspec(dllexport) int LibShutdown() {
    return TRUE;
}

}  // extern "C"
