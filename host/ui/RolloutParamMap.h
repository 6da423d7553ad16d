// A parameter map: the rollout built from a block descriptor's template, its controls bound to
// the block's parameters by the descriptor (edit with spinner, radio buttons, colour swatch).
// Controls show the value at the map's time and follow every change of the block; an edit is
// written into the block inside one undo hold (animate mode makes it a key); every WM_COMMAND
// then goes to the user procedure.
#pragma once

#include <QObject>
#include <memory>
#include <vector>

#include "host/ui/BlockWatcher.h"
#include "iparamb2.h"
#include "iparamm2.h"

class DialogWindow;

class RolloutParamMap : public QObject, public IParamMap2 {
    Q_OBJECT
public:
    // Builds the rollout of `desc` for `block` as a child of `parent`, `userProc` getting its
    // messages from WM_INITDIALOG on; Valid() is false when the template cannot be built.
    RolloutParamMap(ParamBlockDesc2* desc, IParamBlock2* block, HINSTANCE module, HWND parent,
                    TimeValue t, ParamMap2UserDlgProc* userProc);
    ~RolloutParamMap() override;

    bool Valid() const { return dialog_ != nullptr; }
    DialogWindow* Dialog() const { return dialog_; }
    void SetTime(TimeValue t);
    void SetParamBlock(IParamBlock2* block);

    HWND GetHWnd() override;
    IParamBlock2* GetParamBlock() override { return block_; }
    ParamBlockDesc2* GetDesc() override { return desc_; }
    void SetUserDlgProc(ParamMap2UserDlgProc* proc = nullptr) override { userProc_ = proc; }
    ParamMap2UserDlgProc* GetUserDlgProc() override { return userProc_; }
    void Invalidate() override;
    void Invalidate(ParamID id, int tabIndex = 0) override;

private:
    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void BindEdits();
    // Shows parameter `def`'s value in its controls.
    void Show(const ParamDef& def);
    // The parameter bound to control `id` and which of its controls it is; null when none.
    const ParamDef* BoundTo(int id, int& which) const;
    void WriteFromControl(const ParamDef& def, int which);
    void WriteEntered(const ParamDef& def, double value);

    ParamBlockDesc2* desc_;
    IParamBlock2* block_;
    TimeValue time_;
    ParamMap2UserDlgProc* userProc_ = nullptr;
    DialogWindow* dialog_ = nullptr;
    bool spinnerHeld_ = false;
    // Shows changes of the block made anywhere: by a script, by undo, by another window.
    std::unique_ptr<BlockWatcher>
        watcher_;  // a spinner's button is down: its changes make one undo step
};
