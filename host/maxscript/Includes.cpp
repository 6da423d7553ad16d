// `include "file.ms"`: see Includes.h.
#include "host/maxscript/Includes.h"

#include <system_error>

#include "host/maxscript/CaseFold.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/ScriptPaths.h"
#include "host/maxscript/SourceFiles.h"
#include "host/maxscript/SourceNames.h"

namespace mxs::detail {

namespace {

// Files nested deeper than this are refused: a chain of includes this long is a mistake, and
// each level holds a lexer and its file's text.
constexpr std::size_t kDeepestInclude = 64;

std::filesystem::path same_file_key(const std::filesystem::path& p) {
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(p, ec);
    return ec ? p : canonical;
}

}  // namespace

IncludingLexer::IncludingLexer(const std::wstring& text, const MCHAR* source) {
    Included top;
    top.lexer = std::make_unique<Lexer>(text, source);
    if (const std::wstring* running = running_source_file()) {
        top.file = native_path(*running);
    }
    files.push_back(std::move(top));
}

Token IncludingLexer::raw() {
    while (true) {
        Token t;
        if (held) {
            t = std::move(*held);
            held.reset();
        } else {
            t = files.back().lexer->next();
        }
        if (t.kind == Tok::End && files.size() > 1) {
            files.pop_back();
            continue;
        }
        // A name used as `include` followed by something other than a file name is an
        // ordinary identifier (a variable may be called include).
        if (t.kind == Tok::Identifier && fold_case(t.text) == L"include") {
            Token name = files.back().lexer->next();
            if (name.kind == Tok::String) {
                open(name);
                continue;
            }
            held = std::move(name);
        }
        return t;
    }
}

Token IncludingLexer::next() {
    // The lexer gives one Newline for any run of line ends; an included file's last line end
    // and the one after the include would otherwise be two.
    while (true) {
        Token t = raw();
        const bool newline = t.kind == Tok::Newline;
        if (newline && after_newline) {
            continue;
        }
        after_newline = newline;
        return t;
    }
}

void IncludingLexer::open(const Token& name) {
    const std::filesystem::path given = native_path(name.text);
    std::filesystem::path found = given;
    const std::filesystem::path& from = files.back().file;
    if (given.is_relative() && !from.empty()) {
        std::filesystem::path beside = from.parent_path() / given;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            found = beside;
        }
    }
    auto text = std::make_unique<std::wstring>();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec) || !read_text_file(found, *text)) {
        throw CompileError(L"include: cannot open the file: \"" + name.text + L"\"", name.at);
    }
    const std::filesystem::path key = same_file_key(found);
    for (const Included& f : files) {
        if (!f.file.empty() && same_file_key(f.file) == key) {
            throw CompileError(L"include: the file includes itself: \"" + name.text + L"\"",
                               name.at);
        }
    }
    if (files.size() > kDeepestInclude) {
        throw CompileError(L"include: files nested too deeply: \"" + name.text + L"\"", name.at);
    }
    Included inner;
    inner.text = std::move(text);
    inner.file = found;
    inner.lexer = std::make_unique<Lexer>(*inner.text, intern_source_name(script_text(found)));
    files.push_back(std::move(inner));
}

}  // namespace mxs::detail
