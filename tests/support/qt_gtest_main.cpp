// Main of the test programs that build Qt widgets: one application on the offscreen platform
// (no display needed) unless the caller chose another platform, in the host's theme as the
// application starts it.
#include <gtest/gtest.h>

#include <QApplication>

#include "host/ui/HostTheme.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    ApplyHostTheme(app);
    return RUN_ALL_TESTS();
}
