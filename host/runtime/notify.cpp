#include "notify.h"

#include <algorithm>
#include <vector>

namespace {

struct Registration {
    NOTIFYPROC proc;
    void* param;
    int code;
    bool operator==(const Registration& o) const {
        return proc == o.proc && param == o.param && code == o.code;
    }
};

std::vector<Registration>& Registrations() {
    static std::vector<Registration> all;
    return all;
}

}  // namespace

int RegisterNotification(NOTIFYPROC proc, void* param, int code) {
    const Registration r{proc, param, code};
    std::vector<Registration>& all = Registrations();
    if (std::find(all.begin(), all.end(), r) == all.end()) {
        all.push_back(r);
    }
    return 1;
}

int UnRegisterNotification(NOTIFYPROC proc, void* param, int code) {
    std::vector<Registration>& all = Registrations();
    const auto it = std::find(all.begin(), all.end(), Registration{proc, param, code});
    if (it == all.end()) {
        return 0;
    }
    all.erase(it);
    return 1;
}

int UnRegisterNotification(NOTIFYPROC proc, void* param) {
    std::vector<Registration>& all = Registrations();
    const auto end = std::remove_if(all.begin(), all.end(), [&](const Registration& r) {
        return r.proc == proc && r.param == param;
    });
    const bool found = end != all.end();
    all.erase(end, all.end());
    return found ? 1 : 0;
}

void BroadcastNotification(int code) {
    BroadcastNotification(code, nullptr);
}

// A callback may register or remove callbacks (its own object may go away): the broadcast
// calls those registered when it began that are still registered when their turn comes.
void BroadcastNotification(int code, void* callParam) {
    std::vector<Registration> due;
    for (const Registration& r : Registrations()) {
        if (r.code == code) {
            due.push_back(r);
        }
    }
    for (const Registration& r : due) {
        const std::vector<Registration>& now = Registrations();
        if (std::find(now.begin(), now.end(), r) == now.end()) {
            continue;
        }
        NotifyInfo info{code, callParam};
        r.proc(r.param, &info);
    }
}
