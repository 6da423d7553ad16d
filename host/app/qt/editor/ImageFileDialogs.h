// The file dialogs of the editor's scripts. A dialog whose filter offers image types asks for
// images (the texture manager's "Add Bitmaps"): a chosen file that the image module cannot read
// (a scene's .json, a damaged picture) is refused with a message naming it and why, and the
// script gets only the rest, or Cancel when none is left, so nothing it adds renders black for
// a reason the person was never told. Other dialogs and message boxes pass through unchanged.
#pragma once

#include <memory>
#include <string>

#include "host/dotnet/Dialogs.h"

class ImageFileDialogs : public dotnet::DialogPresenter {
public:
    // shown: the presenter that puts the dialogs on screen.
    explicit ImageFileDialogs(std::unique_ptr<dotnet::DialogPresenter> shown);

    dotnet::DialogAnswer message_box(const dotnet::MessageBoxRequest& request) override;
    dotnet::FileDialogAnswer open_file_dialog(const dotnet::FileDialogRequest& request) override;

private:
    std::unique_ptr<dotnet::DialogPresenter> shown_;
};

// True when a Windows Forms filter ("Bitmap(*.bmp)|*.bmp|All Files|*.*") offers a pattern for
// an image type by its extension; "All Files" alone offers none.
bool FilterOffersImages(const std::wstring& filter);
