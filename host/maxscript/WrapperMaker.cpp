// MAXClass::make_wrapper_for: the script runtime knows no host class, so the host application
// installs the maker of its objects' wrappers.
#include "maxscript/maxwrapper.h"
#include "standin/ScriptRuntime.h"

namespace {

WrapperMaker installed_maker = nullptr;

}  // namespace

void set_wrapper_maker(WrapperMaker maker) {
    installed_maker = maker;
}

Value* MAXClass::make_wrapper_for(ReferenceTarget* ref) {
    if (!ref || !installed_maker) {
        return &undefined;
    }
    return installed_maker(ref);
}
