// System.Xml: XmlDocument (CreateElement, CreateTextNode, CreateComment, DocumentElement,
// Load, LoadXml, Save), the members of XmlNode every node has (Name, ChildNodes, AppendChild,
// RemoveChild, ParentNode, FirstChild, InnerText, InnerXml, OuterXml, SelectNodes,
// SelectSingleNode) and XmlElement's attributes. Not supported: namespaces, the DOCTYPE's
// declarations (kept as text, never applied).
#include <cerrno>
#include <filesystem>

#include "host/dotnet/FileErrors.h"
#include "host/dotnet/StringLimit.h"
#include "host/dotnet/SystemTypes.h"
#include "host/dotnet/XmlNodes.h"
#include "host/text/Utf8.h"

namespace dotnet {

namespace {

const wchar_t* kNode = L"System.Xml.XmlNode";
const wchar_t* kElement = L"System.Xml.XmlElement";
const wchar_t* kDocument = L"System.Xml.XmlDocument";
const wchar_t* kNodeList = L"System.Xml.XmlNodeList";
using Args = const std::vector<NetValue>&;

XmlNodeObject& node(Object* o) {
    return self_as<XmlNodeObject>(o, kNode);
}

XmlNodeObject& element(Object* o) {
    XmlNodeObject& n = node(o);
    if (n.kind != XmlKind::Element) {
        throw NetException{L"Unable to cast object to type 'System.Xml.XmlElement'."};
    }
    return n;
}

// ChildNodes: the children as they are when read.
class NodeListObject : public Object {
public:
    explicit NodeListObject(std::vector<ObjectRef> nodes) : Object(type_named(kNodeList)) {
        for (ObjectRef& n : nodes) {
            items.emplace_back(std::move(n));
        }
    }
    std::vector<NetValue> items;
    const std::vector<NetValue>* elements() const override { return &items; }
    void each_child(const std::function<void(const ObjectRef&)>& visit) const override {
        for (const NetValue& v : items) {
            visit(object_of(v));
        }
    }
};

NetValue attribute_of(const XmlNodeObject& e, const std::wstring& key) {
    for (const auto& [k, v] : e.attributes) {
        if (k == key) {
            return v;
        }
    }
    return std::wstring();  // .NET gives "" for an attribute that is not there
}

// Replaces the document's children with those parsed from `text`, or leaves them on an error.
void load_text(XmlNodeObject& doc, const std::wstring& text) {
    const auto parsed = make_xml_node(XmlKind::Document, L"#document");
    parse_xml(*parsed, text);
    for (const ObjectRef& c : doc.children) {
        static_cast<XmlNodeObject&>(*c).parent.reset();
    }
    doc.children.clear();
    while (!parsed->children.empty()) {
        doc.append(parsed->children.front());
    }
}

// Load: the file's bytes as File.ReadAllBytes reads them (a byte-order mark dropped).
std::string file_bytes(const std::wstring& path) {
    return read_text_file_bytes(NetValue{path});
}

// Save: the document indented by two spaces, UTF-8, written whole or not at all; only a
// regular file or a new one.
void save_to(const XmlNodeObject& doc, const std::wstring& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status st = fs::status(native(path), ec);
    if (fs::exists(st) && !fs::is_regular_file(st)) {
        throw file_exception(EACCES, path);
    }
    write_file_bytes(path, ToUtf8(doc.indented_xml()));
}

void define_node() {
    const wchar_t* S = L"System.String";
    define_type(kNodeList, TypeKind::Class)
        .property(L"Count", L"System.Int32",
                  [](Object* s) -> NetValue {
                      return static_cast<std::int32_t>(
                          self_as<NodeListObject>(s, kNodeList).items.size());
                  })
        .indexer(L"Item", L"System.Int32", kNode, [](Object* s, const NetValue& i) -> NetValue {
            const auto& items = self_as<NodeListObject>(s, kNodeList).items;
            const std::int32_t at = int_of(i);
            // XmlNodeList.Item gives null past the end.
            return at < 0 || static_cast<std::size_t>(at) >= items.size()
                       ? NetValue{}
                       : items[static_cast<std::size_t>(at)];
        });
    define_type(kNode, TypeKind::Class)
        .property(L"Name", S, [](Object* s) -> NetValue { return node(s).name; })
        .property(L"LocalName", S, [](Object* s) -> NetValue { return node(s).name; })
        .property(
            L"Value", S,
            [](Object* s) -> NetValue {
                const XmlNodeObject& n = node(s);
                return n.kind == XmlKind::Element || n.kind == XmlKind::Document
                           ? NetValue{}
                           : NetValue{n.value};
            },
            [](Object* s, const NetValue& v) { node(s).value = string_of(v); })
        .property(
            L"InnerText", S, [](Object* s) -> NetValue { return node(s).inner_text(); },
            [](Object* s, const NetValue& v) { node(s).set_inner_text(string_of(v)); })
        .property(L"InnerXml", S, [](Object* s) -> NetValue { return node(s).inner_xml(); })
        .property(L"OuterXml", S, [](Object* s) -> NetValue { return node(s).outer_xml(); })
        .property(L"ChildNodes", kNodeList,
                  [](Object* s) -> NetValue {
                      return std::make_shared<NodeListObject>(node(s).children);
                  })
        .property(L"HasChildNodes", L"System.Boolean",
                  [](Object* s) -> NetValue { return !node(s).children.empty(); })
        .property(L"FirstChild", kNode,
                  [](Object* s) -> NetValue {
                      const auto& c = node(s).children;
                      return c.empty() ? NetValue{} : NetValue{c.front()};
                  })
        .property(L"LastChild", kNode,
                  [](Object* s) -> NetValue {
                      const auto& c = node(s).children;
                      return c.empty() ? NetValue{} : NetValue{c.back()};
                  })
        .property(L"ParentNode", kNode,
                  [](Object* s) -> NetValue {
                      XmlNodeObject* p = node(s).parent_node();
                      return p ? NetValue{p->shared_from_this()} : NetValue{};
                  })
        .method(L"AppendChild", {kNode}, kNode,
                [](Object* s, Args a) -> NetValue {
                    node(s).append(object_of(a[0]));
                    return a[0];
                })
        .method(L"RemoveChild", {kNode}, kNode,
                [](Object* s, Args a) -> NetValue {
                    node(s).remove(object_of(a[0]).get());
                    return a[0];
                })
        .method(
            L"SelectNodes", {S}, kNodeList,
            [](Object* s, Args a) -> NetValue {
                return std::make_shared<NodeListObject>(select_xml_nodes(node(s), string_of(a[0])));
            })
        .method(L"SelectSingleNode", {S}, kNode,
                [](Object* s, Args a) -> NetValue {
                    const std::vector<ObjectRef> found = select_xml_nodes(node(s), string_of(a[0]));
                    return found.empty() ? NetValue{} : NetValue{found.front()};
                })
        .method(L"RemoveAll", {}, L"System.Void", [](Object* s, Args) -> NetValue {
            XmlNodeObject& n = node(s);
            for (const ObjectRef& c : n.children) {
                static_cast<XmlNodeObject&>(*c).parent.reset();
            }
            n.children.clear();
            n.attributes.clear();
            return std::monostate{};
        });
    for (const wchar_t* t :
         {L"System.Xml.XmlText", L"System.Xml.XmlCDataSection", L"System.Xml.XmlComment",
          L"System.Xml.XmlDeclaration", L"System.Xml.XmlProcessingInstruction",
          L"System.Xml.XmlDocumentType", L"System.Xml.XmlAttribute"}) {
        define_type(t, TypeKind::Class).inherits(kNode);
    }
}

void define_element() {
    const wchar_t* S = L"System.String";
    define_type(kElement, TypeKind::Class)
        .inherits(kNode)
        .method(L"GetAttribute", {S}, S,
                [](Object* s, Args a) { return attribute_of(element(s), string_of(a[0])); })
        .method(L"HasAttribute", {S}, L"System.Boolean",
                [](Object* s, Args a) -> NetValue {
                    for (const auto& kv : element(s).attributes) {
                        if (kv.first == string_of(a[0])) {
                            return true;
                        }
                    }
                    return false;
                })
        .method(L"SetAttribute", {S, S}, L"System.Void",
                [](Object* s, Args a) -> NetValue {
                    XmlNodeObject& e = element(s);
                    for (auto& kv : e.attributes) {
                        if (kv.first == string_of(a[0])) {
                            kv.second = string_of(a[1]);
                            return std::monostate{};
                        }
                    }
                    e.attributes.emplace_back(string_of(a[0]), string_of(a[1]));
                    return std::monostate{};
                })
        .method(L"RemoveAttribute", {S}, L"System.Void", [](Object* s, Args a) -> NetValue {
            auto& list = element(s).attributes;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (it->first == string_of(a[0])) {
                    list.erase(it);
                    break;
                }
            }
            return std::monostate{};
        });
}

void define_document() {
    const wchar_t* S = L"System.String";
    auto create = [](XmlKind kind, const wchar_t* name) {
        return [kind, name](Object*, Args a) -> NetValue {
            const bool named = kind == XmlKind::Element;
            auto n = make_xml_node(kind, named ? string_of(a[0]) : name);
            if (!named) {
                n->value = string_of(a[0]);
            } else if (n->name.empty()) {
                throw NetException{
                    L"The local name for elements or attributes cannot be null or "
                    L"an empty string."};
            }
            return NetValue{n};
        };
    };
    define_type(kDocument, TypeKind::Class)
        .inherits(kNode)
        .constructor(
            {}, [](Args) -> ObjectRef { return make_xml_node(XmlKind::Document, L"#document"); })
        .property(L"DocumentElement", kElement,
                  [](Object* s) -> NetValue {
                      const ObjectRef root = node(s).first_element();
                      return root ? NetValue{root} : NetValue{};
                  })
        .method(L"CreateElement", {S}, kElement, create(XmlKind::Element, L""))
        .method(L"CreateTextNode", {S}, L"System.Xml.XmlText", create(XmlKind::Text, L"#text"))
        .method(L"CreateComment", {S}, L"System.Xml.XmlComment",
                create(XmlKind::Comment, L"#comment"))
        .method(
            L"CreateXmlDeclaration", {S, S, S}, L"System.Xml.XmlDeclaration",
            [](Object*, Args a) -> NetValue {
                auto d = make_xml_node(XmlKind::Declaration, L"xml");
                d->value =
                    L"version=\"" + string_of(a[0]) + L"\"" +
                    (string_of(a[1]).empty() ? L"" : L" encoding=\"" + string_of(a[1]) + L"\"") +
                    (string_of(a[2]).empty() ? L"" : L" standalone=\"" + string_of(a[2]) + L"\"");
                return NetValue{d};
            })
        .method(L"LoadXml", {S}, L"System.Void",
                [](Object* s, Args a) -> NetValue {
                    load_text(node(s), string_of(a[0]));
                    return std::monostate{};
                })
        .method(L"Load", {S}, L"System.Void",
                [](Object* s, Args a) -> NetValue {
                    load_text(node(s), FromUtf8(file_bytes(string_of(a[0]))));
                    return std::monostate{};
                })
        .method(L"Save", {S}, L"System.Void", [](Object* s, Args a) -> NetValue {
            save_to(node(s), string_of(a[0]));
            return std::monostate{};
        });
}

}  // namespace

void define_xml_types() {
    define_node();
    define_element();
    define_document();
}

}  // namespace dotnet
