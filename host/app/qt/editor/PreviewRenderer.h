// The editor's live preview: renders of a map in the background, one at a time, newest wins.
//
// Each render first makes a draft (one sample per block of pixels) and shows it at once, then
// refines to the full picture. While the hand drags a spinner or the frame slider, every request
// is overtaken before its full render ends, and the drafts are the pictures that keep up with it:
// so a draft's block follows the picture's size and the rate the recent drafts measured
// (DraftPace: its samples take a few tens of milliseconds, 4×4 pixels at the finest), and a
// draft once started is finished and shown even when a newer request comes meanwhile. The newer
// request stops only the refinement; its own draft starts right after.
//
// Each request clones the map tree on the interface thread and updates the clone there (the
// render never reads what an edit may change) and gets the next generation number. The worker
// thread renders the newest request's clone; a refinement whose request is no longer the newest
// stops at its next row. Pictures reach the interface thread as screen images made on the worker
// and are shown in the order of their generations: a picture never replaces one of a newer
// request. A finished full picture is shown only when its generation is still the newest one
// asked for: a stale full picture is never shown at all. Clones are made and deleted on the
// interface thread only.
#pragma once

#include <QImage>
#include <QObject>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/app/qt/editor/ScreenImagePool.h"
#include "host/app/render/DraftBlock.h"
#include "host/app/render/Renderer.h"
#include "host/classes/images/FloatImage.h"
#include "imtl.h"

class PreviewClone;

class PreviewRenderer : public QObject {
    Q_OBJECT
public:
    explicit PreviewRenderer(QObject* parent = nullptr);
    // Stops the render under way and waits for the worker; results not delivered yet go with
    // their clones.
    ~PreviewRenderer() override;
    PreviewRenderer(const PreviewRenderer&) = delete;
    PreviewRenderer& operator=(const PreviewRenderer&) = delete;

    // Asks for a preview of map as it is now (interface thread), with `adjust` applied to the
    // request's clone when given (PreviewClone). Returns the request's generation; every older
    // request is abandoned from here on.
    int Request(Texmap& map, const RenderSettings& settings,
                const std::function<void(Texmap& clone)>& adjust = {});

    // The newest generation asked for (0 before the first request).
    int LatestGeneration() const { return latest_.load(); }
    // The generation of the image on show (0 before the first one).
    int ShownGeneration() const { return shownGeneration_; }
    // The picture on show, as rendered; empty before the first one.
    const FloatImage& ShownImage() const { return shownImage_; }
    // Renders the worker ended, finished or stopped early, delivered or not (any thread).
    int EndedRenders() const { return ended_.load(); }
    // Finished renders thrown away on arrival because a newer request had come.
    int DiscardedRenders() const { return discarded_; }
    // Drafts put on show (interface thread).
    int ShownDrafts() const { return shownDrafts_; }
    // Pixels per side of the last draft's blocks put on show (0 before the first).
    int ShownDraftBlock() const { return shownDraftBlock_; }
    // True while the newest request has neither its image on show nor its error reported.
    bool Busy() const { return settledGeneration_ != LatestGeneration(); }

    // Runs on the worker thread before each render starts (before its draft), with its
    // generation. For tests that need a render to start at a moment of their choosing.
    void SetBeforeRenderHook(std::function<void(int)> hook);

signals:
    // A draft to show until a newer picture comes: of the newest request, or of an older one
    // when a newer request came while it rendered (newer than any picture shown before, in
    // either case); milliseconds from its request to now.
    void previewDrafted(int generation, const QImage& picture, double milliseconds);
    // A preview of the newest request is on show; milliseconds from its request to now.
    void previewShown(int generation, const QImage& picture, double milliseconds);
    // The newest request's render failed.
    void previewFailed(int generation, const QString& message);

private:
    using Clock = std::chrono::steady_clock;
    // Shared so that the last owner, always on the interface thread, deletes it.
    using CloneRef = std::shared_ptr<PreviewClone>;
    struct Job {
        int generation = 0;
        CloneRef clone;
        RenderSettings settings;
        Clock::time_point requested;
    };
    struct Result {
        int generation = 0;
        CloneRef clone;
        FloatImage image;
        QImage picture;  // the image for the screen, made on the worker
        bool complete = false;
        std::string error;
        Clock::time_point requested;
    };

    void WorkerLoop();
    Result Render(Job job);
    // Worker thread: renders the job's draft of scope's map and hands it to the interface
    // thread.
    void Draft(const RenderScope& scope, const Job& job,
               const std::function<bool()>& stopRequested);
    // Worker thread: makes the spare canvas the canvas when the canvas has not the picture's
    // size and the spare has.
    void TakeSpareCanvas(const RenderSettings& settings);
    // Interface thread: keeps a picture no longer needed as the spare canvas.
    void KeepAsSpare(FloatImage image);
    // Interface thread: shows a draft when no picture of its request or a newer one is on show.
    void DeliverDraft(int generation, const QImage& picture, int block,
                      Clock::time_point requested);
    // Interface thread: deletes the result's clone and shows its image when it is the newest.
    void Deliver(Result result);

    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<Job> pending_;
    std::atomic<bool> quitting_{false};
    std::function<void(int)> beforeRender_;
    DraftPace pace_;  // the worker's alone, as the two below
    ScreenImagePool draftPictures_;
    // The worker's picture under refinement: a refinement stopped by a newer request leaves it
    // here for the next one, which saves touching its memory anew; a finished one takes it.
    FloatImage canvas_;
    // The picture a newer full one replaced on show (under mutex_): the first refinement of the
    // next drag renders into it rather than into fresh memory, whose first touch at 2048² takes
    // longer than the next request takes to come.
    FloatImage spareCanvas_;

    std::atomic<int> latest_{0};
    std::atomic<int> ended_{0};
    int shownGeneration_ = 0;
    int settledGeneration_ = 0;
    int discarded_ = 0;
    int shownDrafts_ = 0;
    int shownDraftBlock_ = 0;
    // The newest generation with a picture on show, draft or full.
    int pictureGeneration_ = 0;
    FloatImage shownImage_;
    std::thread worker_;
};
