// The wrappers' address map against a node-based map: the same answers after any mix of puts
// and erases, including runs that wrap around the end of its array and erases from the middle
// of a run (whose later entries must stay reachable).
#include <gtest/gtest.h>

#include <random>
#include <unordered_map>
#include <vector>

#include "host/scripting/AddressMap.h"

namespace {

TEST(AddressMap, AgreesWithANodeMapThroughPutsAndErases) {
    // Few distinct keys, many operations: runs form, wrap and are cut again and again. The
    // keys lie at random places of a larger block (evenly spaced ones would spread over the
    // slots without ever sharing one).
    std::vector<char> block(1 << 20);
    std::mt19937 random(7);
    std::vector<const void*> keys;
    for (int i = 0; i < 300; ++i) {
        keys.push_back(&block[random() % block.size()]);
    }
    std::uniform_int_distribution<std::size_t> pick(0, keys.size() - 1);
    AddressMap<int> map;
    std::unordered_map<const void*, int> expected;
    for (int step = 0; step < 200000; ++step) {
        const void* key = keys[pick(random)];
        if (random() % 3 == 0) {
            map.erase(key);
            expected.erase(key);
        } else {
            map.put(key, step);
            expected[key] = step;
        }
        if (step % 997 == 0) {
            ASSERT_EQ(map.size(), expected.size()) << "after step " << step;
            for (const void* k : keys) {
                const int* got = map.find(k);
                const auto want = expected.find(k);
                ASSERT_EQ(got != nullptr, want != expected.end()) << "after step " << step;
                if (got) {
                    ASSERT_EQ(*got, want->second);
                }
            }
        }
    }
}

TEST(AddressMap, AnEmptyMapFindsAndErasesNothing) {
    AddressMap<int> map;
    int key = 0;
    EXPECT_EQ(map.find(&key), nullptr);
    map.erase(&key);
    EXPECT_EQ(map.size(), 0U);
    map.put(&key, 3);
    map.put(&key, 4);  // replaced, not added
    EXPECT_EQ(map.size(), 1U);
    EXPECT_EQ(*map.find(&key), 4);
}

}  // namespace
