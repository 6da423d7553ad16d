// One image file as the cache holds it: its texels, or the reason it could not be read, and
// the filtering structures built from the texels on first use.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "host/classes/images/FloatImage.h"
#include "host/classes/images/MipPyramid.h"
#include "host/classes/images/SummedAreaTable.h"

class LoadedImage {
public:
    // Reads the file now; a failure leaves the image missing with the reader's reason.
    explicit LoadedImage(const std::string& path);

    bool Missing() const { return missing; }
    const std::string& Error() const { return error; }
    const FloatImage& Texels() const { return texels; }

    // Built once, on the first call, whichever thread makes it; later calls only read.
    // Not valid for a missing image.
    const MipPyramid& Pyramid() const;
    const SummedAreaTable& SummedArea() const;

private:
    // A structure built by the first caller. Every sample of a filtered bitmap asks for it, so
    // once built it is one acquiring load: std::call_once alone costs more than the bilinear
    // look-up it guards.
    template <typename T>
    class BuiltOnce {
    public:
        template <typename Build>
        const T& Get(Build build) const {
            if (const T* ready = built.load(std::memory_order_acquire)) {
                return *ready;
            }
            std::call_once(once, [&] {
                owned = build();
                built.store(owned.get(), std::memory_order_release);
            });
            return *owned;
        }

    private:
        mutable std::once_flag once;
        mutable std::unique_ptr<T> owned;
        mutable std::atomic<const T*> built{nullptr};
    };

    FloatImage texels;
    bool missing = false;
    std::string error;
    BuiltOnce<MipPyramid> pyramid;
    BuiltOnce<SummedAreaTable> summedArea;
};
