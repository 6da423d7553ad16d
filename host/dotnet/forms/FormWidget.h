// The window of a System.Windows.Forms.Form: its close box asks the form, which may refuse.
#pragma once

#include <QWidget>

namespace dotnet::forms {

class FormObject;

class FormWidget : public QWidget {
public:
    // The form it shows, or null once the form is gone.
    FormObject* form = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
};

}  // namespace dotnet::forms
