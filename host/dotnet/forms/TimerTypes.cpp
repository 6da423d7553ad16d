// The two timers scripts use: System.Windows.Forms.Timer (Interval in whole milliseconds, Tick)
// and System.Timers.Timer (Interval as a Double, AutoReset, Elapsed). Both run on Qt's timers
// of the user-interface thread, so their handlers run between the host's events as the script
// interpreter needs; for System.Timers.Timer that is what .NET does with a SynchronizingObject
// set to the host's window. An enabled timer can raise its event at any time, so with #dotNet
// lifetime it stays alive while it runs, as .NET keeps a running timer.
#include <algorithm>
#include <limits>

#include <QTimer>

#include "host/dotnet/forms/FormsTypes.h"

namespace dotnet::forms {

namespace {

const wchar_t* kFormsTimer = L"System.Windows.Forms.Timer";
const wchar_t* kTimersTimer = L"System.Timers.Timer";
const wchar_t* V = L"System.Void";
const wchar_t* B = L"System.Boolean";
using Args = const std::vector<NetValue>&;

class TimerObject : public Object {
public:
    // `event` is the event raised at each interval; a new timer of either kind waits 100 ms.
    TimerObject(const wchar_t* type_name, const wchar_t* event)
        : Object(type_named(type_name)), event_name(event), forms_timer(type_name == kFormsTimer) {
        timer.setInterval(100);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &timer, [this] { fire(); });
    }
    ~TimerObject() override { timer.stop(); }
    bool can_raise_events() const override {
        return timer.isActive() || Object::can_raise_events();
    }
    void dispose() override {
        timer.stop();
        Object::dispose();
    }

    QTimer timer;
    bool auto_reset = true;

private:
    const wchar_t* event_name;
    bool forms_timer;

    void fire() {
        if (!auto_reset) {
            timer.stop();
        }
        // The handlers may drop the last reference to this timer.
        const ObjectRef keep = shared_from_this();
        const ObjectRef args =
            forms_timer
                ? make_event_args()
                : make_record(
                      L"System.Timers.ElapsedEventArgs",
                      {type_named(L"System.DateTime").find_property(L"Now", true)->get(nullptr)});
        raise_event(*this, event_name, args);
    }
};

TimerObject& timer_of(Object* o) {
    return self_as<TimerObject>(o, L"System.Timers.Timer");
}

// Each timer's refusal of an interval that is not above zero.
NetException bad_interval(bool forms_timer, const std::wstring& value) {
    if (forms_timer) {
        return NetException{L"Interval value '" + value +
                            L"' is not a valid value for Interval. Interval must be greater "
                            L"than 0."};
    }
    return NetException{L"Invalid value '" + value + L"' for parameter 'interval'."};
}

// The members both timers share.
TypeBuilder& common_members(TypeBuilder& b) {
    return b
        .property(
            L"Enabled", B, [](Object* s) -> NetValue { return timer_of(s).timer.isActive(); },
            [](Object* s, const NetValue& v) {
                QTimer& t = timer_of(s).timer;
                bool_of(v) ? t.start() : t.stop();
            })
        .method(L"Start", {}, V,
                [](Object* s, Args) -> NetValue {
                    timer_of(s).timer.start();
                    return none();
                })
        .method(L"Stop", {}, V,
                [](Object* s, Args) -> NetValue {
                    timer_of(s).timer.stop();
                    return none();
                })
        .method(L"Dispose", {}, V, [](Object* s, Args) -> NetValue {
            s->dispose();
            return none();
        });
}

// Whole milliseconds Qt's timers can wait.
int milliseconds(bool forms_timer, double interval, const std::wstring& as_written) {
    if (!(interval > 0) || interval > std::numeric_limits<std::int32_t>::max()) {
        throw bad_interval(forms_timer, as_written);
    }
    return std::max(1, static_cast<int>(interval));
}

}  // namespace

void define_timer_types() {
    TypeBuilder forms = define_type(kFormsTimer, TypeKind::Class);
    forms.inherits(L"System.ComponentModel.Component")
        .constructor(
            {},
            [](Args) -> ObjectRef { return std::make_shared<TimerObject>(kFormsTimer, L"Tick"); })
        .property(
            L"Interval", L"System.Int32",
            [](Object* s) -> NetValue { return timer_of(s).timer.interval(); },
            [](Object* s, const NetValue& v) {
                const std::int32_t ms = int_of(v);
                timer_of(s).timer.setInterval(milliseconds(true, ms, std::to_wstring(ms)));
            })
        .event(L"Tick", L"System.EventArgs");
    common_members(forms);

    define_type(L"System.Timers.ElapsedEventArgs", TypeKind::Class)
        .inherits(L"System.EventArgs")
        .property(L"SignalTime", L"System.DateTime", [](Object* s) {
            return self_as<RecordObject>(s, L"System.Timers.ElapsedEventArgs").fields[0];
        });
    TypeBuilder timers = define_type(kTimersTimer, TypeKind::Class);
    timers.inherits(L"System.ComponentModel.Component")
        .constructor({},
                     [](Args) -> ObjectRef {
                         return std::make_shared<TimerObject>(kTimersTimer, L"Elapsed");
                     })
        .constructor({L"System.Double"},
                     [](Args a) -> ObjectRef {
                         auto t = std::make_shared<TimerObject>(kTimersTimer, L"Elapsed");
                         t->timer.setInterval(milliseconds(false, number_of(a[0]), text_of(a[0])));
                         return t;
                     })
        .property(
            L"Interval", L"System.Double",
            [](Object* s) -> NetValue { return static_cast<double>(timer_of(s).timer.interval()); },
            [](Object* s, const NetValue& v) {
                timer_of(s).timer.setInterval(milliseconds(false, number_of(v), text_of(v)));
            })
        .property(
            L"AutoReset", B, [](Object* s) -> NetValue { return timer_of(s).auto_reset; },
            [](Object* s, const NetValue& v) { timer_of(s).auto_reset = bool_of(v); })
        .event(L"Elapsed", L"System.Timers.ElapsedEventArgs");
    common_members(timers);
}

}  // namespace dotnet::forms
