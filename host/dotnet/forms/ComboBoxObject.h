// System.Windows.Forms.ComboBox over a Qt combo box: items are any .NET values, shown by their
// text; DropDownStyle DropDown (the default) lets the user type, DropDownList only choose.
// SelectedIndexChanged is raised whenever the selection changes, by the user or a script.
#pragma once

#include <QComboBox>

#include "host/dotnet/forms/ControlObject.h"

namespace dotnet::forms {

// ComboBoxStyle values.
constexpr std::int64_t kSimple = 0;
constexpr std::int64_t kDropDown = 1;
constexpr std::int64_t kDropDownList = 2;

class ComboBoxObject : public ControlObject {
public:
    ComboBoxObject();
    QComboBox* box() const { return static_cast<QComboBox*>(widget()); }
    std::wstring text() const override;
    void set_text(const std::wstring& t) override;

    const std::vector<NetValue>& items() const { return values; }
    std::int32_t add(const NetValue& item);
    void insert(std::int32_t index, const NetValue& item);
    void remove_at(std::int32_t index);
    void clear();
    const NetValue& item(std::int32_t index) const;
    std::int32_t index_of(const NetValue& item) const;

    std::int32_t selected_index() const { return box()->currentIndex(); }
    // -1 clears the selection; anything else out of range is .NET's exception.
    void set_selected_index(std::int32_t index);

    std::int64_t style() const { return drop_down_style; }
    void set_style(std::int64_t style);

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;

private:
    void check_index(std::int32_t index, bool may_be_end) const;
    std::vector<NetValue> values;
    std::int64_t drop_down_style = kDropDown;
};

// The text a list shows for an item: a string as it is, a number in .NET's invariant form, an
// object by its ToString.
std::wstring item_text(const NetValue& v);

}  // namespace dotnet::forms
