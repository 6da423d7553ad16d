// Pictures between the host application's float images and Qt's 8-bit images: what the screen
// shows is what a PNG of the same picture holds.
#pragma once

#include <QImage>

#include "host/classes/images/FloatImage.h"

// Each channel clamped to 0..1 and rounded to eight bits, as the PNG writer does; NaN is black.
QImage ToScreenImage(const FloatImage& image);
// The same for a draft (RenderDraft): a width × height picture showing each texel over its
// block × block square, the squares of the right and bottom edges cut. The image must hold
// DraftSide(width, block) × DraftSide(height, block) texels; throws std::invalid_argument
// otherwise. Each texel is converted once and its square filled by copies.
QImage ToScreenImage(const FloatImage& image, int block, int width, int height);
// A drawn picture (a window, a rollout) as a float image, each 8-bit channel over 255.
FloatImage FromScreenImage(const QImage& picture);
