// The material collections scripts reach: sceneMaterials (the scene's roots),
// currentMaterialLibrary (a list of materials and maps that loadMaterialLibrary and
// saveMaterialLibrary read and write in the scene file format) and meditMaterials (the material
// editor's 24 sample slots). Each counts, indexes by position or by name, iterates and converts
// with `as array`.
#pragma once

#include "maxscript/maxscript.h"

class ClassDirectory;
class Scene;

// The class of sceneMaterials and currentMaterialLibrary.
extern ValueMetaClass class_tag_MaterialLibrary;

// Defines the three globals and the library functions for scripts run against scene, whose
// classes directory lists (both must outlive those scripts). The library starts empty and the
// sample slots start as new default materials, as in a host just started.
void install_material_libraries(Scene& scene, const ClassDirectory& directory);
