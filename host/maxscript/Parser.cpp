// Recursive-descent parser. Newlines end expressions except where an expression is plainly
// incomplete (after an operator, `then`, `do`, `=`, ...), where they are skipped.
#include <set>

#include "host/maxscript/Ast.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Lexer.h"
#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

namespace {

using ast::NodePtr;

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

    std::vector<NodePtr> script() {
        std::vector<NodePtr> out;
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
        throw CompileError(msg + L", got " + what, t.at);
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
    template <typename T>
    static std::unique_ptr<T> node(const Token& at) {
        return std::make_unique<T>(at.at);
    }

    NodePtr expression() {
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
            if (w == L"return") {
                auto n = node<ast::Return>(next());
                n->value = optional_operand();
                return n;
            }
            if (w == L"throw") {
                auto n = node<ast::Throw>(next());
                if (is_punct(peek(), L"(") && is_punct(peek(1), L")")) {
                    next();  // `throw()` raises the handled error again
                    next();
                } else {
                    n->value = optional_operand();
                }
                return n;
            }
            if (w == L"exit") {
                auto n = node<ast::Exit>(next());
                if (accept_word_across_lines(L"with")) {
                    skip_newlines();
                    n->value = expression();
                }
                return n;
            }
            if (w == L"continue") {
                return node<ast::Continue>(next());
            }
        }
        return assignment();
    }

    // The value of `return` or `throw`, when one follows on the same line.
    NodePtr optional_operand() { return starts_operand_or_expression() ? expression() : nullptr; }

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

    NodePtr declaration(bool global) {
        auto decls = node<ast::Declarations>(next());
        do {
            skip_newlines();
            const Token& name = next();
            if (name.kind != Tok::Identifier || is_reserved(name)) {
                fail_at(name, L"Expected a variable name");
            }
            auto d = node<ast::Declaration>(name);
            d->global = global;
            d->name = name.text;
            d->init = optional_initial_value();
            decls->items.push_back(std::move(d));
        } while (is_punct(peek(), L",") && (next(), true));
        if (decls->items.size() == 1) {
            return std::move(decls->items.front());
        }
        return decls;
    }

    // `= value` after a declared name, or null.
    NodePtr optional_initial_value() {
        if (!is_punct(peek(), L"=")) {
            return nullptr;
        }
        next();
        skip_newlines();
        return expression();
    }

    NodePtr function_definition() {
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
        auto f = node<ast::Function>(name);
        f->name = name.text;
        f->mapped = mapped;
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
                NodePtr default_value;
                if (!is_punct(peek(), L"=") && peek().kind != Tok::Newline &&
                    !(peek().kind == Tok::Identifier && is_punct(peek(1), L":"))) {
                    default_value = operand_with_postfix();
                }
                f->keywords.push_back({p.text, std::move(default_value)});
            } else {
                if (!f->keywords.empty()) {
                    fail_at(p, L"Positional parameters must come before keyword parameters");
                }
                f->positional.push_back({p.text, by_ref});
            }
        }
        next();  // '='
        skip_newlines();
        f->body = expression();
        return f;
    }

    // `on create do expr`, `on clone do expr`.
    NodePtr struct_event() {
        next();
        const Token& event = next();
        const std::wstring which = fold_case(event.text);
        if (event.kind != Tok::Identifier || (which != L"create" && which != L"clone")) {
            fail_at(event, L"Expected \"create\" or \"clone\" after \"on\" in a structure");
        }
        auto e = node<ast::StructEvent>(event);
        e->event = which;
        if (!is_word(peek(), L"do")) {
            fail(L"Expected \"do\" after the structure event");
        }
        next();
        skip_newlines();
        e->body = expression();
        return e;
    }

    NodePtr struct_definition() {
        next();
        const Token& name = next();
        if (name.kind != Tok::Identifier || is_reserved(name)) {
            fail_at(name, L"Expected a structure name");
        }
        auto s = node<ast::Struct>(name);
        s->name = name.text;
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
                s->members.push_back(function_definition());
            } else if (is_word(peek(), L"on")) {
                s->members.push_back(struct_event());
            } else {
                const Token& field = next();
                if (field.kind != Tok::Identifier || is_reserved(field)) {
                    fail_at(field, L"Expected a member name");
                }
                auto f = node<ast::StructField>(field);
                f->name = field.text;
                f->init = optional_initial_value();
                s->members.push_back(std::move(f));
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

    NodePtr if_expression() {
        auto n = node<ast::If>(next());
        skip_newlines();
        n->condition = expression();
        if (!accept_word_across_lines(L"then") && !accept_word_across_lines(L"do")) {
            fail(L"Expected \"then\" or \"do\"");
        }
        skip_newlines();
        n->then_branch = expression();
        if (accept_word_across_lines(L"else")) {
            skip_newlines();
            n->else_branch = expression();
        }
        return n;
    }

    NodePtr while_loop() {
        auto n = node<ast::While>(next());
        skip_newlines();
        n->condition = expression();
        expect_word(L"do");
        n->body = expression();
        return n;
    }

    NodePtr do_while_loop() {
        auto n = node<ast::While>(next());
        n->test_first = false;
        skip_newlines();
        n->body = expression();
        expect_word(L"while");
        n->condition = expression();
        return n;
    }

    NodePtr for_loop() {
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
        std::unique_ptr<ast::ForLoop> loop;
        if (is_punct(peek(), L"=")) {
            if (!index_names.empty()) {
                fail(L"Index variables need a \"for ... in\" loop");
            }
            next();
            auto n = node<ast::ForTo>(kw);
            skip_newlines();
            n->from = expression();
            expect_word(L"to");
            n->to = expression();
            if (accept_word_across_lines(L"by")) {
                skip_newlines();
                n->by = expression();
            }
            loop = std::move(n);
        } else if (is_word(peek(), L"in")) {
            next();
            auto n = node<ast::ForIn>(kw);
            if (!index_names.empty()) {
                n->index_variable = index_names[0];
            }
            if (index_names.size() > 1) {
                n->filtered_variable = index_names[1];
            }
            skip_newlines();
            n->collection = expression();
            loop = std::move(n);
        } else {
            fail(L"Expected \"=\" or \"in\" after the loop variable");
        }
        loop->variable = var.text;
        // `while` ends the loop, `where` skips a turn; each at most once, in either order.
        for (int i = 0; i < 2; ++i) {
            if (!loop->where && accept_word_across_lines(L"where")) {
                skip_newlines();
                loop->where = expression();
            } else if (!loop->while_condition && accept_word_across_lines(L"while")) {
                skip_newlines();
                loop->while_condition = expression();
            }
        }
        if (accept_word_across_lines(L"collect")) {
            loop->collect = true;
        } else if (!accept_word_across_lines(L"do")) {
            fail(L"Expected \"do\" or \"collect\"");
        }
        skip_newlines();
        loop->body = expression();
        return loop;
    }

    NodePtr try_expression() {
        auto n = node<ast::Try>(next());
        skip_newlines();
        n->body = expression();
        expect_word(L"catch");
        n->handler = expression();
        return n;
    }

    NodePtr case_expression() {
        auto n = node<ast::Case>(next());
        if (!is_word(peek(), L"of")) {
            n->subject = expression();
        }
        expect_word(L"of");
        expect_punct(L"(");
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            ast::CaseItem item;
            if (is_word(peek(), L"default") && is_punct(peek(1), L":")) {
                next();
            } else {
                item.label = operand_with_postfix();
            }
            expect_punct(L":");
            skip_newlines();
            item.value = expression();
            n->items.push_back(std::move(item));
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

    static bool assignable(const ast::Node& a) {
        return a.kind == ast::Kind::Identifier || a.kind == ast::Kind::GlobalRef ||
               a.kind == ast::Kind::Property || a.kind == ast::Kind::Index;
    }

    NodePtr assignment() {
        NodePtr left = or_expression();
        const Token& t = peek();
        if (t.kind == Tok::Punct && (t.text == L"=" || t.text == L"+=" || t.text == L"-=" ||
                                     t.text == L"*=" || t.text == L"/=")) {
            if (!assignable(*left)) {
                fail(L"Cannot assign to this expression");
            }
            auto n = node<ast::Assign>(t);
            n->op = t.text;
            next();
            skip_newlines();
            n->target = std::move(left);
            n->value = expression();
            return n;
        }
        return left;
    }

    NodePtr or_expression() { return logical_chain(&Parser::and_expression, L"or", false); }
    NodePtr and_expression() { return logical_chain(&Parser::not_expression, L"and", true); }

    NodePtr logical_chain(NodePtr (Parser::*parse_operand)(), const wchar_t* word, bool is_and) {
        NodePtr left = (this->*parse_operand)();
        ChainDepth depth(*this);
        while (is_word(peek(), word)) {
            depth.deeper();
            auto n = node<ast::Logical>(next());
            n->is_and = is_and;
            skip_newlines();
            n->left = std::move(left);
            n->right = (this->*parse_operand)();
            left = std::move(n);
        }
        return left;
    }

    NodePtr not_expression() {
        if (is_word(peek(), L"not")) {
            NestingGuard guard(*this);
            auto n = node<ast::Not>(next());
            n->operand = not_expression();
            return n;
        }
        return comparison();
    }

    // The operator token is the current one; the right operand follows it.
    std::unique_ptr<ast::Binary> binary_operator(NodePtr left) {
        auto n = node<ast::Binary>(peek());
        n->op = next().text;
        skip_newlines();
        n->left = std::move(left);
        return n;
    }

    NodePtr comparison() {
        NodePtr left = sum();
        const Token& t = peek();
        if (t.kind == Tok::Punct && (t.text == L"==" || t.text == L"!=" || t.text == L"<" ||
                                     t.text == L">" || t.text == L"<=" || t.text == L">=")) {
            auto n = binary_operator(std::move(left));
            n->right = sum();
            return n;
        }
        return left;
    }

    NodePtr binary_chain(NodePtr (Parser::*parse_operand)(), const wchar_t* op1,
                         const wchar_t* op2) {
        NodePtr left = (this->*parse_operand)();
        ChainDepth depth(*this);
        while (is_punct(peek(), op1) || is_punct(peek(), op2)) {
            depth.deeper();
            auto n = binary_operator(std::move(left));
            n->right = (this->*parse_operand)();
            left = std::move(n);
        }
        return left;
    }
    NodePtr sum() { return binary_chain(&Parser::product, L"+", L"-"); }
    NodePtr product() { return binary_chain(&Parser::power, L"*", L"/"); }

    NodePtr power() {
        NodePtr left = unary();
        if (is_punct(peek(), L"^")) {
            NestingGuard guard(*this);
            auto n = binary_operator(std::move(left));
            n->right = power();
            return n;
        }
        return left;
    }

    // `-` before an operand; `parse_operand` parses what it negates.
    NodePtr negation(NodePtr (Parser::*parse_operand)()) {
        auto n = node<ast::Negate>(next());
        n->operand = (this->*parse_operand)();
        return n;
    }

    NodePtr unary() {
        if (is_punct(peek(), L"-")) {
            NestingGuard guard(*this);
            return negation(&Parser::unary);
        }
        return as_expression();
    }

    NodePtr as_expression() {
        NodePtr left = call();
        ChainDepth depth(*this);
        while (is_word(peek(), L"as")) {
            depth.deeper();
            auto n = node<ast::As>(next());
            n->value = std::move(left);
            n->target_class = operand_with_postfix();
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

    NodePtr call() {
        NodePtr callee = operand_with_postfix();
        if (!starts_argument()) {
            return callee;
        }
        auto n = std::make_unique<ast::Call>(callee->at);
        n->callee = std::move(callee);
        while (starts_argument()) {
            if (peek().kind == Tok::Identifier && is_punct(peek(1), L":")) {
                std::wstring name = next().text;
                next();
                n->keywords.push_back({std::move(name), argument()});
            } else {
                if (!n->keywords.empty()) {
                    fail(L"Positional argument after keyword arguments");
                }
                n->positional.push_back(argument());
            }
        }
        return n;
    }

    NodePtr argument() {
        if (is_punct(peek(), L"&")) {
            auto n = node<ast::Reference>(next());
            n->target = operand_with_postfix();
            return n;
        }
        if (is_punct(peek(), L"-")) {
            return negation(&Parser::operand_with_postfix);
        }
        return operand_with_postfix();
    }

    NodePtr operand_with_postfix() {
        NodePtr v = operand();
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
                auto n = node<ast::Property>(prop);
                n->name = prop.text;
                n->object = std::move(v);
                v = std::move(n);
            } else if (is_punct(t, L"[") && !t.space_before) {
                auto n = node<ast::Index>(next());
                skip_newlines();
                n->object = std::move(v);
                n->index = expression();
                skip_newlines();
                expect_punct(L"]");
                v = std::move(n);
            } else if (is_punct(t, L"(") && !t.space_before && is_punct(peek(1), L")")) {
                auto n = std::make_unique<ast::Call>(v->at);
                next();
                next();
                n->callee = std::move(v);
                v = std::move(n);
            } else {
                return v;
            }
        }
    }

    NodePtr operand() {
        NestingGuard guard(*this);
        const Token& t = peek();
        switch (t.kind) {
            case Tok::Integer: {
                auto n = node<ast::Integer>(next());
                n->value = t.int_value;
                return n;
            }
            case Tok::Integer64: {
                auto n = node<ast::Integer64>(next());
                n->value = t.int64_value;
                return n;
            }
            case Tok::Float: {
                auto n = node<ast::Float>(next());
                n->value = t.float_value;
                return n;
            }
            case Tok::String: {
                auto n = node<ast::String>(next());
                n->text = t.text;
                return n;
            }
            case Tok::NameLiteral: {
                auto n = node<ast::Name>(next());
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
                auto n = node<ast::GlobalRef>(name);
                n->name = name.text;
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
                auto n = node<ast::Identifier>(next());
                n->name = t.text;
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
                    return negation(&Parser::operand_with_postfix);
                }
                fail(L"Expected an expression");
            default:
                fail(L"Expected an expression");
        }
    }

    NodePtr block() {
        auto n = node<ast::Block>(next());
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            if (peek().kind == Tok::End) {
                fail(L"Expected \")\"");
            }
            n->expressions.push_back(expression());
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

    NodePtr point_literal() {
        auto n = node<ast::PointLiteral>(next());
        skip_newlines();
        while (true) {
            n->components.push_back(expression());
            skip_newlines();
            if (is_punct(peek(), L"]")) {
                break;
            }
            expect_punct(L",");
            skip_newlines();
        }
        if (n->components.size() < 2 || n->components.size() > 3) {
            throw CompileError(L"A point has 2 or 3 components", n->at);
        }
        next();
        return n;
    }

    NodePtr array_literal() {
        auto n = node<ast::ArrayLiteral>(next());
        skip_newlines();
        if (is_punct(peek(), L")")) {
            next();
            return n;
        }
        while (true) {
            n->elements.push_back(expression());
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

std::vector<NodePtr> parse_script(const std::wstring& text, const MCHAR* source) {
    return Parser(tokenize(text, source)).script();
}

}  // namespace mxs::detail
