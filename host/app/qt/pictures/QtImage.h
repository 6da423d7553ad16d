// Pictures between the host application's float images and Qt's 8-bit images: what the screen
// shows is what a PNG of the same picture holds.
#pragma once

#include <QImage>

#include "host/classes/images/FloatImage.h"

// Each channel clamped to 0..1 and rounded to eight bits, as the PNG writer does; NaN is black.
QImage ToScreenImage(const FloatImage& image);
// The same for a draft (RenderDraft), into `picture` (RGB32, of the full picture's size, its
// memory reused): each texel over its block × block square, the squares of the right and bottom
// edges cut. The image must hold DraftSide(width, block) × DraftSide(height, block) texels for
// the picture's width and height; throws std::invalid_argument otherwise, or for another format.
// Each texel is converted once and its square filled by copies.
void ToScreenImage(const FloatImage& image, int block, QImage& picture);
// A drawn picture (a window, a rollout) as a float image, each 8-bit channel over 255.
FloatImage FromScreenImage(const QImage& picture);
