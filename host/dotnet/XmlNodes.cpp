#include "host/dotnet/XmlNodes.h"

#include "host/dotnet/NetType.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/StringLimit.h"

namespace dotnet {

namespace {

const wchar_t* type_name_of(XmlKind k) {
    switch (k) {
        case XmlKind::Document:
            return L"System.Xml.XmlDocument";
        case XmlKind::Element:
            return L"System.Xml.XmlElement";
        case XmlKind::Text:
            return L"System.Xml.XmlText";
        case XmlKind::CData:
            return L"System.Xml.XmlCDataSection";
        case XmlKind::Comment:
            return L"System.Xml.XmlComment";
        case XmlKind::Declaration:
            return L"System.Xml.XmlDeclaration";
        case XmlKind::ProcessingInstruction:
            return L"System.Xml.XmlProcessingInstruction";
        case XmlKind::DocumentType:
            return L"System.Xml.XmlDocumentType";
        case XmlKind::Attribute:
            return L"System.Xml.XmlAttribute";
    }
    return L"System.Xml.XmlNode";
}

std::wstring escaped(const std::wstring& s, bool in_attribute) {
    std::wstring out;
    for (wchar_t c : s) {
        switch (c) {
            case L'&':
                out += L"&amp;";
                break;
            case L'<':
                out += L"&lt;";
                break;
            case L'>':
                out += L"&gt;";
                break;
            case L'"':
                out += in_attribute ? L"&quot;" : L"\"";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// `more` appended to `out`, within the longest string: an indented deep tree would otherwise
// write gigabytes of indentation.
void put(std::wstring& out, const std::wstring& more) {
    append_within_limit(out, more);
}

// `n` spaces of indentation appended to `out`, refused before they are made when too many.
void pad(std::wstring& out, std::size_t n) {
    check_string_length(out.size() + n);
    out.append(n, L' ');
}

std::size_t pad_of(int indent) {
    return indent > 0 ? static_cast<std::size_t>(indent) * 2 : 0;
}

// A DOCTYPE as .NET's writer puts it together from its parts: the identifiers quoted, the
// internal subset as it was read, with no space before it.
std::wstring doctype_text(const XmlNodeObject& n) {
    std::wstring out = L"<!DOCTYPE " + n.name;
    const XmlDocumentTypeParts& d = n.doctype;
    if (d.public_id) {
        out += L" PUBLIC \"" + *d.public_id + L"\" \"" + d.system_id.value_or(L"") + L"\"";
    } else if (d.system_id) {
        out += L" SYSTEM \"" + *d.system_id + L"\"";
    }
    if (d.internal_subset) {
        out += L"[" + *d.internal_subset + L"]";
    }
    return out + L">";
}

// The opening of an element (its tag, attributes and '>'), or the whole of a node without
// children; true when children follow.
bool write_opening(const XmlNodeObject& n, int indent, std::wstring& out) {
    switch (n.kind) {
        case XmlKind::Document:
            return !n.children.empty();
        case XmlKind::Text:
            put(out, escaped(n.value, false));
            return false;
        case XmlKind::CData:
            put(out, L"<![CDATA[" + n.value + L"]]>");
            return false;
        case XmlKind::Comment:
            pad(out, pad_of(indent));
            put(out, L"<!--" + n.value + L"-->");
            return false;
        case XmlKind::Declaration:
            put(out, L"<?xml " + n.value + L"?>");
            return false;
        case XmlKind::ProcessingInstruction:
            pad(out, pad_of(indent));
            put(out, L"<?" + n.name + (n.value.empty() ? L"" : L" " + n.value) + L"?>");
            return false;
        case XmlKind::DocumentType:
            put(out, doctype_text(n));
            return false;
        case XmlKind::Attribute:
            put(out, n.name + L"=\"" + escaped(n.value, true) + L"\"");
            return false;
        case XmlKind::Element:
            break;
    }
    pad(out, pad_of(indent));
    put(out, L"<" + n.name);
    for (const auto& [key, value] : n.attributes) {
        put(out, L" " + key + L"=\"" + escaped(value, true) + L"\"");
    }
    put(out, n.children.empty() ? L" />" : L">");
    return !n.children.empty();
}

// Elements holding text stay on one line, as .NET's indenting writer keeps mixed content.
bool children_on_lines(const XmlNodeObject& n) {
    for (const ObjectRef& c : n.children) {
        const auto k = static_cast<const XmlNodeObject&>(*c).kind;
        if (k != XmlKind::Element && k != XmlKind::Comment && k != XmlKind::ProcessingInstruction) {
            return false;
        }
    }
    return true;
}

// A node as text; `indent` below 0 writes on one line. A loop over an explicit stack of open
// nodes, since a tree may be as deep as the longest text allows.
void write(const XmlNodeObject& top, int indent, std::wstring& out) {
    struct Open {
        const XmlNodeObject* node;
        std::size_t next;  // the child to write next
        int indent;
        bool lines;  // children each on a line of their own
    };
    std::vector<Open> open;
    ScriptClockCheck clock;
    const auto begin = [&](const XmlNodeObject& n, int at_indent) {
        if (write_opening(n, at_indent, out)) {
            const bool lines =
                at_indent >= 0 && (n.kind == XmlKind::Document || children_on_lines(n));
            open.push_back({&n, 0, at_indent, lines});
        }
    };
    begin(top, indent);
    while (!open.empty()) {
        clock.tick();
        Open& f = open.back();
        const XmlNodeObject& n = *f.node;
        if (f.next < n.children.size()) {
            const auto& child = static_cast<const XmlNodeObject&>(*n.children[f.next]);
            int child_indent = -1;
            if (n.kind == XmlKind::Document) {
                if (f.lines && f.next > 0) {
                    put(out, L"\n");
                }
                child_indent = f.lines ? 0 : -1;
            } else if (f.lines) {
                put(out, L"\n");
                child_indent = f.indent + 1;
            }
            ++f.next;
            begin(child, child_indent);  // may grow `open`: `f` is not used after it
            continue;
        }
        if (n.kind == XmlKind::Element) {
            if (f.lines) {
                put(out, L"\n");
                pad(out, pad_of(f.indent));
            }
            put(out, L"</" + n.name + L">");
        }
        open.pop_back();
    }
}

}  // namespace

XmlNodeObject::XmlNodeObject(XmlKind k, std::wstring node_name)
    : Object(type_named(type_name_of(k))), kind(k), name(std::move(node_name)) {}

std::shared_ptr<XmlNodeObject> make_xml_node(XmlKind kind, std::wstring name) {
    return std::make_shared<XmlNodeObject>(kind, std::move(name));
}

XmlNodeObject* XmlNodeObject::parent_node() const {
    return static_cast<XmlNodeObject*>(parent.lock().get());
}

void XmlNodeObject::append(const ObjectRef& given) {
    // A copy: `given` may be a slot of the old parent's list, which the move below erases.
    const ObjectRef child = given;
    auto* c = dynamic_cast<XmlNodeObject*>(child.get());
    if (!c || c->kind == XmlKind::Document) {
        throw NetException{
            L"The specified node cannot be inserted as the valid child of this node, "
            L"because the specified node is the wrong type."};
    }
    if (c == this || c->is_ancestor_of(*this)) {
        throw NetException{L"The new child element is an ancestor of the current node."};
    }
    if (XmlNodeObject* old = c->parent_node()) {
        old->remove(c);
    }
    children.push_back(child);
    c->parent = weak_from_this();
}

void XmlNodeObject::remove(const Object* child) {
    for (auto it = children.begin(); it != children.end(); ++it) {
        if (it->get() == child) {
            static_cast<XmlNodeObject&>(**it).parent.reset();
            children.erase(it);
            return;
        }
    }
    throw NetException{L"The node to be removed is not a child of this node."};
}

XmlNodeObject::~XmlNodeObject() {
    // Freed level by level: the children's own destructors would recurse once per level.
    std::vector<ObjectRef> doomed = std::move(children);
    children.clear();
    while (!doomed.empty()) {
        ObjectRef n = std::move(doomed.back());
        doomed.pop_back();
        if (n.use_count() == 1) {
            auto& x = static_cast<XmlNodeObject&>(*n);
            for (ObjectRef& c : x.children) {
                doomed.push_back(std::move(c));
            }
            x.children.clear();
        }
    }
}

// Walks up from `node` and down from this node by turns: whichever walk ends first answers,
// so that appending a leaf to a deep chain, or a deep chain to a new node, costs a step or
// two and not a walk of the chain.
bool XmlNodeObject::is_ancestor_of(const XmlNodeObject& node) const {
    if (children.empty()) {
        return false;
    }
    const XmlNodeObject* up = node.parent_node();
    std::vector<const XmlNodeObject*> down{this};
    ScriptClockCheck clock;
    for (;;) {
        clock.tick();
        if (!up) {
            return false;
        }
        if (up == this) {
            return true;
        }
        up = up->parent_node();
        if (down.empty()) {
            return false;
        }
        const XmlNodeObject* d = down.back();
        down.pop_back();
        for (const ObjectRef& c : d->children) {
            const auto* child = static_cast<const XmlNodeObject*>(c.get());
            if (child == &node) {
                return true;
            }
            down.push_back(child);
        }
    }
}

std::wstring XmlNodeObject::inner_text() const {
    if (kind != XmlKind::Element && kind != XmlKind::Document) {
        return value;
    }
    // Depth first over an explicit stack, children in order.
    std::wstring out;
    std::vector<const XmlNodeObject*> pending;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        pending.push_back(static_cast<const XmlNodeObject*>(it->get()));
    }
    while (!pending.empty()) {
        const XmlNodeObject& n = *pending.back();
        pending.pop_back();
        if (n.kind == XmlKind::Comment || n.kind == XmlKind::Declaration ||
            n.kind == XmlKind::ProcessingInstruction || n.kind == XmlKind::DocumentType) {
            continue;
        }
        if (n.kind != XmlKind::Element) {
            append_within_limit(out, n.value);
            continue;
        }
        for (auto it = n.children.rbegin(); it != n.children.rend(); ++it) {
            pending.push_back(static_cast<const XmlNodeObject*>(it->get()));
        }
    }
    return out;
}

void XmlNodeObject::set_inner_text(const std::wstring& text) {
    if (kind != XmlKind::Element) {
        value = text;
        return;
    }
    for (const ObjectRef& c : children) {
        static_cast<XmlNodeObject&>(*c).parent.reset();
    }
    children.clear();
    auto t = make_xml_node(XmlKind::Text, L"#text");
    t->value = text;
    append(t);
}

std::wstring XmlNodeObject::outer_xml() const {
    std::wstring out;
    write(*this, -1, out);
    return out;
}

std::wstring XmlNodeObject::indented_xml() const {
    std::wstring out;
    write(*this, 0, out);
    return out;
}

std::wstring XmlNodeObject::inner_xml() const {
    std::wstring out;
    for (const ObjectRef& c : children) {
        write(static_cast<const XmlNodeObject&>(*c), -1, out);
    }
    return out;
}

ObjectRef XmlNodeObject::first_element() const {
    for (const ObjectRef& c : children) {
        if (static_cast<const XmlNodeObject&>(*c).kind == XmlKind::Element) {
            return c;
        }
    }
    return nullptr;
}

void XmlNodeObject::each_child(const std::function<void(const ObjectRef&)>& visit) const {
    for (const ObjectRef& c : children) {
        visit(c);
    }
}

std::wstring XmlNodeObject::to_string() const {
    return type().full_name();
}

}  // namespace dotnet
