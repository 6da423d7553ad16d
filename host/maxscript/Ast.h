// The parsed form of a script, which Compiler turns into evaluation nodes.
//
// One struct per kind of expression, each with its parts as named fields, all deriving from
// ast::Node, which carries the kind tag and the source location. The compiler switches on the
// tag (a kind it forgets is a compiler warning) and reads the struct through as<T>(), which
// checks the tag; the parser builds each struct directly. A class per kind (rather than one
// std::variant) lets the parser fill a node in as it reads it and lets the two `for` loops
// share their common clauses through a base. An optional part is a null pointer (or an empty
// name) in a named field.
//
// What a script writes as a flat chain (`a + b - c`, `a or b or c`, `a.b[1].c()`, `if ... else
// if ...`) is one node with a list, not a tree as deep as the chain is long: walking, compiling
// and freeing the tree then recurse only as deep as the script really nests.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <vector>

#include "maxscript/kernel/exceptions.h"

namespace mxs::detail::ast {

enum class Kind {
    Block,
    Integer,
    Integer64,
    Float,
    String,
    Name,
    Identifier,
    GlobalRef,
    Declarations,
    Declaration,
    Assign,
    Call,
    Reference,
    Postfix,
    Binary,
    Logical,
    Not,
    Negate,
    As,
    If,
    While,
    ForTo,
    ForIn,
    Try,
    Return,
    Exit,
    Continue,
    Throw,
    Function,
    Struct,
    StructField,
    StructEvent,
    ArrayLiteral,
    PointLiteral,
    Case,
    BitArrayLiteral,
    Context,
};

struct Node {
    Node(Kind k, SourceLocation location) : kind(k), at(location) {}
    virtual ~Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A node of another kind here is the compiler's fault, never the script's. It is checked in
    // every build: reading the node as a struct it is not would read past its end, so the script
    // ends with an error it reports instead.
    template <typename T>
    const T& as() const {
        if (kind != T::kKind) {
            wrong_kind(T::kKind);
        }
        return static_cast<const T&>(*this);
    }
    [[noreturn]] void wrong_kind(Kind wanted) const {
        throw RuntimeError(L"Internal error: a syntax node of kind " +
                           std::to_wstring(static_cast<int>(kind)) + L" read as kind " +
                           std::to_wstring(static_cast<int>(wanted)));
    }

    const Kind kind;
    SourceLocation at;
};

using NodePtr = std::unique_ptr<Node>;

// The base of every kind but the two `for` loops (see ForLoop): sets the tag that as<T>()
// checks.
template <Kind K>
struct Tagged : Node {
    static constexpr Kind kKind = K;
    explicit Tagged(SourceLocation location) : Node(K, location) {}
};

// `( e1; e2 )`: the value of the last expression. Only a script's top-level block is a scope
// of its own (see the compiler).
struct Block : Tagged<Kind::Block> {
    using Tagged::Tagged;
    std::vector<NodePtr> expressions;
};

struct Integer : Tagged<Kind::Integer> {
    using Tagged::Tagged;
    int value = 0;
};

struct Integer64 : Tagged<Kind::Integer64> {
    using Tagged::Tagged;
    long long value = 0;
};

struct Float : Tagged<Kind::Float> {
    using Tagged::Tagged;
    float value = 0.0f;
};

struct String : Tagged<Kind::String> {
    using Tagged::Tagged;
    std::wstring text;
};

// `#name`.
struct Name : Tagged<Kind::Name> {
    using Tagged::Tagged;
    std::wstring text;
};

struct Identifier : Tagged<Kind::Identifier> {
    using Tagged::Tagged;
    std::wstring name;
};

// `::name`: the global of that name, whatever is declared nearer.
struct GlobalRef : Tagged<Kind::GlobalRef> {
    using Tagged::Tagged;
    std::wstring name;
};

// `local a = 1, b` or `global g`: one variable, its initial value when given.
struct Declaration : Tagged<Kind::Declaration> {
    using Tagged::Tagged;
    bool global = false;
    std::wstring name;
    NodePtr init;  // null when none
};

// The operators of Binary and of compound assignment.
enum class Operator {
    None,  // plain `=`
    Add,
    Subtract,
    Multiply,
    Divide,
    Power,
    Equal,
    NotEqual,
    Less,
    Greater,
    LessOrEqual,
    GreaterOrEqual,
};

// Several declarations in one statement, each in the enclosing scope.
struct Declarations : Tagged<Kind::Declarations> {
    using Tagged::Tagged;
    std::vector<std::unique_ptr<Declaration>> items;
};

// `target = value`, or a compound assignment (`+=` is Add, ...). The target is an
// Identifier, a GlobalRef or a Postfix that ends in a property or an index.
struct Assign : Tagged<Kind::Assign> {
    using Tagged::Tagged;
    Operator op = Operator::None;
    NodePtr target;
    NodePtr value;
};

struct KeywordArgument {
    std::wstring name;
    NodePtr value;
};

// `callee arg ... key:value ...`; a positional argument may be a Reference.
struct Call : Tagged<Kind::Call> {
    using Tagged::Tagged;
    NodePtr callee;
    std::vector<NodePtr> positional;
    std::vector<KeywordArgument> keywords;
};

// `&target` as a call argument.
struct Reference : Tagged<Kind::Reference> {
    using Tagged::Tagged;
    NodePtr target;
};

// One step of a Postfix: `.name`, `[index]` or `()`. A call's location is that of what it
// calls.
struct Access {
    enum class What { Property, Index, Call };
    What what = What::Property;
    SourceLocation at;
    std::wstring name;  // Property
    NodePtr index;      // Index
};

// `object.a[i].b()`: the steps applied in turn to the value of the object. The node's location
// is that of its last step.
struct Postfix : Tagged<Kind::Postfix> {
    using Tagged::Tagged;
    NodePtr object;
    std::vector<Access> steps;  // at least one
};

// `first op operand op operand ...`, evaluated from the left: a chain of `+ -` or of `* /`.
// Comparisons and `^` have a single operation (`^` nests to the right: its operand may be
// another power). Like Logical and As, the node has the location of its last operator.
struct Binary : Tagged<Kind::Binary> {
    using Tagged::Tagged;
    struct Operation {
        Operator op;
        NodePtr operand;
    };
    NodePtr first;
    std::vector<Operation> rest;  // at least one
};

// `a and b and c`, `a or b or c`: operands are evaluated from the left until one decides.
struct Logical : Tagged<Kind::Logical> {
    using Tagged::Tagged;
    bool is_and = false;
    std::vector<NodePtr> operands;  // at least two
};

struct Not : Tagged<Kind::Not> {
    using Tagged::Tagged;
    NodePtr operand;
};

struct Negate : Tagged<Kind::Negate> {
    using Tagged::Tagged;
    NodePtr operand;
};

// `value as class as class ...`: converted to each class in turn.
struct As : Tagged<Kind::As> {
    using Tagged::Tagged;
    NodePtr value;
    std::vector<NodePtr> target_classes;  // at least one
};

// `if c1 then v1 else if c2 then v2 ... else v`: the value of the first clause whose condition
// holds, else of the else branch.
struct If : Tagged<Kind::If> {
    using Tagged::Tagged;
    struct Clause {
        NodePtr condition;
        NodePtr then_branch;
    };
    std::vector<Clause> clauses;  // at least one
    NodePtr else_branch;          // null when none
};

// `while c do body` (test_first), or `do body while c`.
struct While : Tagged<Kind::While> {
    using Tagged::Tagged;
    bool test_first = true;
    NodePtr condition;
    NodePtr body;
};

// What the two `for` loops share: the loop variable, `where` (skips a turn), `while` (ends the
// loop), the body and whether the loop collects the body's values.
// `for x, i, j ...`: i is the turn's index (the element's, for a collection), j its index
// among the turns that passed `where`.
struct ForLoop : Node {
    using Node::Node;
    std::wstring variable;
    std::wstring index_variable;     // empty when not declared
    std::wstring filtered_variable;  // empty when not declared
    NodePtr where;                   // null when none
    NodePtr while_condition;         // null when none
    NodePtr body;
    bool collect = false;
};

// `for i = from to to [by by] ...`.
struct ForTo : ForLoop {
    static constexpr Kind kKind = Kind::ForTo;
    explicit ForTo(SourceLocation location) : ForLoop(kKind, location) {}
    NodePtr from;
    NodePtr to;
    NodePtr by;  // null when none
};

// `for x[, i[, j]] in collection ...`.
struct ForIn : ForLoop {
    static constexpr Kind kKind = Kind::ForIn;
    explicit ForIn(SourceLocation location) : ForLoop(kKind, location) {}
    NodePtr collection;
};

struct Try : Tagged<Kind::Try> {
    using Tagged::Tagged;
    NodePtr body;
    NodePtr handler;
};

struct Return : Tagged<Kind::Return> {
    using Tagged::Tagged;
    NodePtr value;  // null when none
};

struct Exit : Tagged<Kind::Exit> {
    using Tagged::Tagged;
    NodePtr value;  // `exit with value`; null when none
};

struct Continue : Tagged<Kind::Continue> {
    using Tagged::Tagged;
};

// `throw value`; without a value (`throw()`), the handled error is raised again.
struct Throw : Tagged<Kind::Throw> {
    using Tagged::Tagged;
    NodePtr value;
};

struct Parameter {
    std::wstring name;
    bool by_ref = false;  // `&name`
};

struct KeywordParameter {
    std::wstring name;
    NodePtr default_value;  // null when none
};

// `[mapped] fn name positional... keyword:default... = body`.
struct Function : Tagged<Kind::Function> {
    using Tagged::Tagged;
    std::wstring name;
    bool mapped = false;
    bool anonymous = false;  // a function value that defines no variable (a macroScript's body)
    std::vector<Parameter> positional;
    std::vector<KeywordParameter> keywords;
    NodePtr body;
};

// `struct name (members)`: each member is a StructField, a Function or a StructEvent.
struct Struct : Tagged<Kind::Struct> {
    using Tagged::Tagged;
    std::wstring name;
    std::vector<NodePtr> members;
    std::vector<bool> private_members;  // per member: declared after `private`
};

struct StructField : Tagged<Kind::StructField> {
    using Tagged::Tagged;
    std::wstring name;
    NodePtr init;  // null when none
};

// `on create do body`, `on clone do body`.
struct StructEvent : Tagged<Kind::StructEvent> {
    using Tagged::Tagged;
    std::wstring event;  // "create" or "clone"
    NodePtr body;
};

// `#(e1, e2, ...)`.
struct ArrayLiteral : Tagged<Kind::ArrayLiteral> {
    using Tagged::Tagged;
    std::vector<NodePtr> elements;
};

// `[x, y]` or `[x, y, z]`.
struct PointLiteral : Tagged<Kind::PointLiteral> {
    using Tagged::Tagged;
    std::vector<NodePtr> components;
};

struct CaseItem {
    NodePtr label;  // null for `default:`
    NodePtr value;
};

// `case [subject] of ( label: value ... )`: without a subject, the first true label wins.
struct Case : Tagged<Kind::Case> {
    using Tagged::Tagged;
    NodePtr subject;  // null when none
    std::vector<CaseItem> items;
};

// `#{1..3, 5}`: each element a number or a range.
struct BitArrayLiteral : Tagged<Kind::BitArrayLiteral> {
    using Tagged::Tagged;
    struct Element {
        NodePtr from;
        NodePtr to;  // null for a single number
    };
    std::vector<Element> elements;
};

// `with printAllElements on, undo "label" off body`: the body runs with each context set.
struct Context : Tagged<Kind::Context> {
    using Tagged::Tagged;
    struct Setting {
        std::wstring name;  // case-folded: "undo", "printallelements", ...
        NodePtr label;      // undo's label; null when none
        NodePtr value;
    };
    std::vector<Setting> settings;  // at least one
    NodePtr body;
};

}  // namespace mxs::detail::ast

namespace mxs::detail {

class Parser;

// Reads a script's top-level expressions one at a time, so that a long script is never held
// as a tree: each expression can be compiled, run and freed before the next is read.
class ScriptParser {
public:
    // `text` must outlive the parser; `source` names the script in the nodes' locations.
    ScriptParser(const std::wstring& text, const MCHAR* source);
    ~ScriptParser();
    ScriptParser(const ScriptParser&) = delete;
    ScriptParser& operator=(const ScriptParser&) = delete;

    // The next top-level expression, or null at the end of the script. Raises CompileError.
    ast::NodePtr next();

private:
    std::unique_ptr<Parser> parser;
};

}  // namespace mxs::detail
