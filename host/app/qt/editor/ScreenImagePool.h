// Screen images for the preview's drafts, reused once nobody else holds them. A draft of a 2048²
// picture is a 16 MB image; a fresh one costs more in the first touch of its pages (and in their
// return to the system) than in its filling, and a drag makes dozens a second.
#pragma once

#include <QImage>
#include <QSize>
#include <cstddef>
#include <vector>

class ScreenImagePool {
public:
    // How many images the pool keeps: the one on show, one on its way to the screen and one
    // being filled.
    static constexpr std::size_t kKept = 3;

    // An RGB32 image of `size` that only the caller holds, to fill at will: a kept one whose
    // other holders all let it go, else a new one. Any thread, one at a time.
    QImage Take(QSize size);
    // Keeps a reference to `picture` (filled, on its way to others) for reuse once they let it
    // go; the oldest kept goes beyond kKept.
    void Keep(const QImage& picture);

private:
    std::vector<QImage> kept_;
};
