// Each thread's script state: created on first use, registered so that the collector sees its
// frames, and reached through the TLS slot `thread_locals_index`.
#include <memory>
#include <mutex>

#include "host/maxscript/Collector.h"
#include "host/maxscript/GcRoots.h"
#include "host/maxscript/NativeStack.h"
#include "maxscript/maxscript.h"

DWORD thread_locals_index = TlsAlloc();
std::atomic<int> MAXScript_signals{0};

namespace {

std::mutex registry_lock;
MAXScript_TLS* registry = nullptr;

// The thread's state through a plain pointer: cheaper to reach than its owner below, which
// needs the thread-local initialisation check on every access.
thread_local MAXScript_TLS* current_state = nullptr;

// Owns the thread's state and unregisters it when the thread ends.
struct ThreadStateOwner {
    std::unique_ptr<MAXScript_TLS> state;
    ~ThreadStateOwner() {
        if (!state) {
            return;
        }
        current_state = nullptr;
        std::lock_guard<std::mutex> guard(registry_lock);
        for (MAXScript_TLS** p = &registry; *p; p = &(*p)->next_thread) {
            if (*p == state.get()) {
                *p = state->next_thread;
                break;
            }
        }
    }
};
thread_local ThreadStateOwner owner;

}  // namespace

void init_thread_locals() {
    if (current_state) {
        return;
    }
    owner.state = std::make_unique<MAXScript_TLS>();
    current_state = owner.state.get();
    // Frames point into the value stack, so its storage is allocated once: calls that would
    // need more slots raise a stack overflow instead.
    owner.state->value_stack.assign(std::size_t{1} << 18, nullptr);
    owner.state->native_stack_floor = mxs::detail::native_stack_floor();
    TlsSetValue(thread_locals_index, owner.state.get());
    std::lock_guard<std::mutex> guard(registry_lock);
    owner.state->next_thread = registry;
    registry = owner.state.get();
}

MAXScript_TLS* get_MAXScript_TLS() {
    if (!current_state) {
        init_thread_locals();
    }
    return current_state;
}

void mxs::detail::mark_thread_roots() {
    std::lock_guard<std::mutex> guard(registry_lock);
    for (MAXScript_TLS* tls = registry; tls; tls = tls->next_thread) {
        for (ValueLocalsHeader* f = tls->current_locals_frame; f; f = f->link) {
            Value** slot = reinterpret_cast<Value**>(f + 1);
            for (std::size_t i = 0; i < f->count; ++i) {
                Collectable::mark(slot[i]);
            }
        }
        Collectable::mark(tls->current_result);
        for (std::size_t i = 0; i < tls->stack_top; ++i) {
            Collectable::mark(tls->value_stack[i]);
        }
    }
}

void link_value_locals(ValueLocalsHeader* frame, MAXScript_TLS* tls) {
    if (!tls) {
        tls = get_MAXScript_TLS();
    }
    frame->link = tls->current_locals_frame;
    tls->current_locals_frame = frame;
}

void unlink_value_locals(ValueLocalsHeader* frame, MAXScript_TLS* tls) {
    if (!tls) {
        tls = get_MAXScript_TLS();
    }
    tls->current_locals_frame = frame->link;
}

MXS_Exit_ValueLocal_Scope::MXS_Exit_ValueLocal_Scope(bool validateFrame, MAXScript_TLS* t)
    : tls(t ? t : get_MAXScript_TLS()), frame(tls->current_locals_frame), validate(validateFrame) {}

MXS_Exit_ValueLocal_Scope::~MXS_Exit_ValueLocal_Scope() {
    if (!frame) {
        return;
    }
    // With validation, only the frame linked when the scope began is unlinked; a scope whose
    // frame was already popped leaves the chain alone.
    if (validate && tls->current_locals_frame != frame) {
        return;
    }
    tls->current_locals_frame = frame->link;
}

void Collectable::push_alloc_stack_frame() {
    ++get_MAXScript_TLS()->alloc_frame_depth;
}

void Collectable::pop_alloc_stack_frame() {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    if (tls->alloc_frame_depth > 0) {
        --tls->alloc_frame_depth;
    }
}

ScopedSaveCurrentFrames::ScopedSaveCurrentFrames(MAXScript_TLS* t)
    : tls(t ? t : get_MAXScript_TLS()),
      frame(tls->current_frame),
      locals_frame(tls->current_locals_frame),
      stack_size(tls->stack_top),
      source_file(tls->source_file),
      source_line(tls->source_line),
      source_column(tls->source_column) {}

ScopedSaveCurrentFrames::~ScopedSaveCurrentFrames() {
    tls->current_frame = frame;
    tls->current_locals_frame = locals_frame;
    if (tls->stack_top > stack_size) {
        tls->stack_top = stack_size;
    }
    tls->source_file = source_file;
    tls->source_line = source_line;
    tls->source_column = source_column;
}

ScopedMaxScriptEvaluationContext::ScopedMaxScriptEvaluationContext(bool initThreadLocals,
                                                                   MAXScript_TLS* t)
    : tls(t ? t : get_MAXScript_TLS()) {
    (void)initThreadLocals;  // the state always exists once asked for
    ++tls->evaluation_depth;
}

ScopedMaxScriptEvaluationContext::~ScopedMaxScriptEvaluationContext() {
    ExitContext();
}

void ScopedMaxScriptEvaluationContext::ExitContext() {
    if (open) {
        open = false;
        --tls->evaluation_depth;
    }
}

void ScopedMaxScriptEvaluationContext::ExitContext(Value*& result) {
    (void)result;  // values live on the collector's heap already; nothing to copy out
    ExitContext();
}

void clear_error_source_data() {
    MAXScript_TLS* tls = get_MAXScript_TLS();
    tls->source_file.clear();
    tls->source_line = 0;
    tls->source_column = 0;
}
