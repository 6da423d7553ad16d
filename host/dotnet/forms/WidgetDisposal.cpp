#include "host/dotnet/forms/WidgetDisposal.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <vector>

#include "host/dotnet/ObjectGraph.h"

namespace dotnet::forms {

namespace {

int delivering = 0;
std::size_t made_since_delivery = 0;
// Widgets made before polish requests are delivered: a walk of the waiting events then costs
// at most this many for each widget made.
constexpr std::size_t kMadeBeforeDelivery = 64;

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

void note_control_widget_made() {
    ++made_since_delivery;
}

void deliver_polish_requests() {
    made_since_delivery = 0;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::PolishRequest);
}

void delete_control_widget(QWidget* w) {
    w->hide();
    if (!safe_to_delete_now()) {
        waiting().emplace_back(w);
        w->deleteLater();
        return;
    }
    // Outside any event loop; a running one delivers them itself.
    if (made_since_delivery >= kMadeBeforeDelivery) {
        deliver_polish_requests();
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
