/*
 * Checks a map from pointers or names to 32-bit values that keeps its pairs in a linked list.
 * Setting an existing key changes its pair in place, and a new key is appended, so the list stays
 * in order of first insertion. Pointer keys are compared by address, name keys by the text of the
 * map's own copy.
 */
#include "core/pair_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// head and tail are markers without a pair, so the walk starts behind head and stops at tail. An
// empty map gives an empty vector.
std::vector<int32_t> values(PairMap& map) {
    std::vector<int32_t> out;
    for (ListNode* n = map.list.head->next; n != map.list.tail; n = n->next)
        out.push_back(static_cast<Pair*>(n->item)->value);
    return out;
}

// Packs a number into the pointer itself; such a key must never be dereferenced.
void* key(intptr_t k) {
    return reinterpret_cast<void*>(k);
}

} // namespace

TEST(PairMap, PointerKeysAreComparedByIdentityAndUpdatedInPlace) {
    PairMap map;
    int a = 0, b = 0;
    map.setByPointer(&a, 1);
    map.setByPointer(&b, 2);
    map.setByPointer(&a, 3);
    map.setByPointer(nullptr, 4);
    EXPECT_EQ(map.list.count, 3);
    EXPECT_EQ(values(map), (std::vector<int32_t>{3, 2, 4})); // order of first insertion
    EXPECT_EQ(map.getByPointer(&a), 3);
    EXPECT_EQ(map.getByPointer(&b), 2);
    EXPECT_EQ(map.getByPointer(nullptr), 4);
    int c = 0;
    // A missing key gives 0, the same answer as a stored 0.
    EXPECT_EQ(map.getByPointer(&c), 0);
}

TEST(PairMap, NameKeysAreCopiedAndMatchedExactly) {
    PairMap map;
    {
        std::string name = "Lake";
        map.setByName(name.c_str(), 7);
        name = "Pike"; // the map holds its own copy
    }
    map.setByName("lake", 8);
    map.setByName("Lake", 9);
    EXPECT_EQ(map.list.count, 2);
    EXPECT_EQ(map.getByName("Lake"), 9);
    EXPECT_EQ(map.getByName("lake"), 8);
    EXPECT_EQ(map.getByName("LAKE"), 0);
    EXPECT_EQ(map.getByName("Lak"), 0);
    EXPECT_EQ(map.getByName("Pike"), 0);
    map.setByName(nullptr, 5); // a null text counts as the empty text
    EXPECT_EQ(map.getByName(""), 5);
    EXPECT_EQ(map.getByName(nullptr), 5);
}

TEST(PairMap, NameLookupsSkipPointerPairsButPointerLookupsSeeAll) {
    PairMap map;
    static const char text[] = "shared";
    map.setByPointer(text, 1);
    EXPECT_EQ(map.getByName("shared"), 0);
    map.setByName("shared", 2); // a separate owning pair
    EXPECT_EQ(map.list.count, 2);
    EXPECT_EQ(map.getByName("shared"), 2);
    EXPECT_EQ(map.getByPointer(text), 1);

    // A pointer lookup with an owning pair's own key pointer finds that pair.
    Pair* owning = static_cast<Pair*>(map.list.itemAt(1));
    ASSERT_EQ(owning->ownsKey, 1);
    EXPECT_EQ(map.getByPointer(owning->key), 2);
}

TEST(PairMap, ClearFreesPairsAndTheMapIsReusable) {
    PairMap map;
    map.setByName("a", 1);
    map.setByName("b", 2);
    // A pair that does not own its key: clear must not free the key, which is no real address.
    map.setByPointer(key(5), 3);
    map.clear();
    EXPECT_EQ(map.list.count, 0);
    EXPECT_EQ(map.getByName("a"), 0);
    map.setByName("a", 4);
    EXPECT_EQ(map.getByName("a"), 4);
}

TEST(PairMap, SmallIntegerKeysSortByTheirValue) {
    PairMap map;
    for (intptr_t k : {30, 10, -5, 20})
        map.setByPointer(key(k), static_cast<int32_t>(k * 2));
    // Both bounds are inclusive, hence count - 1. The key -5 must come first, so keys compare as
    // signed numbers; each value is twice its key.
    map.list.quickSortByKeyAscending(0, map.list.count - 1);
    EXPECT_EQ(values(map), (std::vector<int32_t>{-10, 20, 40, 60}));
}
