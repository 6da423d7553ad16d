#include "host/app/qt/editor/ImageFileDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <iterator>

#include "host/app/qt/editor/BusyFeedback.h"
#include "host/app/qt/editor/WarningBox.h"
#include "host/classes/images/ImageFile.h"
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

// The reason the image module gives for not reading path; empty when it reads.
QString WhyNotAnImage(const std::wstring& path) {
    const std::string file = ToUtf8(path);
    FloatImage image;
    std::string error;
    if (ReadImageFile(file, image, error)) {
        return QString();
    }
    // The reason names the file itself most of the time; the message names it once.
    if (error.rfind(file + ": ", 0) == 0) {
        error.erase(0, file.size() + 2);
    }
    return error.empty() ? QStringLiteral("it is no image") : QString::fromStdString(error);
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
    for (const std::wstring& file : answer.files) {
        BusyFeedback::Poll();
        const QString why = WhyNotAnImage(file);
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
