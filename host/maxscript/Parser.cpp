// Recursive-descent parser. Newlines end expressions except where an expression is plainly
// incomplete (after an operator, `then`, `do`, `=`, ...), where they are skipped. Chains that a
// script writes flat (operators of one precedence, `and`/`or`, `as`, postfix accesses, `else
// if`) are read in loops into one node each: only real nesting (parentheses, operands of
// prefix operators, bodies, arguments) counts toward the nesting limit.
#include <algorithm>
#include <array>
#include <cassert>
#include <set>

#include "host/maxscript/Ast.h"
#include "host/maxscript/CaseFold.h"
#include "host/maxscript/Includes.h"
#include "host/maxscript/Lexer.h"
#include "host/maxscript/NativeStack.h"
#include "host/maxscript/RolloutControlTypes.h"
#include "host/maxscript/SceneNodes.h"
#include "maxscript/kernel/exceptions.h"

namespace mxs::detail {

using ast::NodePtr;

namespace {

const std::set<std::wstring>& reserved_words() {
    static const std::set<std::wstring> words = {
        L"and",    L"as",     L"by",    L"case",        L"catch",  L"collect",  L"continue",
        L"do",     L"else",   L"exit",  L"fn",          L"for",    L"function", L"global",
        L"if",     L"in",     L"local", L"mapped",      L"not",    L"of",       L"or",
        L"return", L"struct", L"then",  L"macroscript", L"throw",  L"to",       L"try",
        L"where",  L"while",  L"with",  L"public",      L"private"};
    return words;
}

}  // namespace

class Parser {
public:
    Parser(const std::wstring& text, const MCHAR* source) : lexer(text, source) {}

    // The next top-level expression, or null at the end.
    NodePtr top_level() {
        skip_newlines();
        if (peek().kind == Tok::End) {
            return nullptr;
        }
        NodePtr e = expression();
        end_of_expression();
        return e;
    }

private:
    static constexpr int kMaxNesting = 400;
    IncludingLexer lexer;
    // The tokens read ahead of the parser, in a ring: the parser looks at most two tokens
    // ahead. peek() returns references that stay valid until the token is taken with next().
    static constexpr std::size_t kLookahead = 4;  // a power of two: indexes wrap by masking
    std::array<Token, kLookahead> ahead;
    std::size_t current = 0;  // where the current token is in `ahead`
    std::size_t count = 0;    // tokens read ahead
    int nesting = 0;

    struct NestingGuard {
        explicit NestingGuard(Parser& p) : parser(p) {
            if (++parser.nesting > kMaxNesting || native_stack_nearly_full()) {
                parser.fail(L"Expression nested too deeply");
            }
        }
        ~NestingGuard() { --parser.nesting; }
        Parser& parser;
    };

    const Token& peek(std::size_t n = 0) {
        assert(n < kLookahead - 1);
        while (count <= n) {
            ahead[(current + count) & (kLookahead - 1)] = lexer.next();
            ++count;
        }
        return ahead[(current + n) & (kLookahead - 1)];
    }
    Token next() {
        peek();
        Token t = std::move(ahead[current]);
        current = (current + 1) & (kLookahead - 1);
        --count;
        return t;
    }
    [[noreturn]] void fail(const std::wstring& msg) { fail_at(peek(), msg); }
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

    static bool is_word(const Token& t, const wchar_t* word) {
        return t.kind == Tok::Identifier && !t.quoted && fold_case(t.text) == word;
    }
    static bool is_punct(const Token& t, const wchar_t* p) {
        return t.kind == Tok::Punct && t.text == p;
    }
    bool is_reserved(const Token& t) const {
        return t.kind == Tok::Identifier && !t.quoted &&
               reserved_words().count(fold_case(t.text)) != 0;
    }
    void skip_newlines() {
        while (peek().kind == Tok::Newline) {
            next();
        }
    }
    // True (and consumed) when `word` follows, possibly on a later line.
    bool accept_word_across_lines(const wchar_t* word) {
        const std::size_t at = peek().kind == Tok::Newline ? 1 : 0;  // line ends are one token
        if (!is_word(peek(at), word)) {
            return false;
        }
        for (std::size_t i = 0; i <= at; ++i) {
            next();
        }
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
        if (t.kind == Tok::Identifier && !t.quoted) {
            const std::wstring w = fold_case(t.text);
            if (w == L"local" || w == L"global") {
                return declaration(w == L"global");
            }
            // `persistent global g`: a global the host saves with the scene. Scenes here keep
            // no script variables, so it is an ordinary global.
            if (w == L"persistent" && is_word(peek(1), L"global")) {
                next();
                return declaration(true);
            }
            if (w == L"fn" || w == L"function" || w == L"mapped") {
                return function_definition();
            }
            if (w == L"struct") {
                return struct_definition();
            }
            if (w == L"macroscript") {
                return macro_script();
            }
            if ((w == L"rollout" || w == L"utility") && peek(1).kind == Tok::Identifier) {
                return rollout_definition();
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
            if (w == L"with" || starts_bare_context()) {
                return context_expression();
            }
        }
        return assignment();
    }

    // The contexts a script may set around an expression (`with` optional before each).
    static bool is_context_name(const std::wstring& folded) {
        static const std::set<std::wstring> names = {L"animate",
                                                     L"undo",
                                                     L"redraw",
                                                     L"quiet",
                                                     L"printallelements",
                                                     L"defaultaction",
                                                     L"mxscallstackcaptureenabled",
                                                     L"dontrepeatmessages",
                                                     L"macrorecorderemitterenabled"};
        return names.count(folded) != 0;
    }
    static bool is_on_off(const Token& t) {
        return is_word(t, L"on") || is_word(t, L"off") || is_word(t, L"true") ||
               is_word(t, L"false");
    }
    // `undo off (...)` without `with`: only a context name followed by a literal on/off (or
    // undo's label and then on/off), so that a variable of such a name still reads as one.
    bool starts_bare_context() {
        const Token& t = peek();
        if (t.kind != Tok::Identifier || t.quoted || !is_context_name(fold_case(t.text))) {
            return false;
        }
        if (is_on_off(peek(1))) {
            return true;
        }
        return is_word(t, L"undo") && peek(1).kind == Tok::String && is_on_off(peek(2));
    }

    // `[with] context value {, [with] context value} body`.
    NodePtr context_expression() {
        auto n = node<ast::Context>(peek());
        do {
            if (is_word(peek(), L"with")) {
                next();
            }
            const Token& name = next();
            const std::wstring folded = fold_case(name.text);
            if (name.kind != Tok::Identifier || !is_context_name(folded)) {
                fail_at(name, L"Expected a context (undo, redraw, animate, quiet, ...)");
            }
            ast::Context::Setting setting;
            setting.name = folded;
            if (folded == L"undo" && peek().kind == Tok::String) {
                setting.label = operand();
            }
            setting.value = operand_with_postfix();
            n->settings.push_back(std::move(setting));
        } while (is_punct(peek(), L",") && (next(), true));
        skip_newlines();
        n->body = expression();
        return n;
    }

    // The value of `return` or `throw`, when one follows on the same line.
    NodePtr optional_operand() { return starts_operand_or_expression() ? expression() : nullptr; }

    bool starts_operand_or_expression() {
        const Token& t = peek();
        if (t.kind == Tok::Newline || t.kind == Tok::End) {
            return false;
        }
        if (t.kind == Tok::Punct) {
            // `return [x, y]` returns a point; `throw (...)` and `return -1` as expected.
            return t.text == L"(" || t.text == L"-" || t.text == L"[";
        }
        if (t.kind == Tok::Identifier && is_reserved(t)) {
            const std::wstring w = fold_case(t.text);
            return w == L"if" || w == L"not" || w == L"fn" || w == L"function" || w == L"for" ||
                   w == L"while" || w == L"do" || w == L"try" || w == L"case" || w == L"with";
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

    // `macroScript name [category:"..." tooltip:"..." ...] (body)`, a tool the host lists in its
    // menus and toolbars. It becomes a call of the `macroScript` primitive, which registers it:
    // `body:` is a function of the body; when the body has event handlers (`on execute do
    // ...`, `on isEnabled return ...`), the function runs the rest of the body and returns
    // `#(#event, handler, ...)`, each handler a function that sees the body's locals.
    NodePtr macro_script() {
        const Token& kw = next();
        const Token name = next();
        if ((name.kind != Tok::Identifier && name.kind != Tok::String) || is_reserved(name)) {
            fail_at(name, L"Expected a macroScript name");
        }
        auto call = node<ast::Call>(kw);
        auto callee = node<ast::Identifier>(kw);
        callee->name = L"macroScript";
        call->callee = std::move(callee);
        auto spelled = node<ast::String>(name);
        spelled->text = name.text;
        call->positional.push_back(std::move(spelled));
        skip_newlines();
        while (peek().kind == Tok::Identifier && is_punct(peek(1), L":")) {
            std::wstring key = next().text;
            next();
            call->keywords.push_back({std::move(key), argument()});
            skip_newlines();
        }
        if (!is_punct(peek(), L"(")) {
            fail(L"Expected \"(\" to open the macroScript's body");
        }
        auto body = node<ast::Block>(next());
        auto handlers = node<ast::ArrayLiteral>(kw);
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            if (peek().kind == Tok::End) {
                fail(L"Expected \")\"");
            }
            if (is_word(peek(), L"on") && peek(1).kind == Tok::Identifier) {
                next();
                const Token event = next();
                auto handler = node<ast::Function>(event);
                handler->name = event.text;
                handler->anonymous = true;
                // Some events take arguments (`on altExecute type do`); a fault is reported at
                // the first word after the event, where `do` was wanted.
                const Token after_event = peek();
                while (!is_word(peek(), L"do") && !is_word(peek(), L"return")) {
                    const Token& p = next();
                    if (p.kind != Tok::Identifier || is_reserved(p)) {
                        fail_at(after_event,
                                L"Expected \"do\" or \"return\" after the macroScript event");
                    }
                    handler->positional.push_back({p.text, false});
                }
                next();
                skip_newlines();
                auto event_name = node<ast::Name>(event);
                event_name->text = event.text;
                handler->body = expression();
                handlers->elements.push_back(std::move(event_name));
                handlers->elements.push_back(std::move(handler));
            } else {
                body->expressions.push_back(expression());
            }
            if (!is_punct(peek(), L")")) {
                if (peek().kind != Tok::Newline) {
                    fail(L"Expected \")\" or end of expression");
                }
                skip_newlines();
            }
        }
        next();
        const bool has_handlers = !handlers->elements.empty();
        if (has_handlers) {
            body->expressions.push_back(std::move(handlers));
        }
        auto function = node<ast::Function>(name);
        function->name = name.text;
        function->anonymous = true;
        function->body = std::move(body);
        call->keywords.push_back({L"body", std::move(function)});
        auto flag = node<ast::Identifier>(kw);
        flag->name = has_handlers ? L"true" : L"false";
        call->keywords.push_back({L"handlers", std::move(flag)});
        return call;
    }

    // `rollout name "Title" [keywords] (clauses)` or `utility ...`: assigns `name` a rollout
    // made by the hidden `__rolloutDefinition` primitive from a function of the clauses. That
    // function declares every control and rollout local as its own local, so handlers and
    // rollout functions (closures over it) see them by plain name, and returns
    // `#(controls, #(#control, #event, handler, ...), #(#local, getter, setter, ...))`.
    NodePtr rollout_definition() {
        const Token kw = next();
        const bool utility = is_word(kw, L"utility");
        const Token name = next();
        if (is_reserved(name)) {
            fail_at(name, L"Expected a rollout name");
        }
        auto call = node<ast::Call>(kw);
        call->callee = identifier(kw, L"__rolloutDefinition");
        call->positional.push_back(string_literal(name, name.text));
        if (!is_punct(peek(), L"(") && !is_keyword_ahead()) {
            call->positional.push_back(argument());
        }
        skip_newlines();
        while (is_keyword_ahead()) {
            std::wstring key = next().text;
            next();
            call->keywords.push_back({std::move(key), argument()});
            skip_newlines();
        }
        if (!is_punct(peek(), L"(")) {
            fail(L"Expected \"(\" to open the rollout's clauses");
        }
        RolloutClauses clauses;
        clauses.rollout_name = fold_case(name.text);
        auto body = node<ast::Block>(next());
        skip_newlines();
        while (!is_punct(peek(), L")")) {
            rollout_clause(clauses, *body, nullptr);
            end_of_clause();
        }
        next();
        check_handlers(clauses);
        if (!clauses.controls.empty()) {
            body->expressions.insert(body->expressions.begin(),
                                     declare_locals(kw, clauses.controls));
        }
        auto result = node<ast::ArrayLiteral>(kw);
        result->elements.push_back(std::move(clauses.layout));
        result->elements.push_back(std::move(clauses.handlers));
        result->elements.push_back(accessors(kw, clauses.locals));
        body->expressions.push_back(std::move(result));
        auto function = node<ast::Function>(name);
        function->name = name.text;
        function->anonymous = true;
        function->body = std::move(body);
        call->keywords.push_back({L"body", std::move(function)});
        call->keywords.push_back({L"utility", identifier(kw, utility ? L"true" : L"false")});
        auto assign = node<ast::Assign>(name);
        assign->target = identifier(name, name.text);
        assign->value = std::move(call);
        return assign;
    }

    struct RolloutHandlerSeen {
        Token control;
        Token event;
    };
    struct RolloutClauses {
        std::wstring rollout_name;                     // folded
        std::vector<Token> controls;                   // controls and nested rollouts, in order
        std::vector<const RolloutControlType*> types;  // per control; null for a rollout
        std::vector<std::wstring> locals;              // locals and functions, as written
        std::vector<RolloutHandlerSeen> seen;
        NodePtr layout = std::make_unique<ast::ArrayLiteral>(SourceLocation{});
        NodePtr handlers = std::make_unique<ast::ArrayLiteral>(SourceLocation{});
    };

    bool is_keyword_ahead() { return peek().kind == Tok::Identifier && is_punct(peek(1), L":"); }

    void end_of_clause() {
        if (!is_punct(peek(), L")")) {
            if (peek().kind != Tok::Newline) {
                fail(L"Expected \")\" or end of expression");
            }
            skip_newlines();
        }
    }

    // One clause of a rollout; `group` is the group's name inside `group "Name" (...)`.
    void rollout_clause(RolloutClauses& c, ast::Block& body, const ast::Node* group) {
        const Token& t = peek();
        if (t.kind == Tok::End) {
            fail(L"Expected \")\"");
        }
        if (is_word(t, L"local") || is_word(t, L"global")) {
            const bool global = is_word(t, L"global");
            NodePtr d = declaration(global);
            if (!global) {
                if (d->kind == ast::Kind::Declaration) {
                    c.locals.push_back(static_cast<ast::Declaration&>(*d).name);
                } else {
                    for (const auto& item : static_cast<ast::Declarations&>(*d).items) {
                        c.locals.push_back(item->name);
                    }
                }
            }
            body.expressions.push_back(std::move(d));
            return;
        }
        if (is_word(t, L"fn") || is_word(t, L"function") || is_word(t, L"mapped")) {
            NodePtr f = function_definition();
            c.locals.push_back(static_cast<ast::Function&>(*f).name);
            body.expressions.push_back(std::move(f));
            return;
        }
        if (is_word(t, L"struct")) {
            body.expressions.push_back(struct_definition());
            return;
        }
        if (is_word(t, L"on") && group == nullptr) {
            rollout_handler(c);
            return;
        }
        if (is_word(t, L"group") && group == nullptr && peek(1).kind == Tok::String) {
            const Token kw = next();
            const Token title = next();
            skip_newlines();
            expect_punct(L"(");
            skip_newlines();
            static_cast<ast::ArrayLiteral&>(*c.layout).elements.push_back(
                group_marker(kw, string_literal(title, title.text)));
            while (!is_punct(peek(), L")")) {
                rollout_clause(c, body, &body);
                end_of_clause();
            }
            next();
            static_cast<ast::ArrayLiteral&>(*c.layout).elements.push_back(
                group_marker(kw, identifier(kw, L"undefined")));
            return;
        }
        if ((is_word(t, L"rollout") || is_word(t, L"utility")) && peek(1).kind == Tok::Identifier) {
            const Token name = peek(1);
            add_control_name(c, name, nullptr);
            c.locals.push_back(name.text);  // read from outside as the utility's property
            body.expressions.push_back(rollout_definition());
            return;
        }
        const RolloutControlType* type =
            t.kind == Tok::Identifier && !t.quoted ? find_rollout_control_type(t.text) : nullptr;
        if (type == nullptr) {
            if (t.kind == Tok::Identifier && peek(1).kind == Tok::Identifier) {
                fail_at(t, L"Unknown rollout control type \"" + t.text + L"\"");
            }
            fail_at(t, L"Expected a rollout clause (local, function, control, group or handler)");
        }
        control_clause(c, body, *type);
    }

    // `type name [caption] [keyword:value ...]` becomes `name = __rolloutControl #type "name"
    // [caption] keywords...`, and `name` joins the layout.
    void control_clause(RolloutClauses& c, ast::Block& body, const RolloutControlType& type) {
        const Token kw = next();
        const Token name = next();
        if (name.kind != Tok::Identifier || is_reserved(name)) {
            fail_at(name, L"Expected a control name");
        }
        add_control_name(c, name, &type);
        auto call = node<ast::Call>(kw);
        call->callee = identifier(kw, L"__rolloutControl");
        auto type_name = node<ast::Name>(kw);
        type_name->text = type.name;
        call->positional.push_back(std::move(type_name));
        call->positional.push_back(string_literal(name, name.text));
        if (peek().kind != Tok::Newline && peek().kind != Tok::End && !is_punct(peek(), L")") &&
            !is_keyword_ahead()) {
            call->positional.push_back(argument());
        }
        while (is_keyword_ahead()) {
            std::wstring key = next().text;
            next();
            call->keywords.push_back({std::move(key), argument()});
        }
        auto assign = node<ast::Assign>(name);
        assign->target = identifier(name, name.text);
        assign->value = std::move(call);
        body.expressions.push_back(std::move(assign));
        static_cast<ast::ArrayLiteral&>(*c.layout).elements.push_back(identifier(name, name.text));
    }

    void add_control_name(RolloutClauses& c, const Token& name, const RolloutControlType* type) {
        const std::wstring folded = fold_case(name.text);
        for (const Token& earlier : c.controls) {
            if (fold_case(earlier.text) == folded) {
                fail_at(name, L"Duplicate control name in rollout: " + name.text);
            }
        }
        c.controls.push_back(name);
        c.types.push_back(type);
    }

    // `on control event [arguments] do expr` (or `return expr`).
    void rollout_handler(RolloutClauses& c) {
        next();
        const Token control = next();
        const Token event = next();
        if (control.kind != Tok::Identifier || event.kind != Tok::Identifier) {
            fail_at(control.kind != Tok::Identifier ? control : event,
                    L"Expected a control name and an event after \"on\"");
        }
        auto handler = node<ast::Function>(event);
        handler->name = control.text + L"." + event.text;
        handler->anonymous = true;
        while (!is_word(peek(), L"do") && !is_word(peek(), L"return")) {
            const Token& p = next();
            if (p.kind != Tok::Identifier || is_reserved(p)) {
                fail_at(p, L"Expected \"do\" or \"return\" after the event");
            }
            handler->positional.push_back({p.text, false});
        }
        next();
        skip_newlines();
        handler->body = expression();
        c.seen.push_back({control, event});
        auto& list = static_cast<ast::ArrayLiteral&>(*c.handlers).elements;
        auto control_name = node<ast::Name>(control);
        control_name->text = control.text;
        auto event_name = node<ast::Name>(event);
        event_name->text = event.text;
        list.push_back(std::move(control_name));
        list.push_back(std::move(event_name));
        list.push_back(std::move(handler));
    }

    // Every handler names a control of the rollout (or the rollout) and an event it has.
    void check_handlers(RolloutClauses& c) {
        std::vector<bool> has_control(c.seen.size(), false);
        for (std::size_t k = 0; k < c.seen.size(); ++k) {
            const RolloutHandlerSeen& h = c.seen[k];
            const std::wstring folded = fold_case(h.control.text);
            const RolloutControlType* type = nullptr;
            bool found = folded == c.rollout_name;
            for (std::size_t i = 0; !found && i < c.controls.size(); ++i) {
                if (fold_case(c.controls[i].text) == folded && c.types[i] != nullptr) {
                    type = c.types[i];
                    found = true;
                }
            }
            has_control[k] = found;
            if (found && !rollout_event_allowed(type, h.event.text)) {
                fail_at(h.event, L"Unknown event \"" + h.event.text + L"\" for " +
                                     (type ? std::wstring(type->name) : L"a rollout"));
            }
        }
        // A handler left behind by a control that was taken out: published tools ship such
        // handlers, and the host loads them. It can never run, so it is dropped.
        auto& handlers = static_cast<ast::ArrayLiteral&>(*c.handlers).elements;
        for (std::size_t k = c.seen.size(); k-- > 0;) {
            if (!has_control[k]) {
                const auto first = handlers.begin() + static_cast<std::ptrdiff_t>(3 * k);
                handlers.erase(first, first + 3);
            }
        }
    }

    NodePtr declare_locals(const Token& at, const std::vector<Token>& names) {
        auto decls = node<ast::Declarations>(at);
        for (const Token& n : names) {
            auto d = node<ast::Declaration>(n);
            d->name = n.text;
            decls->items.push_back(std::move(d));
        }
        return decls;
    }

    // `#(#name, (fn = name), (fn v = name = v), ...)`: how code outside the rollout reads and
    // sets its locals as properties.
    NodePtr accessors(const Token& at, const std::vector<std::wstring>& names) {
        auto list = node<ast::ArrayLiteral>(at);
        for (const std::wstring& n : names) {
            auto key = node<ast::Name>(at);
            key->text = n;
            auto getter = node<ast::Function>(at);
            getter->name = n;
            getter->anonymous = true;
            getter->body = identifier(at, n);
            auto setter = node<ast::Function>(at);
            setter->name = n;
            setter->anonymous = true;
            setter->positional.push_back({L"__value", false});
            auto assign = node<ast::Assign>(at);
            assign->target = identifier(at, n);
            assign->value = identifier(at, L"__value");
            setter->body = std::move(assign);
            list->elements.push_back(std::move(key));
            list->elements.push_back(std::move(getter));
            list->elements.push_back(std::move(setter));
        }
        return list;
    }

    NodePtr group_marker(const Token& at, NodePtr title) {
        auto call = node<ast::Call>(at);
        call->callee = identifier(at, L"__rolloutGroup");
        call->positional.push_back(std::move(title));
        return call;
    }
    static NodePtr identifier(const Token& at, const std::wstring& name) {
        auto n = node<ast::Identifier>(at);
        n->name = name;
        return n;
    }
    static NodePtr string_literal(const Token& at, const std::wstring& text) {
        auto n = node<ast::String>(at);
        n->text = text;
        return n;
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
        bool in_private = false;
        while (!is_punct(peek(), L")")) {
            if (is_word(peek(), L"public") || is_word(peek(), L"private")) {
                in_private = is_word(next(), L"private");
                skip_newlines();
                continue;
            }
            s->private_members.push_back(in_private);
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

    // `else if` continues the same node: a long chain of them does not nest.
    NodePtr if_expression() {
        auto n = node<ast::If>(next());
        do {
            skip_newlines();
            ast::If::Clause clause;
            clause.condition = expression();
            if (!accept_word_across_lines(L"then") && !accept_word_across_lines(L"do")) {
                fail(L"Expected \"then\" or \"do\"");
            }
            skip_newlines();
            clause.then_branch = expression();
            n->clauses.push_back(std::move(clause));
            if (!accept_word_across_lines(L"else")) {
                return n;
            }
            skip_newlines();
        } while (is_word(peek(), L"if") && (next(), true));
        n->else_branch = expression();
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
        // `for x, i, j in a` (or `= 1 to n`): the turn's index and its index among the turns
        // that passed `where`.
        std::vector<std::wstring> index_names;
        while (is_punct(peek(), L",") && index_names.size() < 2) {
            next();
            const Token& index = next();
            if (index.kind != Tok::Identifier || is_reserved(index)) {
                fail_at(index, L"Expected an index variable");
            }
            index_names.push_back(index.text);
        }
        // `=` and `in` both take either a range (`1 to n [by s]`) or a collection.
        if (!is_punct(peek(), L"=") && !is_word(peek(), L"in")) {
            fail(L"Expected \"=\" or \"in\" after the loop variable");
        }
        next();
        skip_newlines();
        NodePtr source = expression();
        std::unique_ptr<ast::ForLoop> loop;
        if (accept_word_across_lines(L"to")) {
            auto n = node<ast::ForTo>(kw);
            n->from = std::move(source);
            skip_newlines();
            n->to = expression();
            if (accept_word_across_lines(L"by")) {
                skip_newlines();
                n->by = expression();
            }
            loop = std::move(n);
        } else {
            auto n = node<ast::ForIn>(kw);
            n->collection = std::move(source);
            loop = std::move(n);
        }
        loop->variable = var.text;
        if (!index_names.empty()) {
            loop->index_variable = index_names[0];
        }
        if (index_names.size() > 1) {
            loop->filtered_variable = index_names[1];
        }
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
        if (a.kind == ast::Kind::Postfix) {
            return a.as<ast::Postfix>().steps.back().what != ast::Access::What::Call;
        }
        return a.kind == ast::Kind::Identifier || a.kind == ast::Kind::GlobalRef;
    }

    // The operator a punctuation token spells and whether it is the compound assignment
    // (`+=`) of it. Asked at every operand for every precedence level, so it looks at
    // characters rather than comparing strings.
    static ast::Operator spelled_operator(const Token& t, bool& compound) {
        compound = false;
        if (t.kind != Tok::Punct || t.text.empty() || t.text.size() > 2) {
            return ast::Operator::None;
        }
        const wchar_t second = t.text.size() == 2 ? t.text[1] : L'\0';
        if (second != L'\0' && second != L'=') {
            return ast::Operator::None;
        }
        const bool with_equals = second == L'=';
        using Op = ast::Operator;
        switch (t.text[0]) {
            case L'+':
                compound = with_equals;
                return Op::Add;
            case L'-':
                compound = with_equals;
                return Op::Subtract;
            case L'*':
                compound = with_equals;
                return Op::Multiply;
            case L'/':
                compound = with_equals;
                return Op::Divide;
            case L'^':
                return with_equals ? Op::None : Op::Power;
            case L'=':
                return with_equals ? Op::Equal : Op::None;
            case L'!':
                return with_equals ? Op::NotEqual : Op::None;
            case L'<':
                return with_equals ? Op::LessOrEqual : Op::Less;
            case L'>':
                return with_equals ? Op::GreaterOrEqual : Op::Greater;
            default:
                return Op::None;
        }
    }

    // The binary operator a token spells, or None (for `+=` too: a compound assignment is no
    // operand of a sum).
    static ast::Operator operator_of(const Token& t) {
        bool compound = false;
        const ast::Operator op = spelled_operator(t, compound);
        return compound ? ast::Operator::None : op;
    }

    // The assignment a token spells: None for `=`, the operator for `+=` ...; false when it
    // is no assignment.
    static bool assignment_of(const Token& t, ast::Operator& op) {
        bool compound = false;
        op = spelled_operator(t, compound);
        if (compound) {
            return true;
        }
        op = ast::Operator::None;
        return is_punct(t, L"=");
    }

    NodePtr assignment() {
        NodePtr left = or_expression();
        ast::Operator op = ast::Operator::None;
        if (assignment_of(peek(), op)) {
            if (!assignable(*left)) {
                fail(L"Cannot assign to this expression");
            }
            auto n = node<ast::Assign>(next());
            n->op = op;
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
        NodePtr first = (this->*parse_operand)();
        if (!is_word(peek(), word)) {
            return first;
        }
        auto n = node<ast::Logical>(peek());
        n->is_and = is_and;
        n->operands.push_back(std::move(first));
        while (is_word(peek(), word)) {
            n->at = next().at;
            skip_newlines();
            n->operands.push_back((this->*parse_operand)());
        }
        return n;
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

    // `left op operand op operand ...` while the current token is one of `ops` (all of them
    // when `repeat`, else the first one only); each operand is parsed by `parse_operand`.
    NodePtr binary(NodePtr left, std::initializer_list<ast::Operator> ops, bool repeat,
                   NodePtr (Parser::*parse_operand)()) {
        auto at_operator = [&] {
            return std::find(ops.begin(), ops.end(), operator_of(peek())) != ops.end();
        };
        if (!at_operator()) {
            return left;
        }
        auto n = node<ast::Binary>(peek());
        n->first = std::move(left);
        do {
            const Token op = next();
            n->at = op.at;
            skip_newlines();
            n->rest.push_back({operator_of(op), (this->*parse_operand)()});
        } while (repeat && at_operator());
        return n;
    }

    NodePtr comparison() {
        using Op = ast::Operator;
        return binary(
            sum(),
            {Op::Equal, Op::NotEqual, Op::Less, Op::Greater, Op::LessOrEqual, Op::GreaterOrEqual},
            false, &Parser::sum);
    }
    NodePtr sum() {
        return binary(product(), {ast::Operator::Add, ast::Operator::Subtract}, true,
                      &Parser::product);
    }
    NodePtr product() {
        return binary(power(), {ast::Operator::Multiply, ast::Operator::Divide}, true,
                      &Parser::power);
    }

    // `a ^ b ^ c` is a ^ (b ^ c): the right operand nests.
    NodePtr power() {
        NodePtr left = unary();
        if (!is_punct(peek(), L"^")) {
            return left;
        }
        NestingGuard guard(*this);
        return binary(std::move(left), {ast::Operator::Power}, false, &Parser::power);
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
        NodePtr value = call();
        if (!is_word(peek(), L"as")) {
            return value;
        }
        auto n = node<ast::As>(peek());
        n->value = std::move(value);
        while (is_word(peek(), L"as")) {
            n->at = next().at;
            n->target_classes.push_back(operand_with_postfix());
        }
        return n;
    }

    // Can the current token start a call argument?
    bool starts_argument() {
        const Token& t = peek();
        switch (t.kind) {
            case Tok::Integer:
            case Tok::Integer64:
            case Tok::Float:
            case Tok::String:
            case Tok::NameLiteral:
            case Tok::ArrayOpen:
            case Tok::BitArrayOpen:
            case Tok::GlobalPrefix:
            case Tok::PathName:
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
        // `f ()` with a space is the nullary call `f()`, not `f` given an empty block.
        if (is_punct(peek(), L"(") && is_punct(peek(1), L")")) {
            next();
            next();
            return n;
        }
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

    // The next postfix step (`.name`, `[index]` directly after what it indexes, `()` directly
    // after what it calls) into `steps`; false when none follows. `called_at` is the location
    // of what a call step calls.
    bool postfix_step(std::vector<ast::Access>& steps, SourceLocation called_at) {
        const Token& t = peek();
        ast::Access step;
        if (is_punct(t, L".")) {
            next();
            Token prop = next();
            if (prop.kind != Tok::Identifier) {
                fail_at(prop, L"Expected a property name after \".\"");
            }
            step.what = ast::Access::What::Property;
            step.at = prop.at;
            step.name = std::move(prop.text);
        } else if (is_punct(t, L"[") && !t.space_before) {
            step.what = ast::Access::What::Index;
            step.at = next().at;
            skip_newlines();
            step.index = expression();
            skip_newlines();
            expect_punct(L"]");
        } else if (is_punct(t, L"(") && !t.space_before && is_punct(peek(1), L")")) {
            next();
            next();
            step.what = ast::Access::What::Call;
            step.at = called_at;
        } else {
            return false;
        }
        steps.push_back(std::move(step));
        return true;
    }

    NodePtr operand_with_postfix() {
        NodePtr object = operand();
        std::vector<ast::Access> steps;
        while (postfix_step(steps, steps.empty() ? object->at : steps.back().at)) {
        }
        if (steps.empty()) {
            return object;
        }
        auto n = std::make_unique<ast::Postfix>(steps.back().at);
        n->object = std::move(object);
        n->steps = std::move(steps);
        return n;
    }

    NodePtr operand() {
        NestingGuard guard(*this);
        const Token& t = peek();
        switch (t.kind) {
            case Tok::Integer: {
                auto n = node<ast::Integer>(t);
                n->value = next().int_value;
                return n;
            }
            case Tok::Integer64: {
                auto n = node<ast::Integer64>(t);
                n->value = next().int64_value;
                return n;
            }
            case Tok::Float: {
                auto n = node<ast::Float>(t);
                n->value = next().float_value;
                return n;
            }
            case Tok::String: {
                auto n = node<ast::String>(t);
                n->text = next().text;
                return n;
            }
            case Tok::NameLiteral: {
                auto n = node<ast::Name>(t);
                n->text = next().text;
                return n;
            }
            case Tok::ArrayOpen:
                return array_literal();
            case Tok::BitArrayOpen:
                return bit_array_literal();
            case Tok::GlobalPrefix: {
                next();
                Token name = next();
                if (name.kind != Tok::Identifier || is_reserved(name)) {
                    fail_at(name, L"Expected a global name after \"::\"");
                }
                auto n = node<ast::GlobalRef>(name);
                n->name = std::move(name.text);
                return n;
            }
            case Tok::PathName:
                return path_name();
            case Tok::Identifier: {
                if (is_reserved(t)) {
                    const std::wstring w = fold_case(t.text);
                    if (w == L"if" || w == L"for" || w == L"while" || w == L"do" || w == L"try" ||
                        w == L"case" || w == L"fn" || w == L"function" || w == L"with") {
                        return expression();
                    }
                    fail(L"Unexpected keyword");
                }
                auto n = node<ast::Identifier>(t);
                n->name = next().text;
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

    // `$box01`: a call of the runtime's path look-up (a global no script can name) with the path.
    NodePtr path_name() {
        const Token t = next();
        auto call = node<ast::Call>(t);
        auto callee = node<ast::GlobalRef>(t);
        callee->name = kPathNameLookup;
        call->callee = std::move(callee);
        auto path = node<ast::String>(t);
        path->text = t.text;
        call->positional.push_back(std::move(path));
        return call;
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
        if (n->components.size() < 2 || n->components.size() > 4) {
            throw CompileError(L"A point has 2, 3 or 4 components", n->at);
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

    // `#{}`, `#{1, 5, 10..n}`.
    NodePtr bit_array_literal() {
        auto n = node<ast::BitArrayLiteral>(next());
        skip_newlines();
        while (!is_punct(peek(), L"}")) {
            ast::BitArrayLiteral::Element element;
            element.from = expression();
            if (is_punct(peek(), L"..")) {
                next();
                skip_newlines();
                element.to = expression();
            }
            n->elements.push_back(std::move(element));
            skip_newlines();
            if (is_punct(peek(), L"}")) {
                break;
            }
            if (!is_punct(peek(), L",")) {
                fail(L"Expected \",\" or \"}\" in a bit array");
            }
            next();
            skip_newlines();
        }
        next();
        return n;
    }
};

ScriptParser::ScriptParser(const std::wstring& text, const MCHAR* source)
    : parser(std::make_unique<Parser>(text, source)) {}

ScriptParser::~ScriptParser() = default;

NodePtr ScriptParser::next() {
    return parser->top_level();
}

}  // namespace mxs::detail
