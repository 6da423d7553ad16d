// classOf, superClassOf and isKindOf over the host's objects: an object's class is the script
// class of its class descriptor (`classOf (StandardMaterial())` is StandardMaterial), its super
// class is `material` or `textureMap` (also the super class of the class itself), and both are
// kinds of it.
#pragma once

// Defines the globals `material` and `textureMap` (where no script defined them first) and
// installs the queries in the script runtime.
void install_host_class_queries();
