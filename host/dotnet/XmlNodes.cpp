#include "host/dotnet/XmlNodes.h"

#include <cwchar>
#include <cwctype>

#include "host/dotnet/NetType.h"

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

// One node as text; `indent` below 0 writes on one line.
void write(const XmlNodeObject& n, int indent, std::wstring& out) {
    const std::wstring pad =
        indent > 0 ? std::wstring(static_cast<std::size_t>(indent) * 2, L' ') : L"";
    const bool lines = indent >= 0;
    switch (n.kind) {
        case XmlKind::Document:
            for (std::size_t i = 0; i < n.children.size(); ++i) {
                if (lines && i > 0) {
                    out += L"\n";
                }
                write(static_cast<const XmlNodeObject&>(*n.children[i]), lines ? 0 : -1, out);
            }
            return;
        case XmlKind::Text:
            out += escaped(n.value, false);
            return;
        case XmlKind::CData:
            out += L"<![CDATA[" + n.value + L"]]>";
            return;
        case XmlKind::Comment:
            out += pad + L"<!--" + n.value + L"-->";
            return;
        case XmlKind::Declaration:
            out += L"<?xml " + n.value + L"?>";
            return;
        case XmlKind::Element:
            break;
    }
    out += pad + L"<" + n.name;
    for (const auto& [key, value] : n.attributes) {
        out += L" " + key + L"=\"" + escaped(value, true) + L"\"";
    }
    if (n.children.empty()) {
        out += L" />";
        return;
    }
    out += L">";
    // Elements holding text stay on one line, as .NET's indenting writer keeps mixed content.
    bool only_elements = true;
    for (const ObjectRef& c : n.children) {
        const auto k = static_cast<const XmlNodeObject&>(*c).kind;
        only_elements = only_elements && (k == XmlKind::Element || k == XmlKind::Comment);
    }
    for (const ObjectRef& c : n.children) {
        if (lines && only_elements) {
            out += L"\n";
        }
        write(static_cast<const XmlNodeObject&>(*c), lines && only_elements ? indent + 1 : -1, out);
    }
    if (lines && only_elements) {
        out += L"\n" + pad;
    }
    out += L"</" + n.name + L">";
}

class Parser {
public:
    Parser(const std::wstring& t) : text(t) {}

    void document(XmlNodeObject& doc) {
        doc.children.clear();
        bool root_seen = false;
        while (skip_space(), at < text.size()) {
            if (starts(L"<?xml")) {
                auto decl = make_xml_node(XmlKind::Declaration, L"xml");
                at += 5;
                decl->value = trimmed(until(L"?>"));
                doc.append(decl);
            } else if (starts(L"<!--")) {
                doc.append(comment());
            } else if (starts(L"<!")) {
                until(L">");  // a DOCTYPE: not kept
            } else if (starts(L"<?")) {
                until(L"?>");  // a processing instruction: not kept
            } else if (starts(L"<")) {
                if (root_seen) {
                    fail(L"There are multiple root elements.");
                }
                root_seen = true;
                doc.append(element());
            } else {
                fail(L"Data at the root level is invalid.");
            }
        }
        if (!root_seen) {
            fail(L"Root element is missing.");
        }
    }

private:
    const std::wstring& text;
    std::size_t at = 0;

    // "Line 1, position 5" of an offset, as .NET counts them (both from 1).
    std::wstring place(std::size_t offset, const wchar_t* line_word) const {
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
            if (text[i] == L'\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return std::wstring(line_word) + std::to_wstring(line) + L", position " +
               std::to_wstring(column);
    }
    [[noreturn]] void fail(const std::wstring& what) const {
        throw NetException{L"System.Xml.XmlException: " + what + L" " + place(at, L"Line ") + L"."};
    }
    bool starts(const wchar_t* s) const { return text.compare(at, std::wcslen(s), s) == 0; }
    void skip_space() {
        while (at < text.size() && std::iswspace(static_cast<wint_t>(text[at]))) {
            ++at;
        }
    }
    std::wstring until(const wchar_t* end) {
        const std::size_t close = text.find(end, at);
        if (close == std::wstring::npos) {
            fail(L"Unexpected end of file.");
        }
        std::wstring part = text.substr(at, close - at);
        at = close + std::wcslen(end);
        return part;
    }
    static std::wstring trimmed(const std::wstring& s) {
        const std::size_t b = s.find_first_not_of(L" \t\r\n");
        const std::size_t e = s.find_last_not_of(L" \t\r\n");
        return b == std::wstring::npos ? L"" : s.substr(b, e - b + 1);
    }
    std::wstring name() {
        const std::size_t start = at;
        while (at < text.size() &&
               (std::iswalnum(static_cast<wint_t>(text[at])) || text[at] == L'_' ||
                text[at] == L'-' || text[at] == L'.' || text[at] == L':')) {
            ++at;
        }
        if (at == start) {
            fail(L"Name cannot begin with the '" +
                 std::wstring(1, at < text.size() ? text[at] : L' ') + L"' character.");
        }
        return text.substr(start, at - start);
    }
    std::wstring decoded(const std::wstring& s) {
        std::wstring out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != L'&') {
                out += s[i];
                continue;
            }
            const std::size_t semi = s.find(L';', i);
            if (semi == std::wstring::npos) {
                fail(L"An error occurred while parsing EntityName.");
            }
            const std::wstring entity = s.substr(i + 1, semi - i - 1);
            static const std::pair<const wchar_t*, wchar_t> named[] = {
                {L"lt", L'<'}, {L"gt", L'>'}, {L"amp", L'&'}, {L"quot", L'"'}, {L"apos", L'\''}};
            bool known = false;
            for (const auto& [n, c] : named) {
                if (entity == n) {
                    out += c;
                    known = true;
                }
            }
            if (!known && entity.size() > 1 && entity[0] == L'#') {
                const bool hex = entity[1] == L'x';
                try {
                    out += static_cast<wchar_t>(
                        std::stoul(entity.substr(hex ? 2 : 1), nullptr, hex ? 16 : 10));
                    known = true;
                } catch (const std::exception&) {
                }
            }
            if (!known) {
                fail(L"Reference to undeclared entity '" + entity + L"'.");
            }
            i = semi;
        }
        return out;
    }
    ObjectRef comment() {
        at += 4;
        auto c = make_xml_node(XmlKind::Comment, L"#comment");
        c->value = until(L"-->");
        return c;
    }
    ObjectRef element() {
        ++at;  // '<'
        const std::size_t start_at = at;
        auto e = make_xml_node(XmlKind::Element, name());
        for (;;) {
            skip_space();
            if (starts(L"/>")) {
                at += 2;
                return e;
            }
            if (starts(L">")) {
                ++at;
                break;
            }
            if (at >= text.size()) {
                fail(L"Unexpected end of file.");
            }
            std::wstring key = name();
            skip_space();
            if (!starts(L"=")) {
                fail(L"'=' is expected.");
            }
            ++at;
            skip_space();
            if (at >= text.size() || (text[at] != L'"' && text[at] != L'\'')) {
                fail(L"'\"' is an unexpected token. The expected token is '\"' or '''.");
            }
            const wchar_t quote = text[at++];
            const std::wstring close(1, quote);
            e->attributes.emplace_back(key, decoded(until(close.c_str())));
        }
        // Content up to the end tag.
        for (;;) {
            if (at >= text.size()) {
                fail(
                    L"Unexpected end of file has occurred. The following elements are not "
                    L"closed: " +
                    e->name + L".");
            }
            if (starts(L"</")) {
                at += 2;
                const std::size_t end_at = at;
                const std::wstring closing = name();
                if (closing != e->name) {
                    at = end_at;
                    std::wstring start = place(start_at, L"line ");
                    start.replace(start.find(L','), 1, L"");
                    fail(L"The '" + e->name + L"' start tag on " + start +
                         L" does not match the end tag of '" + closing + L"'.");
                }
                skip_space();
                if (!starts(L">")) {
                    fail(L"'>' is expected.");
                }
                ++at;
                return e;
            }
            if (starts(L"<!--")) {
                e->append(comment());
            } else if (starts(L"<![CDATA[")) {
                at += 9;
                auto c = make_xml_node(XmlKind::CData, L"#cdata-section");
                c->value = until(L"]]>");
                e->append(c);
            } else if (starts(L"<")) {
                e->append(element());
            } else {
                const std::size_t next = text.find(L'<', at);
                const std::wstring raw =
                    text.substr(at, next == std::wstring::npos ? std::wstring::npos : next - at);
                at = next == std::wstring::npos ? text.size() : next;
                // White space between elements is not kept, as without PreserveWhitespace.
                if (raw.find_first_not_of(L" \t\r\n") != std::wstring::npos) {
                    auto t = make_xml_node(XmlKind::Text, L"#text");
                    t->value = decoded(raw);
                    e->append(t);
                }
            }
        }
    }
};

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
    for (const XmlNodeObject* p = this; p; p = p->parent_node()) {
        if (p == c) {
            throw NetException{L"The new child element is an ancestor of the current node."};
        }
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

std::wstring XmlNodeObject::inner_text() const {
    if (kind != XmlKind::Element && kind != XmlKind::Document) {
        return value;
    }
    std::wstring out;
    for (const ObjectRef& c : children) {
        const auto& n = static_cast<const XmlNodeObject&>(*c);
        if (n.kind != XmlKind::Comment && n.kind != XmlKind::Declaration) {
            out += n.inner_text();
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

void parse_xml(XmlNodeObject& document, const std::wstring& text) {
    Parser(text).document(document);
}

}  // namespace dotnet
