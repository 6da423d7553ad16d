#include "host/app/qt/editor/RolloutPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "host/ui/CustomControls.h"

namespace {

Value* Property(Value* control, const wchar_t* name) {
    HostValue* host = as_host_value(control);
    Value* v = host ? host->get_property(Name::intern(name)) : nullptr;
    return v ? v : &undefined;
}

QString Text(Value* v) {
    if (is_string(v)) {
        return QString::fromStdWString(v->to_string());
    }
    StringStream s;
    v->sprint(&s);
    return QString::fromStdWString(s.text());
}

QStringList Items(Value* v) {
    QStringList list;
    if (is_array(v)) {
        for (Value* item : static_cast<Array*>(v)->data) {
            list << Text(item);
        }
    }
    return list;
}

double Number(Value* v, double fallback = 0.0) {
    if (is_integer(v) || is_float(v)) {
        return v->to_float();
    }
    return fallback;
}

// A list with its caption above it, as the host draws a captioned list.
QWidget* WithCaptionAbove(QWidget* list, const QString& caption, const QString& name) {
    list->setObjectName(name);
    if (caption.isEmpty()) {
        return list;
    }
    auto* box = new QWidget(list->parentWidget());
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new QLabel(caption, box));
    list->setParent(box);
    column->addWidget(list, 1);
    return box;
}

// The widget itself when it is a T, else the T inside it.
template <typename T>
T* Find(QWidget* w) {
    auto* self = qobject_cast<T*>(w);
    return self ? self : w->findChild<T*>();
}

}  // namespace

void RunRolloutHandler(const std::function<void()>& run) {
    ScopedMaxScriptEvaluationContext context;
    try {
        ScopedSaveCurrentFrames saved;
        run();
    } catch (MAXScriptException& e) {
        ProcessMAXScriptException(e, L"MAXScript Rollout Handler Exception", false, true, true);
    }
    context.ExitContext();
}

RolloutPanel::RolloutPanel(Value* rollout, QWidget* parent) : QWidget(parent), rollout_(rollout) {
    Build();
    Refresh(nullptr);
}

void RolloutPanel::Build() {
    for (const RolloutControlView& view : rollout_control_views(rollout_)) {
        entries_.push_back(Make(view));
    }
    for (Entry& e : entries_) {
        if (e.widget != nullptr) {
            if (e.type == QLatin1String("group")) {
                e.widget->lower();  // behind the controls it frames
            }
        }
        Apply(e);
    }
}

RolloutPanel::Entry RolloutPanel::Make(const RolloutControlView& view) {
    Entry e{view.control,
            QString::fromStdWString(view.type),
            QString::fromStdWString(view.name),
            nullptr,
            nullptr,
            nullptr,
            QRect(view.x, view.y, view.width, view.height)};
    const QString caption = QString::fromStdWString(view.caption);
    const QString& type = e.type;
    QWidget* w = nullptr;
    if (type == QLatin1String("button") || type == QLatin1String("pickbutton") ||
        type == QLatin1String("mapbutton") || type == QLatin1String("materialbutton")) {
        auto* button = new CustButtonWidget(caption, this);
        connect(button, &QPushButton::clicked, this, [this, e] { Fire(e, L"pressed", {}); });
        w = button;
    } else if (type == QLatin1String("checkbutton")) {
        auto* button = new CustButtonWidget(caption, this);
        button->setCheckable(true);
        connect(button, &QPushButton::clicked, this, [this, e](bool on) {
            Input(e, L"checked", bool_result(on), L"changed", {bool_result(on)});
        });
        w = button;
    } else if (type == QLatin1String("checkbox")) {
        auto* box = new QCheckBox(caption, this);
        connect(box, &QCheckBox::clicked, this, [this, e](bool on) {
            Input(e, L"checked", bool_result(on), L"changed", {bool_result(on)});
        });
        w = box;
    } else if (type == QLatin1String("spinner")) {
        w = new QWidget(this);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(2);
        e.caption = new QLabel(caption, w);
        auto* field = new CustEditWidget(w);
        auto* arrows = new SpinnerWidget(w);
        arrows->setFixedWidth(10);
        row->addWidget(e.caption);
        row->addWidget(field, 1);
        row->addWidget(arrows);
        const bool integer = Property(e.control, L"type") == Name::intern(L"integer");
        auto number = [integer](double x) -> Value* {
            return integer ? Integer::intern(static_cast<int>(x))
                           : Float::intern(static_cast<float>(x));
        };
        connect(arrows, &SpinnerWidget::valueChanged, this,
                [this, e, number](double value, bool dragging) {
                    Input(e, L"value", number(value), L"changed",
                          {number(value), bool_result(dragging)});
                });
        connect(field, &QLineEdit::returnPressed, this, [this, e, field, number] {
            bool isNumber = false;
            const double value = field->text().toDouble(&isNumber);
            if (isNumber) {
                Input(e, L"value", number(value), L"changed", {number(value), &false_value});
                Fire(e, L"entered", {&false_value, &false_value});
            }
        });
    } else if (type == QLatin1String("edittext")) {
        w = new QWidget(this);
        const bool onTop = Property(e.control, L"labelOnTop") == &true_value;
        QBoxLayout* box = onTop ? static_cast<QBoxLayout*>(new QVBoxLayout(w))
                                : static_cast<QBoxLayout*>(new QHBoxLayout(w));
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(2);
        e.caption = new QLabel(caption, w);
        e.caption->setVisible(!caption.isEmpty());
        auto* field = new CustEditWidget(w);
        box->addWidget(e.caption);
        box->addWidget(field, 1);
        connect(field, &QLineEdit::textEdited, this, [this, e](const QString& text) {
            Value* v = new String(text.toStdWString());
            Input(e, L"text", v, L"changed", {v});
        });
        connect(field, &QLineEdit::returnPressed, this, [this, e, field] {
            Fire(e, L"entered", {new String(field->text().toStdWString())});
        });
    } else if (type == QLatin1String("listbox") || type == QLatin1String("multilistbox")) {
        auto* list = new QListWidget(this);
        const bool multiple = type == QLatin1String("multilistbox");
        connect(list, &QListWidget::currentRowChanged, this, [this, e, multiple](int row) {
            if (fromScript_ || row < 0) {
                return;
            }
            // A multi-selection list's selection (a BitArray) is not taken from the widget yet:
            // its handler hears the row.
            if (multiple) {
                Fire(e, L"selected", {Integer::intern(row + 1)});
            } else {
                Input(e, L"selection", Integer::intern(row + 1), L"selected",
                      {Integer::intern(row + 1)});
            }
        });
        connect(list, &QListWidget::itemDoubleClicked, this, [this, e, list](QListWidgetItem* it) {
            Fire(e, L"doubleClicked", {Integer::intern(list->row(it) + 1)});
        });
        w = WithCaptionAbove(list, caption, e.name);
    } else if (type == QLatin1String("dropdownlist") || type == QLatin1String("combobox")) {
        auto* combo = new QComboBox(this);
        connect(combo, &QComboBox::activated, this, [this, e](int index) {
            Input(e, L"selection", Integer::intern(index + 1), L"selected",
                  {Integer::intern(index + 1)});
        });
        w = WithCaptionAbove(combo, caption, e.name);
    } else if (type == QLatin1String("radiobuttons")) {
        w = new QWidget(this);
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        auto* group = new QButtonGroup(w);
        int id = 1;
        for (const QString& label : Items(Property(e.control, L"labels"))) {
            auto* radio = new QRadioButton(label, w);
            group->addButton(radio, id++);
            row->addWidget(radio);
        }
        connect(group, &QButtonGroup::idClicked, this, [this, e](int state) {
            Input(e, L"state", Integer::intern(state), L"changed", {Integer::intern(state)});
        });
    } else if (type == QLatin1String("progressbar")) {
        auto* bar = new QProgressBar(this);
        bar->setRange(0, 100);
        bar->setTextVisible(false);
        w = bar;
    } else if (type == QLatin1String("slider")) {
        auto* slider = new QSlider(Qt::Horizontal, this);
        connect(slider, &QSlider::sliderMoved, this, [this, e](int value) {
            Input(e, L"value", Integer::intern(value), L"changed", {Integer::intern(value)});
        });
        w = slider;
    } else if (type == QLatin1String("label") || type == QLatin1String("hyperlink")) {
        w = new QLabel(caption, this);
    } else if (type == QLatin1String("group") || type == QLatin1String("groupbox")) {
        w = new QGroupBox(caption, this);
    } else if (type == QLatin1String("timer")) {
        e.timer = new QTimer(this);
        connect(e.timer, &QTimer::timeout, this, [this, e] { Fire(e, L"tick", {}); });
    } else {
        // Pictures, colour swatches, sub-rollouts and .NET controls: a framed place for now.
        auto* frame = new QLabel(caption, this);
        frame->setFrameShape(QFrame::StyledPanel);
        w = frame;
    }
    if (w != nullptr) {
        w->setObjectName(e.name);
        w->setGeometry(e.box);
    }
    e.widget = w;
    return e;
}

// The host's font is narrower than most: a text its place is too narrow for at this one
// widens its widget (a label about its middle) rather than being cut off.
void RolloutPanel::FitText(const Entry& e) {
    QWidget* w = e.widget;
    if (!qobject_cast<QLabel*>(w) && !qobject_cast<QCheckBox*>(w) &&
        e.type != QLatin1String("radiobuttons")) {
        return;
    }
    const int extra = std::max(0, w->sizeHint().width() - e.box.width());
    const int x = qobject_cast<QLabel*>(w) ? std::max(0, e.box.x() - extra / 2) : e.box.x();
    w->setGeometry(x, e.box.y(), e.box.width() + extra, e.box.height());
}

void RolloutPanel::Apply(Entry& e) {
    if (e.control == nullptr) {
        return;
    }
    fromScript_ = true;
    const QString& type = e.type;
    if (e.timer != nullptr) {
        e.timer->setInterval(static_cast<int>(Number(Property(e.control, L"interval"), 1000)));
        if (Property(e.control, L"active") == &true_value) {
            e.timer->start();
        } else {
            e.timer->stop();
        }
    }
    if (QWidget* w = e.widget) {
        w->setEnabled(Property(e.control, L"enabled") != &false_value);
        w->setVisible(Property(e.control, L"visible") != &false_value);
        w->setToolTip(Text(Property(e.control, L"tooltip")));
        const QString caption = Text(Property(e.control, L"caption"));
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            button->setText(caption);
            if (type == QLatin1String("checkbutton") || type == QLatin1String("checkbox")) {
                button->setChecked(Property(e.control, L"checked") == &true_value);
            }
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            label->setText(type == QLatin1String("hyperlink")
                               ? QStringLiteral("<a href=\"%1\">%2</a>")
                                     .arg(Text(Property(e.control, L"address")), caption)
                               : caption);
        } else if (auto* list = Find<QListWidget>(w)) {
            list->clear();
            list->addItems(Items(Property(e.control, L"items")));
            list->setCurrentRow(static_cast<int>(Number(Property(e.control, L"selection"))) - 1);
        } else if (auto* combo = Find<QComboBox>(w)) {
            combo->clear();
            combo->addItems(Items(Property(e.control, L"items")));
            combo->setCurrentIndex(static_cast<int>(Number(Property(e.control, L"selection"))) - 1);
        } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
            bar->setValue(static_cast<int>(Number(Property(e.control, L"value"))));
        } else if (auto* slider = qobject_cast<QSlider*>(w)) {
            slider->setValue(static_cast<int>(Number(Property(e.control, L"value"))));
        } else if (type == QLatin1String("spinner")) {
            const double value = Number(Property(e.control, L"value"));
            w->findChild<CustEditWidget*>()->setText(QString::number(value));
            w->findChild<SpinnerWidget*>()->SetValue(value);
            w->findChild<SpinnerWidget*>()->SetScale(Number(Property(e.control, L"scale"), 1));
            e.caption->setText(caption);
        } else if (type == QLatin1String("edittext")) {
            auto* field = w->findChild<CustEditWidget*>();
            const QString text = Text(Property(e.control, L"text"));
            if (field->text() != text) {
                field->setText(text);
            }
            e.caption->setText(caption);
        } else if (type == QLatin1String("radiobuttons")) {
            const int state = static_cast<int>(Number(Property(e.control, L"state")));
            if (auto* group = w->findChild<QButtonGroup*>(); group && group->button(state)) {
                group->button(state)->setChecked(true);
            }
        }
    }
    if (e.widget != nullptr) {
        FitText(e);
    }
    fromScript_ = false;
}

void RolloutPanel::Refresh(Value* control) {
    if (control == nullptr) {
        const RolloutDialogRect rect = rollout_dialog_rect(rollout_);
        setFixedSize(rect.width, rect.height);
        return;
    }
    for (Entry& e : entries_) {
        if (e.control == control) {
            Apply(e);
        }
    }
}

void RolloutPanel::Input(const Entry& e, const wchar_t* property, Value* value,
                         const wchar_t* event, std::vector<Value*> args) {
    if (fromScript_) {
        return;
    }
    RunRolloutHandler([&] {
        as_host_value(e.control)->set_property(Name::intern(property), value);
        fire_rollout_event(rollout_, e.name.toStdWString().c_str(), event, std::move(args));
    });
}

void RolloutPanel::Fire(const Entry& e, const wchar_t* event, std::vector<Value*> args) {
    if (fromScript_) {
        return;
    }
    RunRolloutHandler([&] {
        fire_rollout_event(rollout_, e.name.toStdWString().c_str(), event, std::move(args));
    });
}
