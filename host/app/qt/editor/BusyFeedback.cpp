#include "host/app/qt/editor/BusyFeedback.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>

#include "standin/InterfaceThread.h"
#include "standin/ScriptRuntime.h"

namespace {

BusyFeedback*& Installed() {
    static BusyFeedback* installed = nullptr;
    return installed;
}

}  // namespace

BusyFeedback* BusyFeedback::Current() {
    return Installed();
}

BusyFeedback::BusyFeedback(QStatusBar& bar) : QObject(&bar) {
    note_ = new QWidget(&bar);
    auto* layout = new QHBoxLayout(note_);
    layout->setContentsMargins(0, 0, 0, 0);
    caption_ = new QLabel(note_);
    bar_ = new QProgressBar(note_);
    bar_->setRange(0, 100);
    bar_->setMaximumWidth(160);
    layout->addWidget(caption_);
    layout->addWidget(bar_);
    note_->setObjectName(QStringLiteral("busyNote"));
    bar.addPermanentWidget(note_);
    note_->hide();

    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread());
    connect(dispatcher, &QAbstractEventDispatcher::awake, this, &BusyFeedback::Awake,
            Qt::DirectConnection);
    connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &BusyFeedback::AboutToBlock,
            Qt::DirectConnection);
    Installed() = this;
    set_script_poll_handler([] { Poll(); });
    dotnet::set_progress_presenter(this);
    watcher_ = std::thread([this] { Watch(); });
}

BusyFeedback::~BusyFeedback() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
    }
    wake_.notify_all();
    watcher_.join();
    if (Installed() == this) {
        Installed() = nullptr;
        set_script_poll_handler({});
        dotnet::set_progress_presenter(nullptr);
    }
    if (cursorOn_) {
        QGuiApplication::restoreOverrideCursor();
    }
}

void BusyFeedback::Poll() {
    BusyFeedback* current = Installed();
    if (current != nullptr && current->due_.exchange(false) && OnInterfaceThread()) {
        current->Show();
    }
}

QString BusyFeedback::ProgressText() const {
    return caption_->text();
}

// Each pass of the event loop starts here: whatever ran before is over, and the clock starts
// for what this pass runs.
void BusyFeedback::Awake() {
    const Clock::rep now = Clock::now().time_since_epoch().count();
    if (busySince_.load() == 0) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            busySince_ = now;
        }
        wake_.notify_all();
    } else {
        busySince_ = now;  // the watcher looks again at the time it set for the old start
    }
    Clear();
}

void BusyFeedback::AboutToBlock() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        busySince_ = 0;
    }
    Clear();
}

void BusyFeedback::Clear() {
    due_ = false;
    if (cursorOn_) {
        QGuiApplication::restoreOverrideCursor();
        cursorOn_ = false;
    }
    if (noteOn_) {
        note_->hide();
        noteOn_ = false;
    }
}

// Asks for the cursor when the action reaches 0.3 s, then every 0.1 s for the note to follow.
void BusyFeedback::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quitting_ || busySince_.load() != 0; });
        if (quitting_) {
            return;
        }
        const Clock::rep since = busySince_.load();
        Clock::time_point next = Clock::time_point(Clock::duration(since)) + kCursorAfter;
        while (!wake_.wait_until(lock, next,
                                 [&] { return quitting_ || busySince_.load() != since; })) {
            due_ = true;
            request_script_poll();
            next += std::chrono::milliseconds(100);
        }
        if (quitting_) {
            return;
        }
    }
}

void BusyFeedback::Show() {
    const Clock::rep since = busySince_.load();
    if (since == 0) {
        return;
    }
    const auto busy = Clock::now() - Clock::time_point(Clock::duration(since));
    if (busy >= kCursorAfter && !cursorOn_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorOn_ = true;
        ++cursorsShown_;
        // What a closed dialog or menu uncovered is drawn now, not when the action is over.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->isWindow() && widget->isVisible()) {
                widget->repaint();
            }
        }
    }
    if (busy < kProgressAfter) {
        return;
    }
    if (!noteOn_) {
        note_->show();
        noteOn_ = true;
        ++progressShown_;
    }
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(busy).count();
    if (scriptProgress_ && percent_ >= 0.0) {
        caption_->setText(step_.isEmpty() ? scriptCaption_
                                          : tr("%1: %2").arg(scriptCaption_, step_));
        bar_->setValue(static_cast<int>(percent_));
        bar_->show();
    } else {
        caption_->setText(scriptProgress_ && !scriptCaption_.isEmpty()
                              ? tr("%1 (%2 s)").arg(scriptCaption_).arg(seconds)
                              : tr("Working… %1 s").arg(seconds));
        bar_->hide();
    }
    // The event loop is not running: the note is laid out and painted here and now.
    if (QLayout* layout = note_->parentWidget()->layout()) {
        layout->activate();
    }
    note_->repaint();
}

void BusyFeedback::started(const std::wstring& caption) {
    scriptProgress_ = true;
    scriptCaption_ = QString::fromStdWString(caption);
    step_.clear();
    percent_ = -1.0;
}

void BusyFeedback::updated(double percent, const std::wstring& step) {
    percent_ = percent;
    step_ = QString::fromStdWString(step);
    Poll();
}

void BusyFeedback::ended() {
    scriptProgress_ = false;
    percent_ = -1.0;
}
