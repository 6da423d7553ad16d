// The scene's nodes as scripts reach them: `$` path names, `objects`, `geometry`, `selection`
// and the other node sets, and select, deselect and clearSelection. The host's scenes hold maps
// and materials but no nodes, so every set is empty, `$` (the selection) and `$name` are
// undefined, and a path with wildcards (`$*`, `$wall*/window?`) is an empty set.
#pragma once

namespace mxs::detail {

// The global the parser calls for `$path` with the path's text; no script can spell its name.
inline constexpr const wchar_t* kPathNameLookup = L"$path";

void define_scene_node_builtins();

}  // namespace mxs::detail
