// What the pictures of the host's windows share: Qt on the offscreen platform, and a grabbed
// widget as an image.
#pragma once

#include <QApplication>
#include <QImage>
#include <memory>

// Qt on the offscreen platform whatever the environment asks for (the picture must not depend on
// a display), when the program has not started Qt itself; null when it has.
std::unique_ptr<QApplication> StartOffscreenQt();
