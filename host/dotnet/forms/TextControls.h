// The Windows Forms controls that show or take a line of text: Label over a Qt label, TextBox
// over a line editor (or a plain-text editor once Multiline), CheckBox over a Qt check box.
// Their changes raise TextChanged and CheckedChanged whether the user or a script made them, as
// in Windows Forms.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

class LabelObject : public ControlObject {
public:
    LabelObject();
    QLabel* label() const { return static_cast<QLabel*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    // Label.AutoSize: the label takes the size of its text.
    bool auto_size = false;
    void fit();
};

class TextBoxObject : public ControlObject {
public:
    TextBoxObject();
    QLineEdit* line() const { return line_edit; }
    QPlainTextEdit* lines() const { return text_edit; }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    QWidget* input_widget() const override;

    bool multiline() const { return is_multiline; }
    // Switches the editor, keeping the text.
    void set_multiline(bool on);
    bool read_only() const { return line_edit->isReadOnly(); }
    void set_read_only(bool on);

private:
    QLineEdit* line_edit;
    QPlainTextEdit* text_edit;
    bool is_multiline = false;
};

class CheckBoxObject : public ControlObject {
public:
    CheckBoxObject();
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;
    // The check box clicks itself.
    bool raises_click_on_mouse() const override { return false; }
};

}  // namespace dotnet::forms
