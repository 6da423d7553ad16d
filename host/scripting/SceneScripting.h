// A loaded scene as scripts reach it: every class the host knows (the plug-in's included) is a
// script class by its class name, `getClassInstances cls` lists the scene's objects of a
// class, and `sceneMaterials["Floor"]` finds a root material or map by name.
#pragma once

class ClassDirectory;
class Scene;

// Defines the globals for scene and the classes of directory; both must outlive every script
// run afterwards. Calls install_host_script_classes.
void install_scene_script_globals(Scene& scene, const ClassDirectory& directory);
