// Saving and loading scenes. The file format is described at the top of SceneWriter.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/classes/ClassDirectory.h"
#include "host/classes/scene/Scene.h"
#include "host/classes/scene/SceneError.h"
#include "standin/ReferenceChains.h"

// The format tag and the one version this host reads and writes.
#define SCENE_FILE_FORMAT "kaleidra-scene"
#define SCENE_FILE_VERSION 1

// The longest chain of objects, each referring to the next, that a scene may hold: the chain
// references may make at all (standin/ReferenceChains.h), so that whatever is built can be
// saved and loaded again. Evaluating a map recurses through its sub-maps on a render thread,
// whose stack (4 MB, oneTBB's default for its workers) holds about 21,000 levels; the limit
// keeps half of that in reserve.
constexpr std::size_t kMaxSceneReferenceChain = kMaxReferenceChain;

// The largest scene file read, in bytes: 64 MiB, eight times a scene holding the longest chain
// of maps allowed (8 MB, about 800 bytes a map). Loaded, a scene takes about seven times its
// text in memory (measured on that chain); the limit is checked before any of the file is read.
constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{64} << 20;

// Writes scene to path, replacing it atomically (a symbolic link keeps pointing at the new
// file; a device, FIFO or folder at path is refused); the same scene saved to the same folder
// always gives the same bytes. File names (bitmap files) are written for the folder path names,
// as SavedFileNames.h tells. Every object reachable from the roots must belong to a class listed
// in directory, and no chain may be longer than kMaxSceneReferenceChain (what is saved loads
// again). Throws SceneError ("<path>: <place>: <reason>") and leaves an existing file untouched
// on failure.
//
// A scene loaded with objects whose plug-in is missing (Scene::MissingObjects) has lost them:
// saving it over the file it was read from would destroy the only copy, so that is refused
// (SceneError naming them); saved anywhere else, the file lacks them and the returned warnings
// ("<path>: saved without ...") say so. Otherwise no warnings.
std::vector<std::string> SaveScene(const std::string& path, Scene& scene,
                                   const ClassDirectory& directory);

// Reads the scene at path (a regular file of at most kMaxSceneFileBytes), creating each object
// through its class descriptor in directory (Create(TRUE)) and filling it through the reference
// protocol, its parameter blocks and the material-base setters, with undo recording and animate
// mode suspended; the scene's Folder() is path's folder. An object whose class is not in
// directory (a plug-in that is not loaded) is left out: every reference to it stays empty, the
// scene lists it in MissingObjects() and reports it in LoadWarnings() with the places that
// refer to it; what it alone referred to is not kept. Throws SceneError
// ("<path>: <place>: <reason>", or "<path>:<line>:<column>: ..." for a file that is not JSON);
// a failed load deletes everything it created.
std::unique_ptr<Scene> LoadScene(const std::string& path, const ClassDirectory& directory);
