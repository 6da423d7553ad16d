/*
 * Ties one parameter block to a dialog built from its descriptor's template. The constructor
 * registers the map with OpenRollouts and builds the dialog through CreateDialogParamW with the
 * static Procedure. It then binds the number fields and spinners and shows every value. Control
 * notifications arrive in Handle, which writes the bound parameter and then forwards the message
 * to the user procedure. Block changes reported by the BlockWatcher come back through Invalidate,
 * which redraws controls through Show. Each write opens its own undo hold, except during a spinner
 * drag, when spinnerHeld_ keeps one hold open from button down to button up.
 */
#include "host/ui/RolloutParamMap.h"

#include <QAbstractButton>
#include <QColor>
#include <algorithm>
#include <cmath>

#include "hold.h"
#include "host/ui/CustomControls.h"
#include "host/ui/DialogWindow.h"
#include "host/ui/OpenRollouts.h"
#include "host/ui/WindowHandles.h"
#include "imtl.h"
#include "winuser.h"

namespace {

// Set while CreateDialogParamW runs, so that WM_INITDIALOG can find its map.
RolloutParamMap* mapBeingBuilt = nullptr;

bool IsIntegerEdit(const ParamDef& def) {
    // Bool parameters count as integer edits, so their spinner values are rounded like ints.
    return def.edit_type == EDITTYPE_INT || def.edit_type == EDITTYPE_POS_INT ||
           def.BaseType() == TYPE_INT || def.BaseType() == TYPE_BOOL;
}

// The spinner's step: the descriptor's scale, or for automatic scale one unit for integers and
// a hundredth otherwise.
double StepOf(const ParamDef& def) {
    // A scale of zero or less means automatic.
    if (def.scale > 0.0f) {
        return def.scale;
    }
    return IsIntegerEdit(def) ? 1.0 : 0.01;
}

QString Shown(const ParamDef& def, double value) {
    // Integers are shown without decimals (2.6 shows as "3"), and floats with three decimals (0.5
    // shows as "0.500").
    return IsIntegerEdit(def) ? QString::number(std::lround(value))
                              : QString::number(value, 'f', 3);
}

// "Oak (Bitmap)": the map's name and its class name; "None" without a map.
QString MapButtonText(Texmap* map) {
    if (map == nullptr) {
        return QStringLiteral("None");
    }
    MSTR className;
    map->GetClassName(className);
    return QString::fromWCharArray(map->GetName().data()) + QStringLiteral(" (") +
           QString::fromWCharArray(className.data()) + QStringLiteral(")");
}

}  // namespace

RolloutParamMap::RolloutParamMap(ParamBlockDesc2* desc, IParamBlock2* block, HINSTANCE module,
                                 HWND parent, TimeValue t, ParamMap2UserDlgProc* userProc)
    : desc_(desc),
      block_(block),
      time_(t),
      userProc_(userProc),
      watcher_(std::make_unique<BlockWatcher>(
          [this](ParamID id) {
              // A negative ID from the watcher means the whole block changed; otherwise only that
              // parameter is redrawn.
              if (id < 0) {
                  Invalidate();
              } else {
                  Invalidate(id);
              }
          },
          [this] { block_ = nullptr; })) {
    // Watching starts before the dialog exists, but both Invalidate overloads return while dialog_
    // is null.
    watcher_->Watch(block);
    OpenRollouts::Add(this);
    // Must be set before CreateDialogParamW, because WM_INITDIALOG arrives before the property
    // below is set. It is cleared right after so that later dialogs do not pick it up.
    mapBeingBuilt = this;
    HWND handle = CreateDialogParamW(module, MAKEINTRESOURCEW(desc->dlg_template), parent,
                                     Procedure, reinterpret_cast<LPARAM>(this));
    mapBeingBuilt = nullptr;
    // If the handle is not a DialogWindow, dialog_ stays null: GetHWnd returns null and nothing is
    // bound or shown.
    dialog_ = qobject_cast<DialogWindow*>(WidgetOf(handle));
    if (dialog_ != nullptr) {
        // The property is how Procedure finds this map for every message after construction.
        dialog_->setProperty("kaleidraParamMap", QVariant::fromValue<void*>(this));
        BindEdits();
        Invalidate();
    }
}

RolloutParamMap::~RolloutParamMap() {
    // Removed before the dialog is deleted, so OpenRollouts no longer routes procedures or redraw
    // requests to this map.
    OpenRollouts::Remove(this);
    // A drag still in progress closes its open hold, so Begin and Accept stay paired.
    if (spinnerHeld_) {
        theHold.Accept();
    }
    delete dialog_;
}

HWND RolloutParamMap::GetHWnd() {
    return dialog_ != nullptr ? dialog_->Handle() : nullptr;
}

void RolloutParamMap::SetTime(TimeValue t) {
    time_ = t;
    Invalidate();
}

void RolloutParamMap::SetParamBlock(IParamBlock2* block) {
    block_ = block;
    watcher_->Watch(block);
    // The user procedure is handed the new block too, so its own reads follow it.
    if (userProc_ != nullptr) {
        userProc_->SetParamBlock(block);
    }
    Invalidate();
}

INT_PTR CALLBACK RolloutParamMap::Procedure(HWND dialog, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
    // During construction mapBeingBuilt wins; after that the map comes from the dialog widget's
    // property.
    RolloutParamMap* map = mapBeingBuilt;
    if (QWidget* widget = WidgetOf(dialog); widget != nullptr && map == nullptr) {
        map = static_cast<RolloutParamMap*>(widget->property("kaleidraParamMap").value<void*>());
    }
    return map != nullptr ? map->Handle(dialog, message, wParam, lParam) : FALSE;
}

INT_PTR RolloutParamMap::Handle(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The parameter is written before the user procedure sees the message, so its DlgProc already
    // reads the new value.
    if (message == WM_COMMAND && block_ != nullptr && dialog_ != nullptr) {
        int which = 0;
        if (const ParamDef* def = BoundTo(LOWORD(wParam), which)) {
            WriteFromControl(*def, which);
        }
    }
    if (userProc_ == nullptr) {
        // Without a user procedure, WM_COMMAND is reported handled and every other message is not.
        return message == WM_COMMAND ? TRUE : FALSE;
    }
    return userProc_->DlgProc(time_, this, dialog, message, wParam, lParam);
}

const ParamDef* RolloutParamMap::BoundTo(int id, int& which) const {
    // Returns the first parameter whose control list holds the ID, with which set to its index
    // there. For spinners, index 0 is the number field and index 1 is the spinner.
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& def = desc_->GetParamDefByIndex(i);
        for (int k = 0; k < def.ctrl_count; ++k) {
            if (def.ctrl_IDs[static_cast<std::size_t>(k)] == id) {
                which = k;
                return &def;
            }
        }
    }
    return nullptr;
}

void RolloutParamMap::WriteEntered(const ParamDef& def, double value) {
    // During a spinner drag the spinner's hold is already open, so the write joins it and the
    // whole drag becomes one undo step.
    const bool ownHold = !spinnerHeld_;
    if (ownHold) {
        theHold.Begin();
    }
    if (IsIntegerEdit(def)) {
        // lround rounds halves away from zero: 2.5 stores 3 and -2.5 stores -3.
        block_->SetValueEntered(def.ID, time_, static_cast<int>(std::lround(value)));
    } else {
        block_->SetValueEntered(def.ID, time_, static_cast<float>(value));
    }
    if (ownHold) {
        theHold.Accept(_M("Parameter Change"));
    }
    // All controls: an auto radio button's click may have unchecked buttons of other
    // parameters in its Windows group.
    Invalidate();
}

void RolloutParamMap::WriteFromControl(const ParamDef& def, int which) {
    QWidget* control = dialog_->Control(def.ctrl_IDs[static_cast<std::size_t>(which)]);
    switch (def.ctrl_type) {
        case TYPE_RADIO:
            // The clicked button's position in ctrl_IDs selects the value it stands for.
            WriteEntered(def, def.RadioValue(which));
            break;
        case TYPE_SPINNER:
            if (auto* spinner = qobject_cast<SpinnerWidget*>(control)) {
                WriteEntered(def, spinner->Value());
            }
            break;
        case TYPE_COLORSWATCH:
            if (auto* swatch = qobject_cast<ColorSwatchWidget*>(control)) {
                const QColor c = swatch->Color();
                // Colours go through SetValue rather than SetValueEntered, each in its own undo
                // step.
                theHold.Begin();
                block_->SetValue(def.ID, time_,
                                 Color(static_cast<float>(c.redF()), static_cast<float>(c.greenF()),
                                       static_cast<float>(c.blueF())));
                theHold.Accept(_M("Parameter Change"));
                Invalidate();
            }
            break;
        default:
            break;
    }
}

// The number field commits when it is left or Enter is pressed; its spinner holds one undo
// step from button down to button up.
void RolloutParamMap::BindEdits() {
    for (int i = 0; i < desc_->Count(); ++i) {
        const ParamDef& def = desc_->GetParamDefByIndex(i);
        // Only spinner parameters with at least one control are bound; ctrl_IDs[0] is the number
        // field and ctrl_IDs[1] the spinner.
        if (def.ctrl_type != TYPE_SPINNER || def.ctrl_count < 1) {
            continue;
        }
        const ParamID id = def.ID;
        if (auto* edit = qobject_cast<CustEditWidget*>(dialog_->Control(def.ctrl_IDs[0]))) {
            // Captures the ID rather than the definition, and looks the definition up again on
            // each edit.
            connect(edit, &QLineEdit::editingFinished, this, [this, id, edit] {
                // Qt finishes an edit again when the field loses focus; only text the user
                // changed since it was last written or shown is a new entry (and undo step).
                if (!edit->isModified()) {
                    return;
                }
                edit->setModified(false);
                const ParamDef& bound = desc_->GetParamDef(id);
                bool ok = false;
                const double typed = edit->text().trimmed().toDouble(&ok);
                if (ok && block_ != nullptr) {
                    WriteEntered(bound, typed);
                } else {
                    // Text that is not a number, or a block already released, puts the current
                    // value back in the field.
                    Show(bound);
                }
            });
        }
        if (def.ctrl_count < 2) {
            continue;
        }
        if (auto* spinner = qobject_cast<SpinnerWidget*>(dialog_->Control(def.ctrl_IDs[1]))) {
            spinner->SetScale(StepOf(def));
            if (def.has_range) {
                const bool integer = IsIntegerEdit(def);
                // Limits come from the int or the float member of the range, following the same
                // integer test the spinner's values use.
                spinner->SetLimits(integer ? static_cast<double>(def.range_low.i)
                                           : static_cast<double>(def.range_low.f),
                                   integer ? static_cast<double>(def.range_high.i)
                                           : static_cast<double>(def.range_high.f));
            }
            connect(spinner, &SpinnerWidget::buttonDown, this, [this] {
                theHold.Begin();
                spinnerHeld_ = true;
            });
            connect(spinner, &SpinnerWidget::buttonUp, this, [this] {
                // Accepts only a hold that buttonDown opened, so an unpaired buttonUp does
                // nothing.
                if (spinnerHeld_) {
                    spinnerHeld_ = false;
                    theHold.Accept(_M("Parameter Change"));
                }
            });
        }
    }
}

void RolloutParamMap::Invalidate() {
    if (dialog_ == nullptr || block_ == nullptr) {
        return;
    }
    for (int i = 0; i < desc_->Count(); ++i) {
        Show(desc_->GetParamDefByIndex(i));
    }
}

void RolloutParamMap::Invalidate(ParamID id, int) {
    // IDs the descriptor does not know are ignored, and the tab index is not used.
    if (dialog_ == nullptr || block_ == nullptr || desc_->IDtoIndex(id) < 0) {
        return;
    }
    Show(desc_->GetParamDef(id));
}

void RolloutParamMap::Show(const ParamDef& def) {
    if (def.ctrl_count == 0) {
        return;
    }
    auto control = [this, &def](int k) {
        return dialog_->Control(def.ctrl_IDs[static_cast<std::size_t>(k)]);
    };
    switch (def.ctrl_type) {
        case TYPE_RADIO: {
            // The radio button whose RadioValue equals the stored value is checked; the others in
            // the parameter are unchecked.
            const int value = block_->GetInt(def.ID, time_);
            for (int k = 0; k < def.ctrl_count; ++k) {
                if (auto* button = qobject_cast<QAbstractButton*>(control(k))) {
                    button->setChecked(def.RadioValue(k) == value);
                }
            }
            break;
        }
        case TYPE_SPINNER: {
            const double value = IsIntegerEdit(def)
                                     ? static_cast<double>(block_->GetInt(def.ID, time_))
                                     : static_cast<double>(block_->GetFloatShown(def.ID, time_));
            if (auto* edit = qobject_cast<CustEditWidget*>(control(0))) {
                // QLineEdit::setText clears the modified flag, so shown text is not taken as a new
                // entry when the field later loses focus.
                edit->setText(Shown(def, value));
            }
            if (def.ctrl_count > 1) {
                if (auto* spinner = qobject_cast<SpinnerWidget*>(control(1))) {
                    spinner->SetValue(value);
                }
            }
            break;
        }
        case TYPE_TEXMAPBUTTON: {
            // The map's name and class, as the material editor labels a map button; "None"
            // for an empty slot. Choosing a map is the map browser's job, which the stand-in
            // host does not have: a click only reaches the map's own procedure.
            if (auto* button = qobject_cast<QAbstractButton*>(control(0))) {
                button->setText(MapButtonText(block_->GetTexmap(def.ID, time_)));
            }
            break;
        }
        case TYPE_COLORSWATCH: {
            if (auto* swatch = qobject_cast<ColorSwatchWidget*>(control(0))) {
                const Color c = block_->GetColor(def.ID, time_);
                // Components are clamped to 0..1, the range QColor::fromRgbF takes, so
                // out-of-range colours show at their nearest limit.
                swatch->SetColor(QColor::fromRgbF(std::clamp(c.r, 0.0f, 1.0f),
                                                  std::clamp(c.g, 0.0f, 1.0f),
                                                  std::clamp(c.b, 0.0f, 1.0f)));
            }
            break;
        }
        default:
            break;
    }
}
