// The node tree behind System.Xml's XmlDocument: elements with attributes and children, text,
// CDATA, comments and the XML declaration; parsed from text and written back as .NET writes it
// (OuterXml on one line, Save indented by two spaces).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/dotnet/NetObject.h"

namespace dotnet {

enum class XmlKind { Document, Element, Text, CData, Comment, Declaration };

class XmlNodeObject : public Object {
public:
    XmlNodeObject(XmlKind k, std::wstring node_name);
    ~XmlNodeObject() override;
    XmlNodeObject(const XmlNodeObject&) = delete;
    XmlNodeObject& operator=(const XmlNodeObject&) = delete;
    XmlKind kind;
    std::wstring name;   // the element's tag; "#text", "#comment", ... for the others
    std::wstring value;  // text, comment or declaration content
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
// XmlException text and the line and position of the fault.
void parse_xml(XmlNodeObject& document, const std::wstring& text);

}  // namespace dotnet
