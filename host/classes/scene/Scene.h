// A scene as the host saves and loads it: named roots, each a map or a material. The scene holds
// a reference to each root; whatever the roots refer to belongs to the scene through them.
// Deleting the scene drops the roots (deleted when nothing else refers to them).
#pragma once

#include <string>
#include <vector>

#include "imtl.h"

class Scene : public ReferenceMaker {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    ~Scene() override;

    // Adds a root under name; root may be null (an empty root). False when the name is taken.
    bool AddRoot(const MSTR& name, MtlBase* root);
    int NumRoots() const { return static_cast<int>(names.size()); }
    const MSTR& RootName(int i) const { return names.at(static_cast<std::size_t>(i)); }
    // Null when the root is empty or was deleted.
    MtlBase* GetRoot(int i);
    // The root named name, or null.
    MtlBase* FindRoot(const MSTR& name);

    // What loading the scene noticed without refusing it (values outside their parameter's
    // range, kept as saved), each "<file>: <place>: <what>", in file order.
    const std::vector<std::string>& LoadWarnings() const { return loadWarnings; }
    void AddLoadWarning(const std::string& warning) { loadWarnings.push_back(warning); }

    // The objects of the file whose class no loaded plug-in offers, one description each
    // ("objects[2] (class \"Tile Test\", super class ..., class ...)"), in file order. They were
    // left out of the scene: every reference to them is empty. Saving over the file they were
    // read from would lose them, so SaveScene refuses it.
    const std::vector<std::string>& MissingObjects() const { return missingObjects; }
    void AddMissingObject(const std::string& description) { missingObjects.push_back(description); }
    // The file the scene was read from, absolute from the working folder of the load; empty for
    // a scene made in memory.
    const std::string& SourceFile() const { return sourceFile; }
    void SetSourceFile(const std::string& absolutePath) { sourceFile = absolutePath; }

    // The absolute folder of the file the scene was read from, its links kept as the path named
    // them; empty for a scene made in memory. Its relative file names belong there: the renderer
    // looks for them from the working folder, then there. Saving elsewhere leaves it as it is,
    // since the names the scene holds do not change.
    const std::string& Folder() const { return folder; }
    void SetFolder(const std::string& absoluteFolder) { folder = absoluteFolder; }

    int NumRefs() override { return NumRoots(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle rtarg) override;
    RefResult NotifyRefChanged(const Interval&, RefTargetHandle, PartID&, RefMessage,
                               BOOL) override {
        return REF_SUCCEED;
    }

private:
    std::vector<MSTR> names;
    std::vector<RefTargetHandle> roots;
    std::vector<std::string> loadWarnings;
    std::vector<std::string> missingObjects;
    std::string sourceFile;
    std::string folder;
};
