// The material editor's master parameter dialog of one map: a parameter map for each of the
// class's blocks with an automatic rollout.
#pragma once

#include <vector>

#include "iparamb2.h"
#include "iparamm2.h"

class RolloutParamMap;

class AutoParamDlg : public IAutoMParamDlg {
public:
    AutoParamDlg(ClassDesc2* cd, HWND hwMtlEdit, ReferenceTarget* thing);
    ~AutoParamDlg() override;

    // Registers CreateParamDlgs' maker; the host application calls it once it has Qt running.
    static void Install();

    Class_ID ClassID() override { return classDesc_->ClassID(); }
    void SetThing(ReferenceTarget* m) override;
    ReferenceTarget* GetThing() override { return thing_; }
    void SetTime(TimeValue t) override;
    void ReloadDialog() override { InvalidateUI(); }
    void DeleteThis() override { delete this; }
    void ActivateDlg(BOOL) override {}

    void InvalidateUI() override;
    void MtlChanged() override {}
    int NumDlgs() override { return static_cast<int>(subDialogs_.size()); }
    void AddDlg(ParamDlg* dlg) override { subDialogs_.push_back(dlg); }
    ParamDlg* GetDlg(int i) override;
    void SetDlg(int i, ParamDlg* dlg) override;
    void DeleteDlg(ParamDlg* dlg) override;
    IParamMap2* GetMap() override;

private:
    ClassDesc2* classDesc_;
    ReferenceTarget* thing_;
    TimeValue time_ = 0;
    std::vector<RolloutParamMap*> maps_;
    std::vector<ParamDlg*> subDialogs_;
};
