// `include "file.ms"`: the file's text stands in for the two tokens, as the script is read.
// The file is found beside the file that includes it (the script being run, for the first
// level), else as given. A file that includes itself, directly or through others, is a
// syntax error rather than an endless read.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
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
    struct Included {
        std::unique_ptr<std::wstring> text;  // held apart: the lexer keeps a reference to it
        std::unique_ptr<Lexer> lexer;
        std::filesystem::path file;  // empty for the text the script was given as
    };
    Token raw();
    void open(const Token& name);

    std::vector<Included> files;
    std::optional<Token> held;  // a token read after `include` that named no file
    bool after_newline = false;
};

}  // namespace mxs::detail
