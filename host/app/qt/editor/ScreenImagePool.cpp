#include "host/app/qt/editor/ScreenImagePool.h"

#include <atomic>
#include <utility>

QImage ScreenImagePool::Take(QSize size) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        // Held by the pool alone: the other holders (the screen, a queued delivery) have let it
        // go, on whatever thread, and will not look at its pixels again.
        if (it->size() == size && it->isDetached()) {
            QImage image = std::move(*it);
            kept_.erase(it);
            // Their reads of the pixels happen before the writes the caller is about to make.
            std::atomic_thread_fence(std::memory_order_acquire);
            return image;
        }
    }
    return QImage(size, QImage::Format_RGB32);
}

void ScreenImagePool::Keep(const QImage& picture) {
    if (kept_.size() == kKept) {
        kept_.erase(kept_.begin());
    }
    kept_.push_back(picture);
}
