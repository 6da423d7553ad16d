#include "host/app/qt/pictures/OffscreenQt.h"

std::unique_ptr<QApplication> StartOffscreenQt() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kaleidra";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QApplication>(argc, argv);
}
