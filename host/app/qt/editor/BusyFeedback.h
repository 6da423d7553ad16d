// Shows that the editor is busy while an action keeps its interface thread from the event loop:
// the busy cursor once the action has run for 0.3 s, and from 1 s on a progress note in the
// status bar, with the caption and share a script reports (progressStart, progressUpdate), else
// the seconds so far. A thread of its own keeps the time; the interface thread shows what is
// due wherever long work lets it: at a script's loop turns and calls (request_script_poll), at
// each progressUpdate, and where the editor's own long loops call Poll(). Everything goes back
// as soon as the thread returns to the event loop: its next pass, or its wait for events.
#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "host/dotnet/ScriptProgress.h"

class QLabel;
class QProgressBar;
class QStatusBar;
class QWidget;

class BusyFeedback : public QObject, public dotnet::ProgressPresenter {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kCursorAfter{300};
    static constexpr std::chrono::milliseconds kProgressAfter{1000};

    // Shows the progress note in bar (the editor's status bar). One at a time: the newest takes
    // the script runtime's poll and progress.
    explicit BusyFeedback(QStatusBar& bar);
    ~BusyFeedback() override;
    BusyFeedback(const BusyFeedback&) = delete;
    BusyFeedback& operator=(const BusyFeedback&) = delete;

    // From long loops on the interface thread: shows what is due. Cheap when nothing is.
    static void Poll();
    // The editor's busy feedback, for native work that reports its progress through the
    // ProgressPresenter calls below; null when no editor is open.
    static BusyFeedback* Current();

    // What a person saw, for tests: how often the busy cursor and the progress note came up.
    int CursorsShown() const { return cursorsShown_; }
    int ProgressShown() const { return progressShown_; }
    // The note's text as last shown.
    QString ProgressText() const;

    void started(const std::wstring& caption) override;
    void updated(double percent, const std::wstring& step) override;
    void ended() override;

private:
    using Clock = std::chrono::steady_clock;
    void Awake();
    void AboutToBlock();
    // Takes the cursor and the note away.
    void Clear();
    void Watch();
    // Interface thread: the cursor and the note as the time since the action began asks.
    void Show();

    QWidget* note_ = nullptr;
    QLabel* caption_ = nullptr;
    QProgressBar* bar_ = nullptr;
    bool cursorOn_ = false;
    bool noteOn_ = false;
    int cursorsShown_ = 0;
    int progressShown_ = 0;
    // A script's progress: its caption and share (negative: none given yet).
    bool scriptProgress_ = false;
    QString scriptCaption_;
    QString step_;
    double percent_ = -1.0;

    // When the interface thread left the event loop, in clock ticks; 0 while it waits there.
    std::atomic<Clock::rep> busySince_{0};
    std::atomic<bool> due_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool quitting_ = false;
    std::thread watcher_;
};
