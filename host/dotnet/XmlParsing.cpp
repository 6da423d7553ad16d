// XML text into XmlDocument's node tree, parsed by pugixml. pugixml is lenient where .NET is
// not (text beside the root, several roots, an attribute given twice) and leaves entity
// references alone: those checks and the decoding of references are made here, with .NET's
// messages and the line and position of the fault.
#include <pugixml.hpp>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <unordered_set>

#include "host/dotnet/NetType.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/XmlNodes.h"
#include "host/text/Utf8.h"

namespace dotnet {

namespace {

// Comments, instructions, the declaration and the DOCTYPE kept; references left as written
// (decoded below, where the ones XML does not predefine are refused); white space between
// elements dropped, as without PreserveWhitespace; text beside the root kept, to be refused.
constexpr unsigned kParseOptions =
    (pugi::parse_default | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
     pugi::parse_doctype | pugi::parse_fragment) &
    ~pugi::parse_escapes;

std::wstring wide(const char* s) {
    return FromUtf8(s);
}

class Loader {
public:
    explicit Loader(const std::wstring& text) : bytes(ToUtf8(text)) {}

    void load(XmlNodeObject& doc) {
        pugi::xml_document parsed;
        const pugi::xml_parse_result result =
            parsed.load_buffer(bytes.data(), bytes.size(), kParseOptions, pugi::encoding_utf8);
        if (!result) {
            refuse(result);
        }
        doc.children.clear();
        bool root_seen = false;
        for (const pugi::xml_node n : parsed.children()) {
            if (n.type() == pugi::node_element) {
                if (root_seen) {
                    fail(L"There are multiple root elements.", offset_of(n) - 1);
                }
                root_seen = true;
            } else if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                fail(L"Data at the root level is invalid.", offset_of(n));
            }
        }
        if (!root_seen) {
            fail(L"Root element is missing.", bytes.size());
        }
        convert(parsed, doc);
    }

private:
    std::string bytes;

    // "Line 1, position 5" of a byte offset, in characters as .NET counts them (both from 1).
    std::wstring place(std::size_t offset, const wchar_t* line_word) const {
        std::size_t line = 1;
        std::size_t column = 1;
        const std::size_t end = std::min(offset, bytes.size());
        for (std::size_t i = 0; i < end; ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c == '\n') {
                ++line;
                column = 1;
            } else if ((c & 0xC0) != 0x80) {
                ++column;
            }
        }
        return std::wstring(line_word) + std::to_wstring(line) + L", position " +
               std::to_wstring(column);
    }
    [[noreturn]] void fail(const std::wstring& what, std::size_t offset) const {
        throw NetException{L"System.Xml.XmlException: " + what + L" " + place(offset, L"Line ") +
                           L"."};
    }
    // Where pugixml read a node's name or value (its offset is -1 where it does not know).
    static std::size_t offset_of(const pugi::xml_node& n) {
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, n.offset_debug()));
    }

    // The name that starts at a byte offset.
    std::wstring name_at(std::size_t at) const {
        std::size_t end = at;
        while (end < bytes.size() && std::strchr(" \t\r\n/>", bytes[end]) == nullptr) {
            ++end;
        }
        return FromUtf8(bytes.substr(at, end - at));
    }

    // The element still open where the text ends at `end`, and where its name starts: found by
    // following the tags before it, which pugixml has already read without fault.
    std::pair<std::wstring, std::size_t> open_element_before(std::size_t end) const {
        std::vector<std::size_t> open;
        std::size_t at = 0;
        const auto skip_past = [&](const char* close) {
            const std::size_t found = bytes.find(close, at);
            at = found == std::string::npos || found >= end ? end : found + std::strlen(close);
        };
        while (at < end) {
            const std::size_t lt = bytes.find('<', at);
            if (lt == std::string::npos || lt >= end) {
                break;
            }
            at = lt + 1;
            if (bytes.compare(lt, 4, "<!--") == 0) {
                skip_past("-->");
            } else if (bytes.compare(lt, 9, "<![CDATA[") == 0) {
                skip_past("]]>");
            } else if (bytes.compare(lt, 2, "<?") == 0) {
                skip_past("?>");
            } else if (bytes.compare(lt, 2, "<!") == 0) {
                // A DOCTYPE, with its internal subset in brackets.
                int depth = 0;
                for (; at < end; ++at) {
                    depth += bytes[at] == '[' ? 1 : bytes[at] == ']' ? -1 : 0;
                    if (bytes[at] == '>' && depth <= 0) {
                        ++at;
                        break;
                    }
                }
            } else if (bytes.compare(lt, 2, "</") == 0) {
                if (!open.empty()) {
                    open.pop_back();
                }
                skip_past(">");
            } else {
                const std::size_t name = at;
                char quote = 0;
                for (; at < end; ++at) {
                    const char c = bytes[at];
                    if (quote) {
                        quote = c == quote ? 0 : quote;
                    } else if (c == '"' || c == '\'') {
                        quote = c;
                    } else if (c == '>') {
                        break;
                    }
                }
                if (at >= end || bytes[at - 1] != '/') {
                    open.push_back(name);
                }
                ++at;
            }
        }
        if (open.empty()) {
            return {L"", 0};
        }
        return {name_at(open.back()), open.back()};
    }

    [[noreturn]] void refuse(const pugi::xml_parse_result& result) const {
        const auto at = static_cast<std::size_t>(result.offset);
        if (result.status == pugi::status_end_element_mismatch) {
            const bool end_tag = at >= 2 && bytes.compare(at - 2, 2, "</") == 0;
            const auto [open, open_at] = open_element_before(end_tag ? at - 2 : bytes.size());
            if (!end_tag) {
                fail(
                    L"Unexpected end of file has occurred. The following elements are not "
                    L"closed: " +
                        open + L".",
                    bytes.size());
            }
            if (open.empty()) {
                fail(L"Unexpected end tag.", at);
            }
            std::wstring start = place(open_at, L"line ");
            start.replace(start.find(L','), 1, L"");
            fail(L"The '" + open + L"' start tag on " + start +
                     L" does not match the end tag of '" + name_at(at) + L"'.",
                 at);
        }
        if (result.status == pugi::status_unrecognized_tag ||
            result.status == pugi::status_bad_start_element) {
            const std::wstring c = at < bytes.size() ? FromUtf8(bytes.substr(at, 1)) : L" ";
            fail(L"Name cannot begin with the '" + c + L"' character.", at);
        }
        if (result.status == pugi::status_no_document_element) {
            fail(L"Root element is missing.", at);
        }
        fail(wide(result.description()) + L".", at);
    }

    // Text with its references replaced, refused as .NET refuses them; `offset` is where the
    // text starts, for the place of the fault.
    std::wstring decoded(const char* raw, std::size_t offset) const {
        const std::wstring s = wide(raw);
        if (s.find(L'&') == std::wstring::npos) {
            return s;
        }
        std::wstring out;
        for (std::size_t i = 0; i < s.size(); ++i) {
            if (s[i] != L'&') {
                out += s[i];
                continue;
            }
            const std::size_t semi = s.find(L';', i);
            if (semi == std::wstring::npos) {
                fail(L"An error occurred while parsing EntityName.", offset);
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
                out += character_reference(entity, offset);
                known = true;
            }
            if (!known) {
                // Declared in the DOCTYPE or not, an entity is never expanded: a few lines of
                // nested entities would otherwise grow to gigabytes, and an external one would
                // read a file or a URL.
                fail(L"Reference to undeclared entity '" + entity + L"'.", offset);
            }
            i = semi;
        }
        return out;
    }

    // The character of a reference "#65" or "#x41", refused as .NET refuses it: digits only,
    // and a character XML allows (no surrogate, nothing past U+10FFFF, no control character
    // but tab and the line ends).
    wchar_t character_reference(const std::wstring& entity, std::size_t offset) const {
        const bool hex = entity.size() > 1 && entity[1] == L'x';
        const std::size_t first = hex ? 2 : 1;
        const wchar_t* syntax = hex ? L"Invalid syntax for a hexadecimal numeric entity reference."
                                    : L"Invalid syntax for a decimal numeric entity reference.";
        if (entity.size() == first) {
            fail(syntax, offset);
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
                fail(syntax, offset);
            }
            if (!overflow) {
                code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
                overflow = code > 0x10FFFF;
            }
        }
        if (overflow) {
            fail(L"Invalid value of a character entity reference.", offset);
        }
        const bool allowed = code == 0x9 || code == 0xA || code == 0xD ||
                             (code >= 0x20 && code <= 0xD7FF) ||
                             (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
        if (!allowed) {
            wchar_t hex_text[16];
            std::swprintf(hex_text, 16, L"0x%X", static_cast<unsigned>(code));
            fail(L"'&" + entity + L";', hexadecimal value " + hex_text +
                     L", is an invalid character.",
                 offset);
        }
        return static_cast<wchar_t>(code);
    }

    // The declaration's pseudo-attributes as .NET writes them back: double quotes, one space.
    static std::wstring declaration_text(const pugi::xml_node& n) {
        std::wstring out;
        for (const pugi::xml_attribute a : n.attributes()) {
            out += (out.empty() ? L"" : L" ") + wide(a.name()) + L"=\"" + wide(a.value()) + L"\"";
        }
        return out;
    }

    // "root PUBLIC 'p' 's' [subset]", as pugixml keeps a DOCTYPE, into its parts.
    static void read_doctype(const std::wstring& text, XmlNodeObject& node) {
        std::size_t at = 0;
        const auto skip_space = [&] {
            while (at < text.size() && std::wcschr(L" \t\r\n", text[at]) != nullptr) {
                ++at;
            }
        };
        const auto literal = [&]() -> std::optional<std::wstring> {
            skip_space();
            if (at >= text.size() || (text[at] != L'"' && text[at] != L'\'')) {
                return std::nullopt;
            }
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::wstring::npos) {
                return std::nullopt;
            }
            std::wstring value = text.substr(at + 1, close - at - 1);
            at = close + 1;
            return value;
        };
        skip_space();
        const std::size_t name_end = text.find_first_of(L" \t\r\n[", at);
        node.name = text.substr(at, name_end == std::wstring::npos ? name_end : name_end - at);
        at = name_end == std::wstring::npos ? text.size() : name_end;
        skip_space();
        if (text.compare(at, 6, L"PUBLIC") == 0) {
            at += 6;
            node.doctype.public_id = literal();
            node.doctype.system_id = literal();
        } else if (text.compare(at, 6, L"SYSTEM") == 0) {
            at += 6;
            node.doctype.system_id = literal();
        }
        skip_space();
        const std::size_t close = text.rfind(L']');
        if (at < text.size() && text[at] == L'[' && close != std::wstring::npos && close > at) {
            node.doctype.internal_subset = text.substr(at + 1, close - at - 1);
        }
    }

    std::shared_ptr<XmlNodeObject> node_of(const pugi::xml_node& n) const {
        switch (n.type()) {
            case pugi::node_element: {
                auto e = make_xml_node(XmlKind::Element, wide(n.name()));
                std::unordered_set<std::wstring> seen;
                for (const pugi::xml_attribute a : n.attributes()) {
                    std::wstring key = wide(a.name());
                    if (!seen.insert(key).second) {
                        fail(L"'" + key + L"' is a duplicate attribute name.", offset_of(n));
                    }
                    e->attributes.emplace_back(std::move(key), decoded(a.value(), offset_of(n)));
                }
                return e;
            }
            case pugi::node_pcdata: {
                auto t = make_xml_node(XmlKind::Text, L"#text");
                t->value = decoded(n.value(), offset_of(n));
                return t;
            }
            case pugi::node_cdata: {
                auto c = make_xml_node(XmlKind::CData, L"#cdata-section");
                c->value = wide(n.value());
                return c;
            }
            case pugi::node_comment: {
                auto c = make_xml_node(XmlKind::Comment, L"#comment");
                c->value = wide(n.value());
                return c;
            }
            case pugi::node_pi: {
                auto p = make_xml_node(XmlKind::ProcessingInstruction, wide(n.name()));
                p->value = wide(n.value());
                return p;
            }
            case pugi::node_declaration: {
                auto d = make_xml_node(XmlKind::Declaration, L"xml");
                d->value = declaration_text(n);
                return d;
            }
            case pugi::node_doctype: {
                auto d = make_xml_node(XmlKind::DocumentType, L"");
                read_doctype(wide(n.value()), *d);
                return d;
            }
            default:
                return nullptr;
        }
    }

    // pugixml's tree into ours, over an explicit stack: a text of 64 Mi characters can nest 20
    // million elements.
    void convert(const pugi::xml_node& from, XmlNodeObject& to) const {
        std::vector<std::pair<pugi::xml_node, XmlNodeObject*>> pending{{from, &to}};
        ScriptClockCheck clock;
        while (!pending.empty()) {
            clock.tick();
            const auto [source, target] = pending.back();
            pending.pop_back();
            for (pugi::xml_node c = source.first_child(); c; c = c.next_sibling()) {
                const std::shared_ptr<XmlNodeObject> made = node_of(c);
                if (!made) {
                    continue;
                }
                target->children.push_back(made);
                made->parent = target->weak_from_this();
                if (c.first_child()) {
                    pending.emplace_back(c, made.get());
                }
            }
        }
    }
};

}  // namespace

void parse_xml(XmlNodeObject& document, const std::wstring& text) {
    Loader(text).load(document);
}

}  // namespace dotnet
