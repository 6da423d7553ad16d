// The node tree behind System.Xml's XmlDocument: elements with attributes and children, text,
// CDATA, comments, processing instructions, the XML declaration and the document type; parsed
// from text (XmlParsing.cpp) and written back as .NET writes it (OuterXml on one line, Save
// indented by two spaces).
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/dotnet/NetObject.h"

namespace dotnet {

enum class XmlKind {
    Document,
    Element,
    Text,
    CData,
    Comment,
    Declaration,
    ProcessingInstruction,
    DocumentType,
    Attribute  // only as an XPath result, apart from its element
};

// What a DOCTYPE names besides the root element; each part is absent when the text has none.
struct XmlDocumentTypeParts {
    std::optional<std::wstring> public_id;
    std::optional<std::wstring> system_id;
    std::optional<std::wstring> internal_subset;
};

class XmlNodeObject : public Object {
public:
    XmlNodeObject(XmlKind k, std::wstring node_name);
    ~XmlNodeObject() override;
    XmlNodeObject(const XmlNodeObject&) = delete;
    XmlNodeObject& operator=(const XmlNodeObject&) = delete;
    XmlKind kind;
    std::wstring name;   // the element's tag, the instruction's target, the document type's root;
                         // "#text", "#comment", ... for the others
    std::wstring value;  // text, comment, declaration or instruction content
    XmlDocumentTypeParts doctype;  // of a DocumentType only
    std::vector<std::pair<std::wstring, std::wstring>> attributes;
    std::vector<ObjectRef> children;
    std::weak_ptr<Object> parent;

    XmlNodeObject* parent_node() const;
    // Appends `child` (moving it from its old parent); refuses a node into itself or below.
    void append(const ObjectRef& child);
    void remove(const Object* child);
    // Whether `node` lies below this node.
    bool is_ancestor_of(const XmlNodeObject& node) const;
    // The text of the node and everything below it.
    std::wstring inner_text() const;
    void set_inner_text(const std::wstring& text);
    // The node as text: on one line (OuterXml), or indented by two spaces per level.
    std::wstring outer_xml() const;
    std::wstring indented_xml() const;
    std::wstring inner_xml() const;
    // The first element child (a document's root), or null.
    ObjectRef first_element() const;

    void each_child(const std::function<void(const ObjectRef&)>& visit) const override;
    std::wstring to_string() const override;
};

// A new node of the type .NET gives its kind.
std::shared_ptr<XmlNodeObject> make_xml_node(XmlKind kind, std::wstring name);

// Parses XML text into `document`'s children (replacing them). Raises NetException with .NET's
// XmlException text and the line and position of the fault. Entity references other than the
// five XML predefines and character references are refused, whatever the DOCTYPE declares:
// nothing is expanded and no external entity is read.
void parse_xml(XmlNodeObject& document, const std::wstring& text);

// The nodes an XPath expression selects from `context` (a node of a document), in document
// order; attributes come back as detached XmlAttribute nodes. Raises NetException with .NET's
// XPathException text for an expression that is invalid or selects no node set.
std::vector<ObjectRef> select_xml_nodes(XmlNodeObject& context, const std::wstring& xpath);

}  // namespace dotnet
