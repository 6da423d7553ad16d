// Recursive-descent parser. Newlines end expressions except where an expression is plainly
// incomplete (after an operator, `then`, `do`, `=`, ...), where they are skipped.
#include <set>

#include "host/maxscript/Ast.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Lexer.h"
#include "maxscript/kernel/exceptions.h"

namespace {

const std::set<std::wstring>& reserved_words() {
    static const std::set<std::wstring> words = {
        L"and",   L"as",     L"by",  L"case",  L"catch",    L"collect", L"continue", L"do",
        L"else",  L"exit",   L"fn",  L"for",   L"function", L"global",  L"if",       L"in",
        L"local", L"mapped", L"not", L"of",    L"or",       L"return",  L"struct",   L"then",
        L"throw", L"to",     L"try", L"where", L"while",    L"with",    L"public",   L"private"};
    return words;
}

class Parser {
public:
    explicit Parser(std::vector<Token> all) : tokens(std::move(all)) {}

    std::vector<AstPtr> script() {
        std::vector<AstPtr> out;
        skip_newlines();
        while (peek().kind != Tok::End) {
            out.push_back(expression());
            end_of_expression();
        }
        return out;
    }

private:
    static constexpr int kMaxNesting = 400;
    std::vector<Token> tokens;
    std::size_t pos = 0;
    int nesting = 0;

    // Left-associative chains (a + b + c ..., a.b.c ...) nest as deeply as they are long.
    struct ChainDepth {
        explicit ChainDepth(Parser& p) : parser(p) {}
        void deeper() {
            ++added;
            if (++parser.nesting > kMaxNesting) {
                parser.fail(L"Expression nested too deeply");
            }
        }
        ~ChainDepth() { parser.nesting -= added; }
        Parser& parser;
        int added = 0;
    };

    struct NestingGuard {
        explicit NestingGuard(Parser& p) : parser(p) {
            if (++parser.nesting > kMaxNesting) {
                parser.fail(L"Expression nested too deeply");
            }
        }
        ~NestingGuard() { --parser.nesting; }
        Parser& parser;
    };

    const Token& peek(std::size_t ahead = 0) const {
        const std::size_t i = pos + ahead;
        return i < tokens.size() ? tokens[i] : tokens.back();
    }
    const Token& next() {
        const Token& t = peek();
        if (pos < tokens.size() - 1) {
            ++pos;
        }
        return t;
    }
    [[noreturn]] void fail(const std::wstring& msg) const { fail_at(peek(), msg); }
    [[noreturn]] static void fail_at(const Token& t, const std::wstring& msg) {
        std::wstring what;
        switch (t.kind) {
            case Tok::End:
                what = L"end of script";
                break;
            case Tok::Newline:
                what = L"end of line";
                break;
            case Tok::String:
                what = L"\"" + t.text + L"\"";
                break;
            default:
                what = L"\"" + t.text + L"\"";
        }
        throw CompileError(msg + L", got " + what, t.line, t.column);
    }

    bool is_word(const Token& t, const wchar_t* word) const {
        return t.kind == Tok::Identifier && fold_case(t.text) == word;
    }
    bool is_punct(const Token& t, const wchar_t* p) const {
        return t.kind == Tok::Punct && t.text == p;
    }
    bool is_reserved(const Token& t) const {
        return t.kind == Tok::Identifier && reserved_words().count(fold_case(t.text)) != 0;
    }
    void skip_newlines() {
        while (peek().kind == Tok::Newline) {
            next();
        }
    }
    // True (and consumed) when `word` follows, possibly on a later line.
    bool accept_word_across_lines(const wchar_t* word) {
        std::size_t ahead = 0;
        while (peek(ahead).kind == Tok::Newline) {
            ++ahead;
        }
        if (!is_word(peek(ahead), word)) {
            return false;
        }
        pos += ahead + 1;
        return true;
    }
    void expect_word(const wchar_t* word) {
        if (!accept_word_across_lines(word)) {
            fail(std::wstring(L"Expected \"") + word + L"\"");
        }
        skip_newlines();
    }
    void expect_punct(const wchar_t* p) {
        if (!is_punct(peek(), p)) {
            fail(std::wstring(L"Expected \"") + p + L"\"");
        }
        next();
    }
    void end_of_expression() {
        if (peek().kind == Tok::End) {
            return;
        }
        if (peek().kind != Tok::Newline) {
            fail(L"Expected end of expression");
        }
        skip_newlines();
    }
    AstPtr node(AstKind k, const Token& at) const {
        return std::make_unique<Ast>(k, at.line, at.column);
    }

    AstPtr expression() {
        NestingGuard guard(*this);
        const Token& t = peek();
        if (t.kind == Tok::Identifier) {
            const std::wstring w = fold_case(t.text);
            if (w == L"local" || w == L"global") {
                return declaration(w == L"global");
            }
            if (w == L"fn" || w == L"function" || w == L"mapped") {
                return function_definition();
            }
            if (w == L"struct") {
                return struct_definition();
            }
            if (w == L"if") {
                return if_expression();
            }
            if (w == L"while") {
                return while_loop();
            }
            if (w == L"do") {
                return do_while_loop();
            }
            if (w == L"for") {
                return for_loop();
            }
            if (w == L"try") {
                return try_expression();
            }
            if (w == L"case") {
                return case_expression();
            }
            if (w == L"return" || w == L"throw") {
                auto n = node(w == L"return" ? AstKind::Return : AstKind::Throw, next());
                if (w == L"throw" && is_punct(peek(), L"(") && is_punct(peek(1), L")")) {
                    next();  // `throw()` raises the handled error again
                    next();
                } else if (starts_operand_or_expression()) {
                    n->kids.push_back(expression());
                }
                return n;
            }
            if (w == L"exit") {
                auto n = node(AstKind::Exit, next());
                if (accept_word_across_lines(L"with")) {
                    skip_newlines();
                    n->kids.push_back(expression());
                }
                return n;
            }
            if (w == L"continue") {
                return node(AstKind::Continue, next());
            }
        }
        return assignment();
    }

    bool starts_operand_or_expression() const {
        const Token& t = peek();
        if (t.kind == Tok::Newline || t.kind == Tok::End) {
            return false;
        }
        if (t.kind == Tok::Punct) {
            return t.text == L"(" || t.text == L"-";
        }
        if (t.kind == Tok::Identifier && is_reserved(t)) {
            const std::wstring w = fold_case(t.text);
            return w == L"if" || w == L"not" || w == L"fn" || w == L"function" || w == L"for" ||
                   w == L"while" || w == L"do" || w == L"try" || w == L"case";
        }
        return true;
    }

    AstPtr declaration(bool global) {
        const Token& kw = next();
        AstPtr decls = node(AstKind::Declarations, kw);
        do {
            skip_newlines();
            const Token& name = next();
            if (name.kind != Tok::Identifier || is_reserved(name)) {
                fail_at(name, L"Expected a variable name");
            }
            auto d = node(global ? AstKind::GlobalDecl : AstKind::LocalDecl, name);
            d->text = name.text;
            if (is_punct(peek(), L"=")) {
                next();
                skip_newlines();
                d->kids.push_back(expression());
            }
            decls->kids.push_back(std::move(d));
        } while (is_punct(peek(), L",") && (next(), true));
        if (decls->kids.size() == 1) {
            return std::move(decls->kids.front());
        }
        return decls;
    }

    AstPtr function_definition() {
        const bool mapped = is_word(peek(), L"mapped");
        if (mapped) {
            next();
        }
        const Token& kw = next();
        if (!is_word(kw, L"fn") && !is_word(kw, L"function")) {
            fail_at(kw, L"Expected \"fn\"");
        }
        const Token& name = next();
        if (name.kind != Tok::Identifier || is_reserved(name)) {
            fail_at(name, L"Expected a function name");
        }
        auto f = node(AstKind::Function, name);
        f->text = name.text;
        f->mapped = mapped;
        std::vector<AstPtr> defaults;
        while (!is_punct(peek(), L"=")) {
            const bool by_ref = is_punct(peek(), L"&");
            if (by_ref) {
                next();
            }
            const Token& p = next();
            if (p.kind != Tok::Identifier || is_reserved(p)) {
                fail_at(p, L"Expected a parameter name or \"=\"");
            }
            if (is_punct(peek(), L":")) {
                if (by_ref) {
                    fail_at(p, L"Keyword parameters cannot be by reference");
                }
                next();
                f->keywords.push_back(p.text);
                if (!is_punct(peek(), L"=") && peek().kind != Tok::Newline &&
                    !(peek().kind == Tok::Identifier && is_punct(peek(1), L":"))) {
                    defaults.push_back(operand_with_postfix());
                } else {
                    defaults.push_back(nullptr);
                }
            } else {
                if (!f->keywords.empty()) {
                    fail_at(p, L"Positional parameters must come before keyword parameters");
                }
                f->names.push_back(p.text);
                f->by_ref.push_back(by_ref);
            }
        }
        next();  // '='
        skip_newlines();
        f->kids.push_back(expression());
        for (auto& d : defaults) {
            f->kids.push_back(std::move(d));
        }
        return f;
    }

    // `on create do expr`, `on clone do expr`.
    AstPtr struct_event() {
        next();
        const Token& event = next();
        const std::wstring which = fold_case(event.text);
        if (event.kind != Tok::Identifier || (which != L"create" && which != L"clone")) {
            fail_at(event, L"Expected \"create\" or \"clone\" after \"on\" in a structure");
        }
        auto e = node(AstKind::StructEvent, event);
        e->text = which;
        if (!is_word(peek(), L"do")) {
            fail(L"Expected \"do\" after the structure event");
        }
        next();
        skip_newlines();
        e->kids.push_back(expression());
        return e;
    }

    AstPtr struct_definition() {
        next();
        const Token& name = next();
        if (name.kind != Tok::Identifier || is_reserved(name)) {
            fail_at(name, L"Expected a structure name");
        }
        auto s = node(AstKind::Struct, name);
        s->text = name.text;
        skip_newlines();
        expect_punct(L"(");
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            if (is_word(peek(), L"public") || is_word(peek(), L"private")) {
                next();
                skip_newlines();
                continue;
            }
            if (is_word(peek(), L"fn") || is_word(peek(), L"function") ||
                is_word(peek(), L"mapped")) {
                s->kids.push_back(function_definition());
            } else if (is_word(peek(), L"on")) {
                s->kids.push_back(struct_event());
            } else {
                const Token& field = next();
                if (field.kind != Tok::Identifier || is_reserved(field)) {
                    fail_at(field, L"Expected a member name");
                }
                auto f = node(AstKind::StructField, field);
                f->text = field.text;
                if (is_punct(peek(), L"=")) {
                    next();
                    skip_newlines();
                    f->kids.push_back(expression());
                }
                s->kids.push_back(std::move(f));
            }
            skip_newlines();
            if (is_punct(peek(), L",")) {
                next();
                skip_newlines();
                if (is_punct(peek(), L")")) {
                    fail(L"Expected a member after \",\"");
                }
            } else if (!is_punct(peek(), L")")) {
                fail(L"Expected \",\" or \")\" in structure definition");
            }
        }
        next();
        return s;
    }

    AstPtr if_expression() {
        auto n = node(AstKind::If, next());
        skip_newlines();
        n->kids.push_back(expression());
        if (!accept_word_across_lines(L"then") && !accept_word_across_lines(L"do")) {
            fail(L"Expected \"then\" or \"do\"");
        }
        skip_newlines();
        n->kids.push_back(expression());
        if (accept_word_across_lines(L"else")) {
            skip_newlines();
            n->kids.push_back(expression());
        }
        return n;
    }

    AstPtr while_loop() {
        auto n = node(AstKind::While, next());
        skip_newlines();
        n->kids.push_back(expression());
        expect_word(L"do");
        n->kids.push_back(expression());
        return n;
    }

    AstPtr do_while_loop() {
        auto n = node(AstKind::DoWhile, next());
        skip_newlines();
        n->kids.push_back(expression());
        expect_word(L"while");
        n->kids.push_back(expression());
        return n;
    }

    AstPtr for_loop() {
        const Token& kw = next();
        const Token& var = next();
        if (var.kind != Tok::Identifier || is_reserved(var)) {
            fail_at(var, L"Expected a loop variable");
        }
        // `for x, i, j in a`: the element's index and its index among the filtered ones.
        std::vector<std::wstring> index_names;
        while (is_punct(peek(), L",") && index_names.size() < 2) {
            next();
            const Token& index = next();
            if (index.kind != Tok::Identifier || is_reserved(index)) {
                fail_at(index, L"Expected an index variable");
            }
            index_names.push_back(index.text);
        }
        AstPtr n;
        if (is_punct(peek(), L"=")) {
            if (!index_names.empty()) {
                fail(L"Index variables need a \"for ... in\" loop");
            }
            next();
            n = node(AstKind::ForTo, kw);
            skip_newlines();
            n->kids.push_back(expression());
            expect_word(L"to");
            n->kids.push_back(expression());
            if (accept_word_across_lines(L"by")) {
                skip_newlines();
                n->kids.push_back(expression());
            } else {
                n->kids.push_back(nullptr);
            }
        } else if (is_word(peek(), L"in")) {
            next();
            n = node(AstKind::ForIn, kw);
            skip_newlines();
            n->kids.push_back(expression());
        } else {
            fail(L"Expected \"=\" or \"in\" after the loop variable");
        }
        n->text = var.text;
        n->names = index_names;
        // `while` ends the loop, `where` skips a turn; each at most once, in either order.
        AstPtr where, while_condition;
        for (int i = 0; i < 2; ++i) {
            if (!where && accept_word_across_lines(L"where")) {
                skip_newlines();
                where = expression();
            } else if (!while_condition && accept_word_across_lines(L"while")) {
                skip_newlines();
                while_condition = expression();
            }
        }
        n->kids.push_back(std::move(where));
        n->kids.push_back(std::move(while_condition));
        if (accept_word_across_lines(L"collect")) {
            n->collect = true;
        } else if (!accept_word_across_lines(L"do")) {
            fail(L"Expected \"do\" or \"collect\"");
        }
        skip_newlines();
        n->kids.push_back(expression());
        return n;
    }

    AstPtr try_expression() {
        auto n = node(AstKind::Try, next());
        skip_newlines();
        n->kids.push_back(expression());
        expect_word(L"catch");
        n->kids.push_back(expression());
        return n;
    }

    AstPtr case_expression() {
        auto n = node(AstKind::Case, next());
        if (is_word(peek(), L"of")) {
            n->kids.push_back(nullptr);
        } else {
            n->kids.push_back(expression());
        }
        expect_word(L"of");
        expect_punct(L"(");
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            if (is_word(peek(), L"default") && is_punct(peek(1), L":")) {
                next();
                n->kids.push_back(nullptr);
            } else {
                n->kids.push_back(operand_with_postfix());
            }
            expect_punct(L":");
            skip_newlines();
            n->kids.push_back(expression());
            end_of_case_item();
        }
        next();
        return n;
    }
    void end_of_case_item() {
        if (is_punct(peek(), L")")) {
            return;
        }
        if (peek().kind != Tok::Newline) {
            fail(L"Expected end of case item");
        }
        skip_newlines();
    }

    static bool assignable(const Ast& a) {
        return a.kind == AstKind::Identifier || a.kind == AstKind::GlobalRef ||
               a.kind == AstKind::Property || a.kind == AstKind::Index;
    }

    AstPtr assignment() {
        AstPtr left = or_expression();
        const Token& t = peek();
        if (t.kind == Tok::Punct && (t.text == L"=" || t.text == L"+=" || t.text == L"-=" ||
                                     t.text == L"*=" || t.text == L"/=")) {
            if (!assignable(*left)) {
                fail(L"Cannot assign to this expression");
            }
            auto n = node(AstKind::Assign, t);
            n->text = t.text;
            next();
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back(expression());
            return n;
        }
        return left;
    }

    AstPtr or_expression() {
        AstPtr left = and_expression();
        ChainDepth depth(*this);
        while (is_word(peek(), L"or")) {
            depth.deeper();
            auto n = node(AstKind::Or, next());
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back(and_expression());
            left = std::move(n);
        }
        return left;
    }

    AstPtr and_expression() {
        AstPtr left = not_expression();
        ChainDepth depth(*this);
        while (is_word(peek(), L"and")) {
            depth.deeper();
            auto n = node(AstKind::And, next());
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back(not_expression());
            left = std::move(n);
        }
        return left;
    }

    AstPtr not_expression() {
        if (is_word(peek(), L"not")) {
            NestingGuard guard(*this);
            auto n = node(AstKind::Not, next());
            n->kids.push_back(not_expression());
            return n;
        }
        return comparison();
    }

    AstPtr comparison() {
        AstPtr left = sum();
        const Token& t = peek();
        if (t.kind == Tok::Punct && (t.text == L"==" || t.text == L"!=" || t.text == L"<" ||
                                     t.text == L">" || t.text == L"<=" || t.text == L">=")) {
            auto n = node(AstKind::Binary, t);
            n->text = t.text;
            next();
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back(sum());
            return n;
        }
        return left;
    }

    AstPtr binary_chain(AstPtr (Parser::*parse_operand)(), const wchar_t* op1, const wchar_t* op2) {
        AstPtr left = (this->*parse_operand)();
        ChainDepth depth(*this);
        while (is_punct(peek(), op1) || is_punct(peek(), op2)) {
            depth.deeper();
            auto n = node(AstKind::Binary, peek());
            n->text = next().text;
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back((this->*parse_operand)());
            left = std::move(n);
        }
        return left;
    }
    AstPtr sum() { return binary_chain(&Parser::product, L"+", L"-"); }
    AstPtr product() { return binary_chain(&Parser::power, L"*", L"/"); }

    AstPtr power() {
        AstPtr left = unary();
        if (is_punct(peek(), L"^")) {
            NestingGuard guard(*this);
            auto n = node(AstKind::Binary, next());
            n->text = L"^";
            skip_newlines();
            n->kids.push_back(std::move(left));
            n->kids.push_back(power());
            return n;
        }
        return left;
    }

    AstPtr unary() {
        if (is_punct(peek(), L"-")) {
            NestingGuard guard(*this);
            auto n = node(AstKind::Negate, next());
            n->kids.push_back(unary());
            return n;
        }
        return as_expression();
    }

    AstPtr as_expression() {
        AstPtr left = call();
        ChainDepth depth(*this);
        while (is_word(peek(), L"as")) {
            depth.deeper();
            auto n = node(AstKind::As, next());
            n->kids.push_back(std::move(left));
            n->kids.push_back(operand_with_postfix());
            left = std::move(n);
        }
        return left;
    }

    // Can the current token start a call argument?
    bool starts_argument() const {
        const Token& t = peek();
        switch (t.kind) {
            case Tok::Integer:
            case Tok::Integer64:
            case Tok::Float:
            case Tok::String:
            case Tok::NameLiteral:
            case Tok::ArrayOpen:
            case Tok::GlobalPrefix:
                return true;
            case Tok::Identifier:
                return !is_reserved(t) || is_punct(peek(1), L":");
            case Tok::Punct:
                if (t.text == L"(") {
                    return true;
                }
                // `f [1,2,3]`: a bracket after a space starts a point; directly after the
                // callee it indexes.
                if (t.text == L"[") {
                    return t.space_before;
                }
                if (t.text == L"&") {
                    return true;  // `f &v`: a by-reference argument
                }
                // `f -5`: a minus after a space and directly before its operand is a sign.
                return t.text == L"-" && t.space_before && !t.space_after;
            default:
                return false;
        }
    }

    AstPtr call() {
        AstPtr callee = operand_with_postfix();
        if (!starts_argument()) {
            return callee;
        }
        auto n = node(AstKind::Call, peek());
        n->line = callee->line;
        n->column = callee->column;
        n->kids.push_back(std::move(callee));
        std::vector<AstPtr> keyword_values;
        while (starts_argument()) {
            if (peek().kind == Tok::Identifier && is_punct(peek(1), L":")) {
                n->keywords.push_back(next().text);
                next();
                keyword_values.push_back(argument());
            } else {
                if (!keyword_values.empty()) {
                    fail(L"Positional argument after keyword arguments");
                }
                n->kids.push_back(argument());
            }
        }
        for (auto& k : keyword_values) {
            n->kids.push_back(std::move(k));
        }
        return n;
    }

    AstPtr argument() {
        if (is_punct(peek(), L"&")) {
            auto n = node(AstKind::Reference, next());
            n->kids.push_back(operand_with_postfix());
            return n;
        }
        if (is_punct(peek(), L"-")) {
            auto n = node(AstKind::Negate, next());
            n->kids.push_back(operand_with_postfix());
            return n;
        }
        return operand_with_postfix();
    }

    AstPtr operand_with_postfix() {
        AstPtr v = operand();
        ChainDepth depth(*this);
        while (true) {
            depth.deeper();
            const Token& t = peek();
            if (is_punct(t, L".")) {
                next();
                const Token& prop = next();
                if (prop.kind != Tok::Identifier) {
                    fail_at(prop, L"Expected a property name after \".\"");
                }
                auto n = node(AstKind::Property, prop);
                n->text = prop.text;
                n->kids.push_back(std::move(v));
                v = std::move(n);
            } else if (is_punct(t, L"[") && !t.space_before) {
                auto n = node(AstKind::Index, next());
                skip_newlines();
                n->kids.push_back(std::move(v));
                n->kids.push_back(expression());
                skip_newlines();
                expect_punct(L"]");
                v = std::move(n);
            } else if (is_punct(t, L"(") && !t.space_before && is_punct(peek(1), L")")) {
                auto n = node(AstKind::Call, t);
                n->line = v->line;
                n->column = v->column;
                next();
                next();
                n->kids.push_back(std::move(v));
                v = std::move(n);
            } else {
                return v;
            }
        }
    }

    AstPtr operand() {
        NestingGuard guard(*this);
        const Token& t = peek();
        switch (t.kind) {
            case Tok::Integer: {
                auto n = node(AstKind::Integer, next());
                n->int_value = t.int_value;
                return n;
            }
            case Tok::Integer64: {
                auto n = node(AstKind::Integer64, next());
                n->int64_value = t.int64_value;
                return n;
            }
            case Tok::Float: {
                auto n = node(AstKind::Float, next());
                n->float_value = t.float_value;
                return n;
            }
            case Tok::String: {
                auto n = node(AstKind::String, next());
                n->text = t.text;
                return n;
            }
            case Tok::NameLiteral: {
                auto n = node(AstKind::Name, next());
                n->text = t.text;
                return n;
            }
            case Tok::ArrayOpen:
                return array_literal();
            case Tok::GlobalPrefix: {
                next();
                const Token& name = next();
                if (name.kind != Tok::Identifier || is_reserved(name)) {
                    fail_at(name, L"Expected a global name after \"::\"");
                }
                auto n = node(AstKind::GlobalRef, name);
                n->text = name.text;
                return n;
            }
            case Tok::Identifier: {
                if (is_reserved(t)) {
                    const std::wstring w = fold_case(t.text);
                    if (w == L"if" || w == L"for" || w == L"while" || w == L"do" || w == L"try" ||
                        w == L"case" || w == L"fn" || w == L"function") {
                        return expression();
                    }
                    fail(L"Unexpected keyword");
                }
                auto n = node(AstKind::Identifier, next());
                n->text = t.text;
                return n;
            }
            case Tok::Punct:
                if (t.text == L"(") {
                    return block();
                }
                if (t.text == L"[") {
                    return point_literal();
                }
                if (t.text == L"-") {
                    auto n = node(AstKind::Negate, next());
                    n->kids.push_back(operand_with_postfix());
                    return n;
                }
                fail(L"Expected an expression");
            default:
                fail(L"Expected an expression");
        }
    }

    AstPtr block() {
        auto n = node(AstKind::Block, next());
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            if (peek().kind == Tok::End) {
                fail(L"Expected \")\"");
            }
            n->kids.push_back(expression());
            if (!is_punct(peek(), L")")) {
                if (peek().kind != Tok::Newline) {
                    fail(L"Expected \")\" or end of expression");
                }
                skip_newlines();
            }
        }
        next();
        return n;
    }

    AstPtr point_literal() {
        auto n = node(AstKind::PointLiteral, next());
        skip_newlines();
        while (true) {
            n->kids.push_back(expression());
            skip_newlines();
            if (is_punct(peek(), L"]")) {
                break;
            }
            expect_punct(L",");
            skip_newlines();
        }
        if (n->kids.size() < 2 || n->kids.size() > 3) {
            throw CompileError(L"A point has 2 or 3 components", n->line, n->column);
        }
        next();
        return n;
    }

    AstPtr array_literal() {
        auto n = node(AstKind::ArrayLiteral, next());
        skip_newlines();
        if (is_punct(peek(), L")")) {
            next();
            return n;
        }
        while (true) {
            n->kids.push_back(expression());
            skip_newlines();
            if (is_punct(peek(), L")")) {
                next();
                return n;
            }
            expect_punct(L",");
            skip_newlines();
        }
    }
};

}  // namespace

std::vector<AstPtr> parse_script(const std::wstring& text) {
    return Parser(tokenize(text)).script();
}
