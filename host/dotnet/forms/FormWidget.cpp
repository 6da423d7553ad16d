#include "host/dotnet/forms/FormWidget.h"

#include <QCloseEvent>

#include "host/dotnet/forms/FormObject.h"
#include "host/dotnet/forms/WidgetDisposal.h"

namespace dotnet::forms {

void FormWidget::closeEvent(QCloseEvent* e) {
    // Closing may let the form go while its window still answers this event.
    const DeliveringControlEvent delivering;
    if (form && !form->is_disposed()) {
        // The form may be released by its own handlers; keep it for the call.
        const ObjectRef keep = form->shared_from_this();
        if (!form->close()) {
            e->ignore();
            return;
        }
    }
    e->accept();
}

void FormWidget::release_window_later() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!isVisible()) {
                destroy();
            }
        },
        Qt::QueuedConnection);
}

}  // namespace dotnet::forms
