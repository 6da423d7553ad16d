// SelectNodes and SelectSingleNode: the tree the context node belongs to is copied into a
// pugixml document, each copy remembering its node, and pugixml's XPath answers on the copy.
// Scripts change the tree between selections, so the copy is made for each one.
#include <pugixml.hpp>

#include <unordered_map>

#include "host/dotnet/NetType.h"
#include "host/dotnet/ScriptClock.h"
#include "host/dotnet/XmlNodes.h"
#include "host/text/Utf8.h"

namespace dotnet {

namespace {

pugi::xml_node_type copy_type_of(XmlKind kind) {
    switch (kind) {
        case XmlKind::Element:
            return pugi::node_element;
        case XmlKind::Text:
            return pugi::node_pcdata;
        case XmlKind::CData:
            return pugi::node_cdata;
        case XmlKind::Comment:
            return pugi::node_comment;
        case XmlKind::ProcessingInstruction:
            return pugi::node_pi;
        default:
            return pugi::node_null;  // not reached by XPath: the declaration, the DOCTYPE
    }
}

class Copy {
public:
    // Copies the tree `context` belongs to; its top is a document or a node not yet appended.
    explicit Copy(XmlNodeObject& context) {
        XmlNodeObject* top = &context;
        while (XmlNodeObject* up = top->parent_node()) {
            top = up;
        }
        pugi::xml_node top_copy = document;
        if (top->kind != XmlKind::Document) {
            top_copy = add(document, *top);
        } else {
            origin[top_copy.internal_object()] = top;
            copies[top] = top_copy;
        }
        std::vector<std::pair<const XmlNodeObject*, pugi::xml_node>> pending{{top, top_copy}};
        ScriptClockCheck clock;
        while (!pending.empty()) {
            clock.tick();
            const auto [from, to] = pending.back();
            pending.pop_back();
            for (const ObjectRef& c : from->children) {
                const auto& child = static_cast<const XmlNodeObject&>(*c);
                const pugi::xml_node made = add(to, child);
                if (made && !child.children.empty()) {
                    pending.emplace_back(&child, made);
                }
            }
        }
    }

    pugi::xml_node copy_of(const XmlNodeObject& n) const {
        const auto found = copies.find(&n);
        return found == copies.end() ? pugi::xml_node() : found->second;
    }

    // The node a selected copy stands for; a new detached XmlAttribute for an attribute.
    ObjectRef node_of(const pugi::xpath_node& selected) const {
        if (const pugi::xml_attribute a = selected.attribute()) {
            auto made = make_xml_node(XmlKind::Attribute, FromUtf8(a.name()));
            made->value = FromUtf8(a.value());
            return made;
        }
        const auto found = origin.find(selected.node().internal_object());
        return found == origin.end() ? nullptr : found->second->shared_from_this();
    }

private:
    pugi::xml_document document;
    std::unordered_map<const pugi::xml_node_struct*, XmlNodeObject*> origin;
    std::unordered_map<const XmlNodeObject*, pugi::xml_node> copies;

    pugi::xml_node add(pugi::xml_node parent, const XmlNodeObject& n) {
        const pugi::xml_node_type type = copy_type_of(n.kind);
        if (type == pugi::node_null) {
            return {};
        }
        pugi::xml_node made = parent.append_child(type);
        if (type == pugi::node_element || type == pugi::node_pi) {
            made.set_name(ToUtf8(n.name).c_str());
        }
        if (type != pugi::node_element) {
            made.set_value(ToUtf8(n.value).c_str());
        }
        for (const auto& [key, value] : n.attributes) {
            made.append_attribute(ToUtf8(key).c_str()).set_value(ToUtf8(value).c_str());
        }
        origin[made.internal_object()] = const_cast<XmlNodeObject*>(&n);
        copies[&n] = made;
        return made;
    }
};

[[noreturn]] void refuse(const std::wstring& xpath, const std::wstring& why) {
    throw NetException{L"System.Xml.XPath.XPathException: '" + xpath + L"' " + why};
}

}  // namespace

std::vector<ObjectRef> select_xml_nodes(XmlNodeObject& context, const std::wstring& xpath) {
    std::unique_ptr<pugi::xpath_query> query;
    try {
        query = std::make_unique<pugi::xpath_query>(ToUtf8(xpath).c_str());
    } catch (const pugi::xpath_exception& e) {
        refuse(xpath, L"has an invalid token: " + FromUtf8(e.what()) + L".");
    }
    if (query->return_type() != pugi::xpath_type_node_set) {
        throw NetException{
            L"System.Xml.XPath.XPathException: Expression must evaluate to a "
            L"node-set."};
    }
    const Copy copy(context);
    const pugi::xml_node at = copy.copy_of(context);
    pugi::xpath_node_set found;
    try {
        found = query->evaluate_node_set(at ? pugi::xpath_node(at) : pugi::xpath_node());
    } catch (const pugi::xpath_exception& e) {
        refuse(xpath, L"cannot be evaluated: " + FromUtf8(e.what()) + L".");
    }
    found.sort();
    std::vector<ObjectRef> nodes;
    nodes.reserve(found.size());
    for (const pugi::xpath_node& n : found) {
        if (ObjectRef made = copy.node_of(n)) {
            nodes.push_back(std::move(made));
        }
    }
    return nodes;
}

}  // namespace dotnet
