#include "host/app/qt/editor/PreviewRenderer.h"

#include <atomic>
#include <exception>
#include <utility>

#include "host/app/qt/editor/PreviewClone.h"
#include "host/app/qt/pictures/QtImage.h"

PreviewRenderer::PreviewRenderer(QObject* parent) : QObject(parent) {
    worker_ = std::thread([this] { WorkerLoop(); });
}

PreviewRenderer::~PreviewRenderer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quitting_ = true;
        pending_.reset();
    }
    wake_.notify_all();
    worker_.join();
    // Results still queued for this object are dropped with it (QObject's destructor), their
    // clones with them, here on the interface thread.
}

int PreviewRenderer::Request(Texmap& map, const RenderSettings& settings,
                             const std::function<void(Texmap& clone)>& adjust) {
    Job job;
    job.requested = Clock::now();
    job.clone = std::make_shared<PreviewClone>(map, settings.time, adjust);
    job.settings = settings;
    std::optional<Job> replaced;
    int generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation = latest_.load() + 1;
        job.generation = generation;
        latest_.store(generation);
        replaced = std::exchange(pending_, std::move(job));
    }
    wake_.notify_all();
    if (replaced) {
        ended_.fetch_add(1);  // never started; its clone goes here, with `replaced`
    }
    return generation;
}

void PreviewRenderer::SetBeforeRenderHook(std::function<void(int)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    beforeRender_ = std::move(hook);
}

void PreviewRenderer::WorkerLoop() {
    for (;;) {
        Job job;
        std::function<void(int)> hook;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return quitting_.load() || pending_.has_value(); });
            if (quitting_) {
                return;
            }
            job = std::move(*pending_);
            pending_.reset();
            hook = beforeRender_;
        }
        if (hook) {
            hook(job.generation);
        }
        Result result = Render(std::move(job));
        ended_.fetch_add(1);
        // Always handed back: the clone must die on the interface thread, never here.
        QMetaObject::invokeMethod(
            this, [this, result = std::move(result)]() mutable { Deliver(std::move(result)); },
            Qt::QueuedConnection);
    }
}

PreviewRenderer::Result PreviewRenderer::Render(Job job) {
    Result result;
    result.generation = job.generation;
    result.clone = std::move(job.clone);
    result.requested = job.requested;
    const int generation = job.generation;
    const RenderScope& scope = result.clone->Scope();
    // The draft stops only for the renderer going away: a newer request waits for it, so that
    // the hand sees a picture however quickly the requests come.
    const std::function<bool()> quitting = [this] {
        return quitting_.load(std::memory_order_relaxed);
    };
    // Asked before every row of the refinement: a newer request (or the renderer going away)
    // stops it, and a stopped render is never complete, even when it got to its last row.
    std::atomic<bool> stopped{false};
    RenderSettings settings = job.settings;
    settings.stopRequested = [this, generation, &stopped] {
        if (quitting_.load(std::memory_order_relaxed) ||
            latest_.load(std::memory_order_relaxed) != generation) {
            stopped.store(true, std::memory_order_relaxed);
        }
        return stopped.load(std::memory_order_relaxed);
    };
    try {
        Draft(scope, job, quitting);
        if (settings.stopRequested()) {
            return result;
        }
        TakeSpareCanvas(settings);
        RenderUpdatedMapInto(scope, settings, canvas_);
        result.complete = !stopped;
        if (result.complete) {
            result.image = std::exchange(canvas_, FloatImage());
            result.picture = ToScreenImage(result.image);
        }
    } catch (const std::exception& e) {
        result.error = e.what();
    }
    return result;
}

void PreviewRenderer::Draft(const RenderScope& scope, const Job& job,
                            const std::function<bool()>& stopRequested) {
    RenderSettings settings = job.settings;
    settings.stopRequested = stopRequested;
    const int block = pace_.Block(settings.width, settings.height);
    const auto start = Clock::now();
    const FloatImage draft = RenderDraft(scope, settings, block);
    pace_.Measured(static_cast<long long>(draft.width) * draft.height,
                   std::chrono::duration<double>(Clock::now() - start).count());
    if (stopRequested()) {
        return;
    }
    // Made here, not on the interface thread: at 2048² it is sixteen million bytes to write.
    QImage picture = draftPictures_.Take(QSize(settings.width, settings.height));
    ToScreenImage(draft, block, picture);
    draftPictures_.Keep(picture);
    QMetaObject::invokeMethod(
        this,
        [this, generation = job.generation, requested = job.requested, block,
         picture = std::move(picture)] { DeliverDraft(generation, picture, block, requested); },
        Qt::QueuedConnection);
}

void PreviewRenderer::TakeSpareCanvas(const RenderSettings& settings) {
    if (canvas_.width == settings.width && canvas_.height == settings.height) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (spareCanvas_.width == settings.width && spareCanvas_.height == settings.height) {
        canvas_ = std::exchange(spareCanvas_, FloatImage());
    }
}

void PreviewRenderer::KeepAsSpare(FloatImage image) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::swap(spareCanvas_, image);
    }
    // `image` holds the older spare now, if there was one: freed here, outside the lock.
}

void PreviewRenderer::DeliverDraft(int generation, const QImage& picture, int block,
                                   Clock::time_point requested) {
    if (generation <= pictureGeneration_) {
        return;
    }
    pictureGeneration_ = generation;
    ++shownDrafts_;
    shownDraftBlock_ = block;
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - requested).count();
    emit previewDrafted(generation, picture, milliseconds);
}

void PreviewRenderer::Deliver(Result result) {
    result.clone.reset();
    if (result.generation != LatestGeneration()) {
        if (result.complete) {
            ++discarded_;
            KeepAsSpare(std::move(result.image));
        }
        return;
    }
    if (!result.error.empty()) {
        settledGeneration_ = result.generation;
        emit previewFailed(result.generation, QString::fromStdString(result.error));
        return;
    }
    if (!result.complete) {
        return;
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - result.requested).count();
    shownGeneration_ = result.generation;
    settledGeneration_ = result.generation;
    pictureGeneration_ = result.generation;
    KeepAsSpare(std::exchange(shownImage_, std::move(result.image)));
    emit previewShown(shownGeneration_, result.picture, milliseconds);
}
