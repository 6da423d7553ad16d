// A syntax node read as a kind it is not: a fault of the compiler, which must end the script with
// a runtime error it reports, in every build (not only where assert is compiled in), instead of
// reading the node as a struct it is not.
#include <gtest/gtest.h>

#include <string>

#include "host/maxscript/Ast.h"

namespace {

namespace ast = mxs::detail::ast;

TEST(SyntaxNodes, AreReadAsTheirOwnKindOnly) {
    const ast::Block block(SourceLocation{});
    const ast::Node& node = block;
    EXPECT_EQ(&node.as<ast::Block>(), &block);
    try {
        (void)node.as<ast::ForTo>();
        FAIL() << "a Block was read as a ForTo";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(std::wstring(e.kind()), L"Runtime error");
        EXPECT_EQ(e.message.rfind(L"Internal error: a syntax node of kind ", 0), 0u);
    }
}

}  // namespace
