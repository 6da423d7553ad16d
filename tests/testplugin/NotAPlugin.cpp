// A shared library that is not a plug-in: it exports a function, but none of the host's entry
// points. The plug-in folder's tests put a copy of it among the plug-in files.
extern "C" __attribute__((visibility("default"))) int NotAPluginAnswer() {
    return 42;
}
