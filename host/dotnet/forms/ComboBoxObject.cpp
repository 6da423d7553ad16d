#include "host/dotnet/forms/ComboBoxObject.h"

#include <QLineEdit>
#include <sstream>

#include "host/dotnet/forms/ControlInput.h"

namespace dotnet::forms {

std::wstring item_text(const NetValue& v) {
    if (const auto* s = std::get_if<std::wstring>(&v)) {
        return *s;
    }
    if (const auto* b = std::get_if<bool>(&v)) {
        return *b ? L"True" : L"False";
    }
    if (const auto* e = std::get_if<EnumValue>(&v)) {
        return e->type->enum_text(e->value);
    }
    if (const ObjectRef o = object_of(v)) {
        return o->to_string();
    }
    if (is_null(v)) {
        return L"";
    }
    std::wostringstream out;
    out << number_of(v);
    return out.str();
}

ComboBoxObject::ComboBoxObject()
    : ControlObject(type_named(L"System.Windows.Forms.ComboBox"), new QComboBox) {
    widget()->resize(121, 21);
    box()->setEditable(true);
    box()->setInsertPolicy(QComboBox::NoInsert);
    QObject::connect(box(), &QComboBox::currentIndexChanged, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"SelectedIndexChanged", make_event_args());
        }
    });
    QObject::connect(box(), &QComboBox::currentTextChanged, qt_guard(), [this] {
        if (!is_disposed()) {
            raise_event(*this, L"TextChanged", make_event_args());
        }
    });
    watch_control_input(*this);
}

std::wstring ComboBoxObject::text() const {
    return box()->currentText().toStdWString();
}

void ComboBoxObject::set_text(const std::wstring& t) {
    const QString text = QString::fromStdWString(t);
    // Text that names an item selects it, as in Windows Forms; other text is typed into an
    // editable box and leaves a list box as it is.
    const int found = box()->findText(text, Qt::MatchFixedString);
    if (found >= 0) {
        box()->setCurrentIndex(found);
    } else if (box()->isEditable()) {
        box()->setCurrentIndex(-1);
        box()->setEditText(text);
    }
}

void ComboBoxObject::check_index(std::int32_t index, bool may_be_end) const {
    const auto n = static_cast<std::int32_t>(values.size());
    if (index < 0 || index > n || (index == n && !may_be_end)) {
        throw NetException{L"InvalidArgument=Value of '" + std::to_wstring(index) +
                           L"' is not valid for 'index'."};
    }
}

std::int32_t ComboBoxObject::add(const NetValue& item) {
    insert(static_cast<std::int32_t>(values.size()), item);
    return static_cast<std::int32_t>(values.size() - 1);
}

void ComboBoxObject::insert(std::int32_t index, const NetValue& item) {
    check_index(index, true);
    values.insert(values.begin() + index, item);
    // Qt selects the first item put into an empty box; Windows Forms selects nothing until
    // the user or the script does.
    const int before = box()->currentIndex();
    const QSignalBlocker quiet(box());
    box()->insertItem(index, QString::fromStdWString(item_text(item)));
    if (before == -1) {
        box()->setCurrentIndex(-1);
    }
}

void ComboBoxObject::remove_at(std::int32_t index) {
    check_index(index, false);
    values.erase(values.begin() + index);
    box()->removeItem(index);
}

void ComboBoxObject::clear() {
    values.clear();
    box()->clear();
}

const NetValue& ComboBoxObject::item(std::int32_t index) const {
    check_index(index, false);
    return values[static_cast<std::size_t>(index)];
}

std::int32_t ComboBoxObject::index_of(const NetValue& item) const {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i] == item) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

void ComboBoxObject::set_selected_index(std::int32_t index) {
    if (index != -1) {
        check_index(index, false);
    }
    box()->setCurrentIndex(index);
    if (index == -1 && box()->isEditable()) {
        box()->setEditText(QString());
    }
}

void ComboBoxObject::set_style(std::int64_t style) {
    drop_down_style = style;
    box()->setEditable(style != kDropDownList);
    if (box()->isEditable()) {
        box()->setInsertPolicy(QComboBox::NoInsert);
    }
}

void ComboBoxObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    ControlObject::each_child(visit);
    for (const NetValue& v : values) {
        if (const ObjectRef o = object_of(v)) {
            visit(o);
        }
    }
}

}  // namespace dotnet::forms
