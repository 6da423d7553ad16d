// The editor's file dialogs for scripts: where the filter asks for images, a chosen file the
// image module cannot read is refused with a message, and the script gets the rest.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/app/qt/editor/ImageFileDialogs.h"
#include "tests/support/scene_test_files.h"

namespace {

using dotnet::DialogAnswer;
using dotnet::FileDialogAnswer;
using dotnet::FileDialogRequest;

TEST(ImageFileDialogs, AFilterAsksForImagesWhenItOffersAnImageType) {
    const struct {
        const wchar_t* filter;
        bool images;
    } cases[] = {
        {L"Bitmap(*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg|All Files|*.*", true},
        {L"Pictures|*.TXT;*.PNG", true},  // any pattern of the list, any case
        {L"Pictures|*.txt *.exr", true},
        {L"All Files|*.*", false},
        {L"Text(*.png)|*.txt", false},  // the name is no pattern
        {L"Lists|*.csv|Scenes|*.json", false},
        {L"Maps|*.pngx", false},
        {L"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FilterOffersImages(c.filter), c.images)
            << std::string(c.filter, c.filter + std::wcslen(c.filter));
    }
}

// Answers every file dialog with the files it was given, as a person choosing them would.
class ChosenFiles : public dotnet::DialogPresenter {
public:
    explicit ChosenFiles(std::vector<std::wstring> files) : files_(std::move(files)) {}
    DialogAnswer message_box(const dotnet::MessageBoxRequest&) override { return DialogAnswer::OK; }
    FileDialogAnswer open_file_dialog(const FileDialogRequest&) override {
        return {DialogAnswer::OK, files_};
    }

private:
    std::vector<std::wstring> files_;
};

class ImageFileDialogsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy_file(
            std::filesystem::path(KALEIDRA_EXAMPLES_DIR) / "scene" / "textures" / "oak.png",
            folder.path / "oak.png");
        WriteText(folder.File("notes.json"), "{\"not\": \"a picture\"}");
        WriteText(folder.File("cut.png"), "\x89PNG\r\n");
    }
    void TearDown() override {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QStringLiteral("refusedFiles")) {
                w->close();
            }
        }
    }
    std::wstring Path(const std::string& name) const {
        const std::string path = folder.File(name);
        return std::wstring(path.begin(), path.end());
    }
    static std::vector<QMessageBox*> Refusals() {
        std::vector<QMessageBox*> boxes;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box != nullptr && box->objectName() == QStringLiteral("refusedFiles") &&
                box->isVisible()) {
                boxes.push_back(box);
            }
        }
        return boxes;
    }
    static FileDialogRequest ForImages() {
        FileDialogRequest request;
        request.title = L"Select Textures";
        request.filter = L"Bitmap(*.bmp)|*.bmp|All Files|*.*";
        return request;
    }

    TempFolder folder;
};

// Of a picture, a scene file and a cut-off PNG, the script gets the picture; one message names
// both refused files.
TEST_F(ImageFileDialogsTest, OnlyImagesThatReadAreGiven) {
    ImageFileDialogs dialogs(std::make_unique<ChosenFiles>(
        std::vector<std::wstring>{Path("notes.json"), Path("oak.png"), Path("cut.png")}));
    const FileDialogAnswer answer = dialogs.open_file_dialog(ForImages());
    EXPECT_EQ(answer.result, DialogAnswer::OK);
    EXPECT_EQ(answer.files, std::vector<std::wstring>{Path("oak.png")});
    const std::vector<QMessageBox*> boxes = Refusals();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0]->windowTitle(), QStringLiteral("Select Textures"));
    const QString text = boxes[0]->text();
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.File("notes.json")) + ": "))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString(folder.File("cut.png")) + ": "));
    EXPECT_FALSE(text.contains(QStringLiteral("oak.png")));
}

TEST_F(ImageFileDialogsTest, NothingLeftIsCancel) {
    ImageFileDialogs dialogs(
        std::make_unique<ChosenFiles>(std::vector<std::wstring>{Path("notes.json")}));
    const FileDialogAnswer answer = dialogs.open_file_dialog(ForImages());
    EXPECT_EQ(answer.result, DialogAnswer::Cancel);
    EXPECT_TRUE(answer.files.empty());
    EXPECT_EQ(Refusals().size(), 1u);
}

// A dialog that asks for other files than images gets what was chosen.
TEST_F(ImageFileDialogsTest, OtherDialogsPassThrough) {
    ImageFileDialogs dialogs(
        std::make_unique<ChosenFiles>(std::vector<std::wstring>{Path("notes.json")}));
    FileDialogRequest request = ForImages();
    request.filter = L"Scenes|*.json|All Files|*.*";
    const FileDialogAnswer answer = dialogs.open_file_dialog(request);
    EXPECT_EQ(answer.result, DialogAnswer::OK);
    EXPECT_EQ(answer.files, std::vector<std::wstring>{Path("notes.json")});
    EXPECT_TRUE(Refusals().empty());
}

}  // namespace
