// Keeps a fuzz input from writing outside the folders a fuzzing run owns. The script library
// creates, writes, renames and deletes files and folders wherever a script names them, and the
// fuzzer runs as the user who started it: a mutated input must not reach that user's files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh folder of its own under the system's temporary folder, made the working folder, so
// that the relative names scripts use land in it. Removed with everything in it when it goes or
// the process ends, however it ends: by a helper process started with it, which the
// confinement below (removing the folder itself is a write to the temporary folder) and a
// crash do not reach.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return path; }
    // Makes it the working folder again and empty (an input may have left files, or changed the
    // working folder), so that every input starts from the same files.
    void Reset() const;

private:
    std::filesystem::path path;
    int remover = -1;  // the helper removes the folder once this pipe's end is closed
};

// From now on this process and every process it starts may create, write, truncate, rename or
// delete files and folders only beneath the given folders (Linux's Landlock); reading stays
// allowed everywhere. Throws std::runtime_error when the kernel cannot confine the process:
// running hostile inputs unconfined is not an option.
void ConfineWritesBeneath(const std::vector<std::filesystem::path>& folders);

// Whether this kernel lets ConfineWritesBeneath confine (Landlock present and allowed).
bool KernelCanConfineWrites();

// The folders libFuzzer itself writes to, from its command line: the first corpus folder (new
// inputs go there) and the folder of -artifact_prefix (failing inputs; the working folder at
// start when none is given). None when no corpus folder is given: a replay of single files
// writes nothing.
std::vector<std::filesystem::path> FuzzerOutputFolders(const std::vector<std::string>& arguments,
                                                       const std::filesystem::path& startFolder);
