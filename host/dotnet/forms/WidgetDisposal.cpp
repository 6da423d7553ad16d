#include "host/dotnet/forms/WidgetDisposal.h"

#include <QPointer>
#include <QThread>
#include <vector>

#include "host/dotnet/ObjectGraph.h"

namespace dotnet::forms {

namespace {

int delivering = 0;

// Widgets whose deletion waits for a safe moment; null once a running loop deleted them.
std::vector<QPointer<QWidget>>& waiting() {
    static std::vector<QPointer<QWidget>> widgets;
    return widgets;
}

// No event is on its way to any widget of ours: no handler runs (raising an event pins its
// sender), no close box is being answered, and no event loop runs that may be in the middle of
// delivering one.
bool safe_to_delete_now() {
    return delivering == 0 && !any_pinned() && QThread::currentThread()->loopLevel() == 0;
}

}  // namespace

void delete_control_widget(QWidget* w) {
    w->hide();
    if (!safe_to_delete_now()) {
        waiting().emplace_back(w);
        w->deleteLater();
        return;
    }
    delete w;
    std::vector<QPointer<QWidget>> earlier;
    earlier.swap(waiting());
    for (const QPointer<QWidget>& e : earlier) {
        delete e.data();
    }
}

DeliveringControlEvent::DeliveringControlEvent() {
    ++delivering;
}

DeliveringControlEvent::~DeliveringControlEvent() {
    --delivering;
}

}  // namespace dotnet::forms
