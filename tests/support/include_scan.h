// Reading the #include lines of source files, and a throw-away tree of folders to show what an
// include check refuses.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

struct Include {
    std::string name;  // between the quotes or angle brackets
    bool angled;       // <name> rather than "name"
    int line;
};

inline std::vector<Include> IncludesOf(const std::filesystem::path& file) {
    static const std::regex directive(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        std::smatch m;
        if (std::regex_search(text, m, directive)) {
            found.push_back({m[2].str(), m[1].str() == "<", line});
        }
    }
    return found;
}

// A folder tree under the temporary directory, removed with the object.
class ScratchTree {
public:
    explicit ScratchTree(const std::vector<std::string>& folders)
        : root(std::filesystem::temp_directory_path() /
               ("kaleidra_includes_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root);
        for (const std::string& folder : folders) {
            std::filesystem::create_directories(root / folder);
        }
    }
    ~ScratchTree() { std::filesystem::remove_all(root); }
    ScratchTree(const ScratchTree&) = delete;
    ScratchTree& operator=(const ScratchTree&) = delete;

    void Write(const std::string& relative, const std::string& text) const {
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    }
    const std::filesystem::path root;
};
