// `include "file.ms"`: see Includes.h.
#include "host/maxscript/Includes.h"

#include <system_error>

#include "host/maxscript/CaseFold.h"
#include "host/maxscript/FileText.h"
#include "host/maxscript/ScriptPaths.h"
#include "host/maxscript/SourceFiles.h"
#include "host/maxscript/SourceNames.h"
#include "standin/ScriptRuntime.h"

namespace mxs::detail {

namespace {

// Files nested deeper than this are refused: a chain of includes this long is a mistake, and
// each level holds a lexer and its file's text.
constexpr std::size_t kDeepestInclude = 64;
// The most text the includes of one script may add, all files and repeats counted: as much as
// the longest script file the host runs (16 MiB).
constexpr std::size_t kLongestIncludedText = std::size_t{16} << 20;
// Tokens read between two looks at the script's clock.
constexpr std::size_t kTokensPerClockCheck = 4096;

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
        top.key = same_file_key(top.file);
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
    // A long script (its own text or what its includes add) takes seconds to read: the
    // script's clock runs meanwhile.
    if (++tokens_read % kTokensPerClockCheck == 0) {
        check_script_interrupt();
    }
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

const IncludingLexer::Resolved& IncludingLexer::resolve(const Token& name) {
    const std::filesystem::path& from = files.back().file;
    auto lookup = std::make_pair(from, name.text);
    if (auto it = resolved.find(lookup); it != resolved.end()) {
        return it->second;
    }
    const std::filesystem::path given = native_path(name.text);
    std::filesystem::path found = given;
    if (given.is_relative() && !from.empty()) {
        std::filesystem::path beside = from.parent_path() / given;
        std::error_code ec;
        if (std::filesystem::is_regular_file(beside, ec)) {
            found = beside;
        }
    }
    auto text = std::make_shared<std::wstring>();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(found, ec) || !read_text_file(found, *text)) {
        throw CompileError(L"include: cannot open the file: \"" + name.text + L"\"", name.at);
    }
    Resolved r;
    r.key = same_file_key(found);
    r.source = intern_source_name(script_text(found));
    r.file = std::move(found);
    r.text = std::move(text);
    return resolved.emplace(std::move(lookup), std::move(r)).first->second;
}

void IncludingLexer::open(const Token& name) {
    // Reading included files is no loop turn of the script, so it looks at the clock itself.
    check_script_interrupt();
    const Resolved& r = resolve(name);
    for (const Included& f : files) {
        if (!f.file.empty() && f.key == r.key) {
            throw CompileError(L"include: the file includes itself: \"" + name.text + L"\"",
                               name.at);
        }
    }
    if (files.size() > kDeepestInclude) {
        throw CompileError(L"include: files nested too deeply: \"" + name.text + L"\"", name.at);
    }
    if (r.text->size() > kLongestIncludedText - included_characters) {
        throw CompileError(L"include: the included files hold more than " +
                               std::to_wstring(kLongestIncludedText) +
                               L" characters in all, repeats counted: \"" + name.text + L"\"",
                           name.at);
    }
    included_characters += r.text->size();
    Included inner;
    inner.text = r.text;
    inner.file = r.file;
    inner.key = r.key;
    inner.lexer = std::make_unique<Lexer>(*inner.text, r.source);
    files.push_back(std::move(inner));
}

}  // namespace mxs::detail
