// `include "file.ms"`: the file's text stands in for the two tokens, as the script is read.
// The file is found beside the file that includes it (the script being run, for the first
// level), else as given. A file that includes itself, directly or through others, is a
// syntax error rather than an endless read, and so is more included text, all files and
// repeats counted, than the longest script the host runs: files that each include the next
// several times would otherwise make a read that takes hours.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/maxscript/Lexer.h"

namespace mxs::detail {

class IncludingLexer {
public:
    // As Lexer's: `text` must outlive this.
    IncludingLexer(const std::wstring& text, const MCHAR* source);

    // The next token, from the innermost included file; End only at the end of the script.
    Token next();

private:
    // A file an include names, read once however often it is included.
    struct Resolved {
        std::filesystem::path file;
        std::filesystem::path key;  // the same for every path of the same file
        std::shared_ptr<const std::wstring> text;
        const MCHAR* source = nullptr;  // its name in error reports
    };
    struct Included {
        std::shared_ptr<const std::wstring> text;  // held apart: the lexer keeps a reference
        std::unique_ptr<Lexer> lexer;
        std::filesystem::path file;  // empty for the text the script was given as
        std::filesystem::path key;
    };
    Token raw();
    void open(const Token& name);
    const Resolved& resolve(const Token& name);

    std::vector<Included> files;
    // By the including file and the name as written there.
    std::map<std::pair<std::filesystem::path, std::wstring>, Resolved> resolved;
    std::size_t included_characters = 0;  // of every file included so far, repeats counted
    std::optional<Token> held;            // a token read after `include` that named no file
    bool after_newline = false;
    std::size_t tokens_read = 0;
};

}  // namespace mxs::detail
