#include "host/app/qt/editor/ImageFileDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "host/app/qt/editor/BusyFeedback.h"
#include "host/app/qt/editor/WarningBox.h"
#include "host/classes/images/ImageCache.h"
#include "host/text/Utf8.h"

namespace {

// Types people pick bitmaps as; a filter naming one of them asks for images.
constexpr const wchar_t* kImageExtensions[] = {L"bmp",  L"dds",  L"exr", L"gif", L"hdr",
                                               L"jpeg", L"jpg",  L"png", L"psd", L"tga",
                                               L"tif",  L"tiff", L"webp"};

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; });
    return text;
}

// The reason the image cache gives for not reading file; empty when it reads.
QString WhyNotAnImage(const std::string& file) {
    if (!ImageCache::Global().Acquire(file)->Current()->Missing()) {
        return QString();
    }
    std::string error = ImageCache::Global().MissingReason(file);
    // The reason names the file itself most of the time; the message names it once.
    if (error.rfind(file + ": ", 0) == 0) {
        error.erase(0, file.size() + 2);
    }
    return error.empty() ? QStringLiteral("it is no image") : QString::fromStdString(error);
}

// Reads the chosen files into the image cache, on every core: the bitmaps made of them find
// their images there. A long read shows its progress.
void ReadChosenImages(const std::vector<std::string>& files) {
    BusyFeedback* busy = BusyFeedback::Current();
    if (busy != nullptr) {
        busy->started(L"Reading images");
    }
    ImageCache::Global().Preload(files, [busy](std::size_t done, std::size_t total) {
        if (busy != nullptr) {
            busy->updated(100.0 * static_cast<double>(done) / static_cast<double>(total), L"");
        }
    });
    if (busy != nullptr) {
        busy->ended();
    }
}

}  // namespace

bool FilterOffersImages(const std::wstring& filter) {
    // Name|patterns|Name|patterns: the patterns are every second part.
    std::size_t start = 0;
    for (int part = 0; start <= filter.size(); ++part) {
        const std::size_t end = std::min(filter.find(L'|', start), filter.size());
        if (part % 2 == 1) {
            std::wstring patterns = Lower(filter.substr(start, end - start));
            std::size_t at = 0;
            while ((at = patterns.find(L"*.", at)) != std::wstring::npos) {
                at += 2;
                const std::size_t stop =
                    std::min(patterns.find_first_of(L"; ", at), patterns.size());
                const std::wstring extension = patterns.substr(at, stop - at);
                if (std::find(std::begin(kImageExtensions), std::end(kImageExtensions),
                              extension) != std::end(kImageExtensions)) {
                    return true;
                }
            }
        }
        start = end + 1;
    }
    return false;
}

ImageFileDialogs::ImageFileDialogs(std::unique_ptr<dotnet::DialogPresenter> shown)
    : shown_(std::move(shown)) {}

dotnet::DialogAnswer ImageFileDialogs::message_box(const dotnet::MessageBoxRequest& request) {
    return shown_->message_box(request);
}

dotnet::FileDialogAnswer ImageFileDialogs::open_file_dialog(
    const dotnet::FileDialogRequest& request) {
    dotnet::FileDialogAnswer answer = shown_->open_file_dialog(request);
    if (answer.result != dotnet::DialogAnswer::OK || !FilterOffersImages(request.filter)) {
        return answer;
    }
    QStringList refused;
    std::vector<std::wstring> images;
    std::vector<std::string> files;
    for (const std::wstring& file : answer.files) {
        files.push_back(ToUtf8(file));
    }
    ReadChosenImages(files);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::wstring& file = answer.files[i];
        const QString why = WhyNotAnImage(files[i]);
        if (why.isEmpty()) {
            images.push_back(file);
        } else {
            refused << QApplication::translate("ImageFileDialogs", "%1: %2")
                           .arg(QString::fromStdWString(file), why);
        }
    }
    if (!refused.isEmpty()) {
        const QString text =
            refused.size() == 1
                ? QApplication::translate("ImageFileDialogs",
                                          "This file cannot be read as an image, so it is left "
                                          "out:\n%1")
                : QApplication::translate("ImageFileDialogs",
                                          "These files cannot be read as images, so they are "
                                          "left out:\n%1");
        // Over the window that asked (the texture manager), without waiting: the script goes
        // on with the files that are images.
        OpenWarningBox(QApplication::activeWindow(), QString::fromStdWString(request.title),
                       text.arg(refused.join(u'\n')), QStringLiteral("refusedFiles"));
    }
    answer.files = std::move(images);
    if (answer.files.empty()) {
        answer.result = dotnet::DialogAnswer::Cancel;
    }
    return answer;
}
