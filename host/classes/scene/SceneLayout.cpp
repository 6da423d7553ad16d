/*
 * Turns a scene document into its file text, starting at indent zero and ending with a newline.
 * LayOut writes each member or element of an object or array on its own line, two spaces deeper.
 * Values that IsFlat accepts go to LayOutFlat, which writes them on one line with ", " between
 * elements.
 */
#include "host/classes/scene/SceneLayout.h"

namespace {

// An empty object counts as flat, and an array is flat only when every nested array is flat too.
bool IsFlat(const SceneJson& v) {
    if (v.is_object()) {
        return v.empty();
    }
    if (!v.is_array()) {
        return true;
    }
    for (const SceneJson& e : v) {
        if (e.is_object() || (e.is_array() && !IsFlat(e))) {
            return false;
        }
    }
    return true;
}

void LayOutFlat(const SceneJson& v, std::string& out) {
    if (!v.is_array()) {
        out += v.dump();
        return;
    }
    out += '[';
    for (std::size_t i = 0; i < v.size(); ++i) {
        out += i ? ", " : "";
        LayOutFlat(v[i], out);
    }
    out += ']';
}

void LayOut(const SceneJson& v, std::size_t indent, std::string& out) {
    if (IsFlat(v)) {
        LayOutFlat(v, out);
        return;
    }
    const std::string inner(indent + 2, ' ');
    out += v.is_object() ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += inner;
        if (v.is_object()) {
            // The key is dumped as a JSON string so that quotes and control characters in it are
            // escaped.
            out += SceneJson(it.key()).dump() + ": ";
        }
        LayOut(*it, indent + 2, out);
        // The last element gets no comma, as JSON requires.
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(indent, ' ') + (v.is_object() ? "}" : "]");
}

}  // namespace

std::string LayOutScene(const SceneJson& doc) {
    std::string out;
    LayOut(doc, 0, out);
    return out + "\n";
}
