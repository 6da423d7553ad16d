// MAXClass::make_wrapper_for: the script runtime knows no host class, so the host application
// installs the maker of its objects' wrappers.
#include "maxscript/maxwrapper/maxclasses.h"
#include "standin/ScriptRuntime.h"

namespace {

WrapperMaker installed_maker = nullptr;
HostClassQueries installed_queries;

}  // namespace

void set_wrapper_maker(WrapperMaker maker) {
    installed_maker = maker;
}

void set_host_class_queries(const HostClassQueries& queries) {
    installed_queries = queries;
}

const HostClassQueries& host_class_queries() {
    return installed_queries;
}

Value* MAXClass::make_wrapper_for(ReferenceTarget* ref) {
    if (!installed_maker) {
        return nullptr;
    }
    return ref ? installed_maker(ref) : &undefined;
}
