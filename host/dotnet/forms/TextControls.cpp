#include "host/dotnet/forms/TextControls.h"

#include <QVBoxLayout>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

namespace {

QString qt_text(const std::wstring& t) {
    return QString::fromStdWString(t);
}

}  // namespace

LabelObject::LabelObject() : ControlObject(type_named(L"System.Windows.Forms.Label"), new QLabel) {
    widget()->resize(100, 23);
    label()->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    watch_control_input(*this);
}

std::wstring LabelObject::text() const {
    return label()->text().toStdWString();
}

void LabelObject::set_text(const std::wstring& t) {
    label()->setText(qt_text(t));
    raise_event(*this, L"TextChanged", make_event_args());
    fit();
}

void LabelObject::fit() {
    if (auto_size) {
        label()->adjustSize();
    }
}

TextBoxObject::TextBoxObject()
    : ControlObject(type_named(L"System.Windows.Forms.TextBox"), new QWidget),
      line_edit(new QLineEdit(widget())),
      text_edit(new QPlainTextEdit(widget())) {
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(line_edit);
    layout->addWidget(text_edit);
    text_edit->hide();
    widget()->setFocusProxy(line_edit);
    widget()->resize(100, 20);
    // Each editor reports only while it is the one shown; setting the text by script reports
    // too, as TextBox.Text does.
    QObject::connect(line_edit, &QLineEdit::textChanged, qt_guard(), [this] {
        if (!is_multiline && !is_disposed()) {
            raise_event(*this, L"TextChanged", make_event_args());
        }
    });
    QObject::connect(text_edit, &QPlainTextEdit::textChanged, qt_guard(), [this] {
        if (is_multiline && !is_disposed()) {
            raise_event(*this, L"TextChanged", make_event_args());
        }
    });
    watch_control_input(*this);
}

QWidget* TextBoxObject::input_widget() const {
    return is_multiline ? static_cast<QWidget*>(text_edit) : line_edit;
}

std::wstring TextBoxObject::text() const {
    return (is_multiline ? text_edit->toPlainText() : line_edit->text()).toStdWString();
}

void TextBoxObject::set_text(const std::wstring& t) {
    if (is_multiline) {
        text_edit->setPlainText(qt_text(t));
    } else {
        line_edit->setText(qt_text(t));
    }
}

void TextBoxObject::set_multiline(bool on) {
    if (on == is_multiline) {
        return;
    }
    const std::wstring kept = text();
    // The text moves to the other editor without a TextChanged: it stays the same.
    is_multiline = on;
    {
        const QSignalBlocker quiet_line(line_edit);
        const QSignalBlocker quiet_lines(text_edit);
        if (on) {
            text_edit->setPlainText(qt_text(kept));
        } else {
            line_edit->setText(qt_text(kept));
        }
    }
    line_edit->setVisible(!on);
    text_edit->setVisible(on);
    widget()->setFocusProxy(input_widget());
}

void TextBoxObject::set_read_only(bool on) {
    line_edit->setReadOnly(on);
    text_edit->setReadOnly(on);
}

CheckBoxObject::CheckBoxObject()
    : ControlObject(type_named(L"System.Windows.Forms.CheckBox"), new QCheckBox) {
    widget()->resize(104, 24);
    QObject::connect(box(), &QCheckBox::toggled, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"CheckedChanged", make_event_args());
        }
    });
    QObject::connect(box(), &QCheckBox::clicked, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"Click", make_event_args());
        }
    });
    watch_control_input(*this);
}

std::wstring CheckBoxObject::text() const {
    return box()->text().toStdWString();
}

void CheckBoxObject::set_text(const std::wstring& t) {
    box()->setText(qt_text(t));
}

}  // namespace dotnet::forms
