#include "host/app/qt/pictures/OffscreenQt.h"

#include <cstdio>

#include "host/ui/HostTheme.h"

namespace {

QtMessageHandler previousHandler = nullptr;

// Without XDG_RUNTIME_DIR (a container, a build machine) Qt notes on standard error that it
// picked a runtime folder of its own. Offscreen Qt never uses that folder, and a script's or a
// picture's standard error is the user's, so that one note is dropped; every other message goes
// where it went before.
void DropRuntimeFolderNote(QtMsgType type, const QMessageLogContext& context,
                           const QString& message) {
    if (type == QtWarningMsg &&
        message.startsWith(QStringLiteral("QStandardPaths: XDG_RUNTIME_DIR"))) {
        return;
    }
    if (previousHandler != nullptr) {
        previousHandler(type, context, message);
        return;
    }
    std::fprintf(stderr, "%s\n",
                 qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

}  // namespace

std::unique_ptr<QApplication> StartOffscreenQt() {
    if (QCoreApplication::instance() != nullptr) {
        return nullptr;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static const bool filtered = [] {
        previousHandler = qInstallMessageHandler(DropRuntimeFolderNote);
        return true;
    }();
    (void)filtered;
    static int argc = 1;
    static char name[] = "kaleidra";
    static char* argv[] = {name, nullptr};
    auto application = std::make_unique<QApplication>(argc, argv);
    // Pictures show the windows as the host shows them, in its theme.
    ApplyHostTheme(*application);
    return application;
}
