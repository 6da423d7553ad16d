// The functions material and texture tools call on the scene's materials and maps:
// getNumSubTexmaps, getSubTexmap, setSubTexmap; and the opened scene's file as maxFilePath and
// maxFileName.
#pragma once

class Scene;

// Defines them for scripts run against `scene` (which must outlive those scripts).
void install_material_functions(const Scene& scene);
