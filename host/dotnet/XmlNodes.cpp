#include "host/dotnet/XmlNodes.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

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
        if (k != XmlKind::Element && k != XmlKind::Comment) {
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
            if (!known && !entity.empty() && entity[0] == L'#') {
                out += character_reference(entity);
                known = true;
            }
            if (!known) {
                fail(L"Reference to undeclared entity '" + entity + L"'.");
            }
            i = semi;
        }
        return out;
    }
    // The character of a reference "#65" or "#x41", refused as .NET refuses it: digits only,
    // and a character XML allows (no surrogate, nothing past U+10FFFF, no control character
    // but tab and the line ends).
    wchar_t character_reference(const std::wstring& entity) {
        const bool hex = entity.size() > 1 && entity[1] == L'x';
        const std::size_t first = hex ? 2 : 1;
        const wchar_t* syntax = hex ? L"Invalid syntax for a hexadecimal numeric entity reference."
                                    : L"Invalid syntax for a decimal numeric entity reference.";
        if (entity.size() == first) {
            fail(syntax);
        }
        std::uint32_t code = 0;
        bool overflow = false;
        for (std::size_t i = first; i < entity.size(); ++i) {
            const wchar_t c = entity[i];
            int digit = -1;
            if (c >= L'0' && c <= L'9') {
                digit = c - L'0';
            } else if (hex && c >= L'a' && c <= L'f') {
                digit = c - L'a' + 10;
            } else if (hex && c >= L'A' && c <= L'F') {
                digit = c - L'A' + 10;
            }
            if (digit < 0) {
                fail(syntax);
            }
            if (!overflow) {
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
                overflow = code > 0x10FFFF;
            }
        }
        if (overflow) {
            fail(L"Invalid value of a character entity reference.");
        }
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                             (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
        if (!allowed) {
            wchar_t hex_text[16];
            std::swprintf(hex_text, 16, L"0x%X", static_cast<unsigned>(code));
            fail(L"'&" + entity + L";', hexadecimal value " + hex_text +
                 L", is an invalid character.");
        }
        return static_cast<wchar_t>(code);
    }
    ObjectRef comment() {
        at += 4;
        auto c = make_xml_node(XmlKind::Comment, L"#comment");
        c->value = until(L"-->");
        return c;
    }
    // A start tag at '<': the new element with its attributes; `empty` tells whether it closed
    // itself ("<a/>").
    std::shared_ptr<XmlNodeObject> start_tag(bool& empty) {
        ++at;  // '<'
        auto e = make_xml_node(XmlKind::Element, name());
        for (;;) {
            skip_space();
            if (starts(L"/>")) {
                at += 2;
                empty = true;
                return e;
            }
            if (starts(L">")) {
                ++at;
                empty = false;
                return e;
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
    }
    // An element and everything in it. A loop over the elements still open, not a call per
    // level: a text of 64 Mi characters can nest 20 million elements.
    ObjectRef element() {
        struct Open {
            std::shared_ptr<XmlNodeObject> node;
            std::size_t start_at;  // where its name begins, for the mismatch message
        };
        std::vector<Open> open;
        ScriptClockCheck clock;
        const std::size_t root_at = at + 1;
        bool empty = false;
        auto root = start_tag(empty);
        if (empty) {
            return root;
        }
        open.push_back({root, root_at});
        while (!open.empty()) {
            clock.tick();
            XmlNodeObject& e = *open.back().node;
            if (at >= text.size()) {
                fail(
                    L"Unexpected end of file has occurred. The following elements are not "
                    L"closed: " +
                    e.name + L".");
            }
            if (starts(L"</")) {
                at += 2;
                const std::size_t end_at = at;
                const std::wstring closing = name();
                if (closing != e.name) {
                    at = end_at;
                    std::wstring start = place(open.back().start_at, L"line ");
                    start.replace(start.find(L','), 1, L"");
                    fail(L"The '" + e.name + L"' start tag on " + start +
                         L" does not match the end tag of '" + closing + L"'.");
                }
                skip_space();
                if (!starts(L">")) {
                    fail(L"'>' is expected.");
                }
                ++at;
                open.pop_back();
                continue;
            }
            if (starts(L"<!--")) {
                e.append(comment());
            } else if (starts(L"<![CDATA[")) {
                at += 9;
                auto c = make_xml_node(XmlKind::CData, L"#cdata-section");
                c->value = until(L"]]>");
                e.append(c);
            } else if (starts(L"<")) {
                const std::size_t child_at = at + 1;
                auto child = start_tag(empty);
                e.append(child);
                if (!empty) {
                    open.push_back({child, child_at});
                }
            } else {
                const std::size_t next = text.find(L'<', at);
                const std::wstring raw =
                    text.substr(at, next == std::wstring::npos ? std::wstring::npos : next - at);
                at = next == std::wstring::npos ? text.size() : next;
                // White space between elements is not kept, as without PreserveWhitespace.
                if (raw.find_first_not_of(L" \t\r\n") != std::wstring::npos) {
                    auto t = make_xml_node(XmlKind::Text, L"#text");
                    t->value = decoded(raw);
                    e.append(t);
                }
            }
        }
        return root;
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
        if (n.kind == XmlKind::Comment || n.kind == XmlKind::Declaration) {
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

void parse_xml(XmlNodeObject& document, const std::wstring& text) {
    Parser(text).document(document);
}

}  // namespace dotnet
