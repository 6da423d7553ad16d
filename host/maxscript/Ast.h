// The parsed form of a script: a tree of generic nodes, compiled by Compiler.
#pragma once

#include <memory>
#include <string>
#include <vector>

enum class AstKind {
    Block,         // kids: expressions
    Integer,       // int_value
    Integer64,     // int64_value
    Float,         // float_value
    String,        // text
    Name,          // text (#name)
    Identifier,    // text
    GlobalRef,     // ::text
    Declarations,  // kids: LocalDecl or GlobalDecl (`local a = 1, b`), in the enclosing scope
    LocalDecl,     // text = name, kids: [init]
    GlobalDecl,    // text = name, kids: [init]
    Assign,        // text = "=", "+=", ...; kids: target, value
    Call,          // kids: callee, positional args..., keyword values...; names: keywords
    Property,      // kids: object; text = property
    Index,         // kids: object, index
    Binary,        // text = operator; kids: left, right
    And,
    Or,
    Not,
    Negate,
    As,       // kids: value, class
    If,       // kids: condition, then, [else]
    While,    // kids: condition, body
    DoWhile,  // kids: body, condition
    ForTo,    // text = variable; kids: from, to, by-or-null, where-or-null, while-or-null, body;
              // flag collect
    ForIn,    // text = variable; names: [index variable, [filtered index variable]];
              // kids: collection, where-or-null, while-or-null, body; flag collect
    Try,      // kids: body, handler
    Return,   // kids: [value]
    Exit,     // kids: [value]
    Continue,
    Throw,         // kids: [value]
    Function,      // text = name; names = positional; keywords = keyword params; kids: body,
                   // then one default per keyword (null when none); by_ref per positional;
                   // flag mapped
    Reference,     // `&target` as a call argument; kids: target
    Struct,        // text = name; kids: StructField or Function members
    StructField,   // text = name; kids: [init]
    StructEvent,   // text = event (create, clone); kids: body
    ArrayLiteral,  // kids: elements
    PointLiteral,  // kids: 2 or 3 components ([x, y] or [x, y, z])
    Case,          // kids: [subject-or-null], then (label, value) pairs; a null label = default
};

struct Ast {
    Ast(AstKind k, int at_line, int at_column) : kind(k), line(at_line), column(at_column) {}
    AstKind kind;
    int line;
    int column;
    std::wstring text;
    int int_value = 0;
    long long int64_value = 0;
    float float_value = 0.0f;
    bool collect = false;
    bool mapped = false;
    std::vector<bool> by_ref;
    std::vector<std::unique_ptr<Ast>> kids;
    std::vector<std::wstring> names;
    std::vector<std::wstring> keywords;
};

using AstPtr = std::unique_ptr<Ast>;

// Parses a whole script into its top-level expressions. Raises CompileError.
std::vector<AstPtr> parse_script(const std::wstring& text);
