// The roots that live outside the heap list: every thread's script state and the providers
// registered by the host (values held by objects outside the script world).
#pragma once

namespace mxs::detail {

void mark_thread_roots();
void mark_provided_roots();
void run_gc_finished_hooks();

}  // namespace mxs::detail
