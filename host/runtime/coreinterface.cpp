#include "maxapi.h"

#include <thread>

#include "animtbl.h"
#include "standin/InterfaceThread.h"
#include "standin/SceneRedraw.h"

namespace {

bool animateOn = false;
// Nesting depth of SuspendAnimate, per thread: a thread that suspends animate mode around its
// own edits (a frame update of a private copy on a worker) must not change what another
// thread's edits do.
thread_local int animateSuspended = 0;

// Set while the runtime is loaded, which the process's main thread does.
const std::thread::id interfaceThread = std::this_thread::get_id();

}  // namespace

bool OnInterfaceThread() {
    return std::this_thread::get_id() == interfaceThread;
}

void AnimateOn() {
    animateOn = true;
}

void AnimateOff() {
    animateOn = false;
}

// Animate mode is the user's, and so is what it keys: an edit off the interface thread is of a
// private copy and sets values, without reading the mode the interface thread may be changing.
BOOL Animating() {
    return OnInterfaceThread() && animateOn && animateSuspended == 0;
}

void SuspendAnimate() {
    ++animateSuspended;
}

void ResumeAnimate() {
    if (animateSuspended > 0) {
        --animateSuspended;
    }
}

TimeValue Interface::GetTime() {
    return time;
}

void Interface::SetTime(TimeValue t, BOOL) {
    time = t;
}

void Interface::SetAnimateMode(BOOL on) {
    if (on) {
        AnimateOn();
    } else {
        AnimateOff();
    }
}

BOOL Interface::IsAnimating() {
    return Animating();
}

void Interface::DisableSceneRedraw() {
    ++redrawDisabled;
    ++redrawDisableCount;
}

void Interface::EnableSceneRedraw() {
    int depth = redrawDisabled.load();
    while (depth > 0 && !redrawDisabled.compare_exchange_weak(depth, depth - 1)) {
    }
}

int Interface::IsSceneRedrawDisabled() {
    return redrawDisabled;
}

int SceneRedrawDisableCount() {
    return GetCOREInterface()->redrawDisableCount;
}

BaseInterface* Interface::GetInterface(Interface_ID id) {
    for (BaseInterface* service : services) {
        if (service->GetID() == id) {
            return service;
        }
    }
    return nullptr;
}

int GetTicksPerFrame() {
    // The stand-in host's scenes all run at the default 30 frames a second.
    return TIME_TICKSPERSEC / 30;
}

Interface* GetCOREInterface() {
    static Interface core;
    return &core;
}

BaseInterface* GetCOREInterface(Interface_ID id) {
    return GetCOREInterface()->GetInterface(id);
}

void RegisterCOREInterface(BaseInterface* service) {
    if (!service) {
        return;
    }
    std::vector<BaseInterface*>& services = GetCOREInterface()->services;
    for (BaseInterface*& existing : services) {
        if (existing->GetID() == service->GetID()) {
            existing = service;
            return;
        }
    }
    services.push_back(service);
}
