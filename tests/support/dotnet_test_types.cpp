/*
 * Defines Gadget, a native object that the dotnet bridge exposes as the .NET-style class
 * "Kaleidra.Tests.Gadget" so tests can exercise constructors, overloads, properties, indexers,
 * static members, events and exceptions. install_test_types installs the bridge and registers the
 * type description once per process. Every member lambda reaches the native object through the
 * gadget() helper. Gadget::live counts constructed gadgets not yet destroyed, and default_label is
 * shared state between the parameterless constructor and the DefaultLabel static property.
 */
#include "tests/support/dotnet_test_types.h"

using namespace dotnet;

int Gadget::live = 0;

// Constructing and destroying a Gadget is what moves the live count that the static Live property
// reports.
Gadget::Gadget() : Object(type_named(L"Kaleidra.Tests.Gadget")) {
    ++live;
}

Gadget::~Gadget() {
    --live;
}

// Children are visited in order, then tag, but only when it holds a non-null object.
void Gadget::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& c : children) {
        visit(c);
    }
    if (const ObjectRef t = object_of(tag)) {
        visit(t);
    }
}

namespace {

// Resolves the receiver of every member lambda below to its Gadget, naming the expected type.
Gadget& gadget(Object* o) {
    return self_as<Gadget>(o, L"Kaleidra.Tests.Gadget");
}

// Read by the parameterless constructor at construction time, so setting DefaultLabel changes only
// gadgets made afterwards.
std::wstring default_label = L"gadget";

}  // namespace

void install_test_types() {
    // The bridge is installed on every call, while the type itself is defined only the first time.
    install_dotnet_bridge();
    // Initialising a function-local static runs the lambda once per process, even when
    // install_test_types is called by many tests.
    static const bool defined = [] {
        const wchar_t* I = L"System.Int32";
        const wchar_t* G = L"Kaleidra.Tests.Gadget";
        define_type(G, TypeKind::Class)
            .inherits(L"System.ComponentModel.Component")
            .constructor({},
                         [](const std::vector<NetValue>&) -> ObjectRef {
                             // Only this constructor sets label from default_label; the others
                             // leave label as Gadget sets it.
                             auto g = std::make_shared<Gadget>();
                             g->label = default_label;
                             return g;
                         })
            .constructor({I},
                         [](const std::vector<NetValue>& a) -> ObjectRef {
                             auto g = std::make_shared<Gadget>();
                             g->count = int_of(a[0]);
                             return g;
                         })
            .constructor({L"System.String", I},
                         [](const std::vector<NetValue>& a) -> ObjectRef {
                             auto g = std::make_shared<Gadget>();
                             g->label = string_of(a[0]);
                             g->count = int_of(a[1]);
                             return g;
                         })
            .property(
                L"Count", I, [](Object* s) -> NetValue { return gadget(s).count; },
                [](Object* s, const NetValue& v) { gadget(s).count = int_of(v); })
            .property(
                L"Label", L"System.String", [](Object* s) -> NetValue { return gadget(s).label; },
                [](Object* s, const NetValue& v) { gadget(s).label = string_of(v); })
            .property(
                L"Enabled", L"System.Boolean",
                [](Object* s) -> NetValue { return gadget(s).enabled; },
                [](Object* s, const NetValue& v) { gadget(s).enabled = bool_of(v); })
            .property(
                L"Ratio", L"System.Single", [](Object* s) -> NetValue { return gadget(s).ratio; },
                [](Object* s, const NetValue& v) {
                    gadget(s).ratio = static_cast<float>(number_of(v));
                })
            .property(
                L"Dock", L"System.Windows.Forms.DockStyle",
                [](Object* s) {
                    return enum_value(L"System.Windows.Forms.DockStyle", gadget(s).dock);
                },
                [](Object* s, const NetValue& v) { gadget(s).dock = enum_of(v); })
            .property(
                L"Tag", L"System.Object", [](Object* s) { return gadget(s).tag; },
                [](Object* s, const NetValue& v) { gadget(s).tag = v; })
            .property(L"ChildCount", I,
                      [](Object* s) -> NetValue {
                          return static_cast<std::int32_t>(gadget(s).children.size());
                      })
            .method(L"Add", {I}, I,
                    [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                        // Returns the new count: with count 3, Add(4) gives 7, and Add(2, 5) then
                        // adds 10 to give 17.
                        return gadget(s).count += int_of(a[0]);
                    })
            .method(L"Add", {I, I}, I,
                    [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                        return gadget(s).count += int_of(a[0]) * int_of(a[1]);
                    })
            .method(L"Sum", {L"System.Int32[]"}, I,
                    [](Object*, const std::vector<NetValue>& a) -> NetValue {
                        // The receiver is ignored; the argument must be an Int32[] array object,
                        // whose items are summed as ints.
                        int total = 0;
                        for (const NetValue& v :
                             self_as<ArrayObject>(object_of(a[0]).get(), L"System.Int32[]").items) {
                            total += int_of(v);
                        }
                        return total;
                    })
            .method(L"AddChild", {G}, L"System.Void",
                    [](Object* s, const std::vector<NetValue>& a) -> NetValue {
                        gadget(s).children.push_back(object_of(a[0]));
                        // An empty monostate stands for the System.Void result.
                        return std::monostate{};
                    })
            .method(L"Fail", {}, L"System.Void",
                    [](Object*, const std::vector<NetValue>&) -> NetValue {
                        // Lets tests see a thrown NetException carrying this message.
                        throw NetException{L"The gadget refused."};
                    })
            .indexer(L"Item", I, G,
                     [](Object* s, const NetValue& i) -> NetValue {
                         const auto& c = gadget(s).children;
                         const std::int32_t at = int_of(i);
                         // With 2 children, indexes 0 and 1 return a child, while -1 or 2 throw.
                         if (at < 0 || static_cast<std::size_t>(at) >= c.size()) {
                             throw NetException{L"Index was out of range."};
                         }
                         return c[static_cast<std::size_t>(at)];
                     })
            .static_property(
                L"DefaultLabel", L"System.String",
                [](Object*) -> NetValue { return default_label; },
                [](Object*, const NetValue& v) { default_label = string_of(v); })
            .static_property(L"Live", I, [](Object*) -> NetValue { return Gadget::live; })
            .static_method(L"Twice", {I}, I,
                           [](Object*, const std::vector<NetValue>& a) -> NetValue {
                               return 2 * int_of(a[0]);
                           })
            .event(L"Click", L"System.EventArgs")
            .event(L"MouseDown", L"System.Windows.Forms.MouseEventArgs");
        // The value only gives the static something to initialise.
        return true;
    }();
    (void)defined;
}
