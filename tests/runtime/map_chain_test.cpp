// Long chains of the plug-in's maps go however they are let go of: by the map's owner, by a
// material that used the top, by the user's delete, or by the undo records that kept them
// once the history is cleared. Each map's deletion drops its block and the block its sub-map,
// so a deletion that nested would need the stack of one nested deletion per map.
#include <gtest/gtest.h>

#include <functional>

#include "standin/ReferenceChains.h"
#include "tests/support/map_chain.h"
#include "tests/support/undo_test_support.h"

namespace {

using MapChain = LoadedMapUndoFixture;

// Maps in the longest chain references make under a material, with the probe at the bottom.
constexpr int kChain = static_cast<int>(kMaxReferenceChain) - 2;

TEST_F(MapChain, EveryWayOfLettingGoDeletesTheWholeChain) {
    struct Case {
        const char* way;
        std::function<void(Texmap* top, const bool& bottomDeleted)> letGo;
    };
    const Case cases[] = {
        {"its owner deletes the top", [](Texmap* top, const bool&) { top->DeleteThis(); }},
        {"the material using it lets go",
         [](Texmap* top, const bool&) {
             SimpleMaterial mtl;
             mtl.SetSubTexmap(0, top);
             mtl.SetSubTexmap(0, nullptr);
         }},
        {"the user deletes the top",
         [](Texmap* top, const bool&) {
             SimpleMaterial mtl;
             mtl.SetSubTexmap(0, top);
             top->DeleteMe();
         }},
        {"the undo history that kept it is cleared",
         [](Texmap* top, const bool& bottomDeleted) {
             SimpleMaterial mtl;
             theHold.Begin();
             mtl.SetSubTexmap(0, top);
             theHold.Accept(_M("Use"));
             theHold.Begin();
             mtl.SetSubTexmap(0, nullptr);
             theHold.Accept(_M("Clear"));
             ASSERT_TRUE(theHold.Undo());
             ASSERT_TRUE(theHold.Redo());
             EXPECT_FALSE(bottomDeleted) << "the records keep the chain for Undo";
             theHold.ClearUndoStack();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        bool bottomDeleted = false;
        c.letGo(NewMapChain(*MapClass(), kChain, &bottomDeleted), bottomDeleted);
        EXPECT_TRUE(bottomDeleted);
    }
}

}  // namespace
