/*
 * Exercises a doubly linked list that carries a cursor: seeking, removal, insertion, sharing of
 * nodes between lists, and sorting. A Fixture fills a list with tagged items that it owns, a list
 * call changes the order or the cursor, and helpers then walk the raw links to compare tags, count
 * and cursor with the expected ones. The sort tests take their expected tags from a stable
 * reference sort, so they check how equal keys are left as well as the order. Tags stay with the
 * items, which is how a test tells apart two items with the same key.
 */
#include "core/list.h"

#include "core/random.h"
#include "core/sortable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A sortable with every key settable and a tag naming it in expectations.
struct Item : sortable {
    int32_t key = 0;
    double real = 0.0;
    std::string name;
    int tag = 0;

    int32_t intKey() override { return key; }
    double realKey() override { return real; }
    // The pointer is good while this item's name is unchanged, so names have to be set before a
    // sort starts.
    const char* nameKey() override { return name.c_str(); }

    // The records entries' sort value; a hook lets a test act on each fetch.
    static inline std::function<void()> onValue;
    // The hook is one static shared by all Items and runs before the value is returned. A test
    // that sets it has to reset it to nullptr, or later sorts in the same process would call it
    // too.
    double value() {
        if (onValue) onValue();
        return real;
    }
};

// A list of Items tagged 0..n-1 in order; the fixture owns the items.
struct Fixture {
    // The list holds raw pointers, so each item is allocated on its own and keeps its address
    // while this vector grows. The list is declared after the items and is therefore destroyed
    // before them.
    std::vector<std::unique_ptr<Item>> items;
    List list;

    explicit Fixture(int n) {
        for (int i = 0; i < n; ++i)
            add(i, i, i);
    }
    // Braces select this constructor: Fixture f{4} is one item with key 4, while Fixture f(4) is
    // four items with keys 0 to 3. Tags follow the positions in the braces, not the keys.
    Fixture(std::initializer_list<int32_t> keys) {
        int t = 0;
        for (int32_t k : keys)
            add(k, k, t++);
    }
    explicit Fixture(const std::vector<int32_t>& keys) {
        int t = 0;
        for (int32_t k : keys)
            add(k, k, t++);
    }
    // Moving the unique_ptr into the vector does not move the Item, so the pointer appended to the
    // list just before stays good. The returned pointer lets a caller set further fields, such as
    // the name.
    Item* add(int32_t key, double real, int tag) {
        auto item = std::make_unique<Item>();
        item->key = key;
        item->real = real;
        item->tag = tag;
        list.append(item.get());
        items.push_back(std::move(item));
        return items.back().get();
    }
    // Works because the tags are handed out as 0, 1, 2 and so on in the order of adding, which
    // makes a tag the index in items. Sorting the list does not change this.
    Item* item(int tag) { return items[static_cast<size_t>(tag)].get(); }
    // Finds a node through the links, so the cursor stays where the test put it. There is no
    // bounds check: index must be from 0 to count - 1, and index == count would return the tail
    // sentinel.
    ListNode* node(int index) {
        ListNode* n = list.head->next;
        while (index-- > 0)
            n = n->next;
        return n;
    }
};

// Null maps to -1, the value the case tables use for "no item", so a result can be compared
// without a separate null check.
int tag_of(const void* item) {
    return item ? static_cast<const Item*>(item)->tag : -1;
}

int tag_of_node(const ListNode* node) {
    return node ? tag_of(node->item) : -1;
}

// Tags in chain order, walked through the links (the cursor is not touched),
// checked against the count and the back links on the way.
std::vector<int> tags(List& list) {
    std::vector<int> out;
    // head and tail are sentinels that carry no list item, so the walk starts behind head and
    // stops at tail. An empty list has the two linked to each other and yields an empty vector.
    for (ListNode* n = list.head->next; n != list.tail; n = n->next) {
        // Checking the back link of the following node also covers the tail sentinel, whose prev
        // must be the last real node.
        EXPECT_EQ(n->next->prev, n);
        out.push_back(tag_of(n->item));
    }
    EXPECT_EQ(static_cast<int>(out.size()), list.count);
    return out;
}

std::vector<int32_t> keys(List& list) {
    std::vector<int32_t> out;
    for (ListNode* n = list.head->next; n != list.tail; n = n->next)
        out.push_back(static_cast<Item*>(n->item)->key);
    return out;
}

// The cursor invariant: index -1 exactly without a node, else the node at
// that index.
void expect_cursor(List& list, int index, int tag) {
    EXPECT_EQ(list.cursorIndex, index);
    if (index < 0) {
        // "No cursor" has to show in all three places at once; a stale node beside index -1 would
        // pass a check of the index alone.
        EXPECT_EQ(list.cursorNode, nullptr);
        EXPECT_EQ(list.current(), nullptr);
        return;
    }
    // A failing ASSERT leaves this helper and not the test that called it; it is here to keep the
    // comparison below from running on a null cursor.
    ASSERT_NE(list.cursorNode, nullptr);
    ListNode* n = list.head->next;
    for (int i = 0; i < index; ++i)
        n = n->next;
    EXPECT_EQ(list.cursorNode, n) << "cursor node is not the node at its index";
    EXPECT_EQ(tag_of(list.current()), tag);
}

} // namespace

TEST(List, EmptyListGivesNoneEverywhere) {
    List list;
    list.first();
    expect_cursor(list, -1, -1);
    EXPECT_EQ(list.popBack(), nullptr);
    // The list's own address serves as a pointer that is certainly not among the items.
    EXPECT_EQ(list.indexOf(&list), -1);
    EXPECT_EQ(list.seek(0), nullptr);
    EXPECT_EQ(list.seekNear(0), nullptr);
    EXPECT_EQ(list.itemAt(0), nullptr);
    // Removals on an empty list must do nothing; if one unlinked a sentinel, the link checks at
    // the end of this test would fail.
    list.removeAt(0);
    list.removeCurrent();
    list.remove(&list);
    list.next();
    expect_cursor(list, -1, -1);
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head->next, list.tail);
    EXPECT_EQ(list.tail->prev, list.head);
}

// Removing index i > 0 moves the cursor to i - 1, and removing index 0 moves it to the new first
// node. With nothing left there is no cursor. So "current inner" takes index 2 out of {0, 1, 2, 3}
// and leaves the cursor at index 1, tag 1. An index outside the list removes nothing.
TEST(List, CursorAfterRemovalFollowsTheRule) {
    enum How { At, Current, ByItem, Back };
    struct Case {
        const char* name;
        int size;
        How how;
        // For Back this is the tag that popBack() has to return, which equals the last index
        // because tags start in list order.
        int index;
        int cursorIndex; // expected afterwards
        int cursorTag;
        std::vector<int> left;
    };
    const Case cases[] = {
        {"first of three", 3, At, 0, 0, 1, {1, 2}},
        {"middle of three", 3, At, 1, 0, 0, {0, 2}},
        {"third of three", 3, At, 2, 1, 1, {0, 1}},
        {"only item", 1, At, 0, -1, -1, {}},
        {"index = count", 3, At, 3, -1, -1, {0, 1, 2}},
        {"negative index", 3, At, -1, -1, -1, {0, 1, 2}},
        {"current first", 4, Current, 0, 0, 1, {1, 2, 3}},
        {"current inner", 4, Current, 2, 1, 1, {0, 1, 3}},
        {"current last", 4, Current, 3, 2, 2, {0, 1, 2}},
        {"by item inner", 4, ByItem, 2, 1, 1, {0, 1, 3}},
        {"by item first", 4, ByItem, 0, 0, 1, {1, 2, 3}},
        {"pop back", 3, Back, 2, 1, 1, {0, 1}},
        {"pop back only", 1, Back, 0, -1, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.size);
        switch (c.how) {
        case At:
            f.list.removeAt(c.index);
            break;
        case Current:
            // removeCurrent() works on the cursor, so the node to remove has to be sought first; a
            // new fixture has no cursor.
            f.list.seek(c.index);
            f.list.removeCurrent();
            break;
        case ByItem:
            f.list.remove(f.item(c.index));
            break;
        case Back:
            EXPECT_EQ(tag_of(f.list.popBack()), c.index);
            break;
        }
        EXPECT_EQ(tags(f.list), c.left);
        expect_cursor(f.list, c.cursorIndex, c.cursorTag);
    }
}

// This is what a loop that removes while walking relies on: with 2 removed from five items the
// cursor stands on 1, and next() reaches 3. Index 4 is left out because the last node has no
// follower.
TEST(List, NextAfterRemovalLandsOnTheFollower) {
    for (int removed = 0; removed < 4; ++removed) {
        SCOPED_TRACE(removed);
        Fixture f(5);
        f.list.removeAt(removed);
        // After an inner removal next() reaches the follower; after removing
        // the first node the cursor already stands on it.
        if (removed > 0) f.list.next();
        EXPECT_EQ(tag_of(f.list.current()), removed + 1);
    }
}

// Each pair gets a new list, so no earlier seek can influence the result; from == -1 stands for a
// list without a cursor. A target outside 0..5 must return null and also clear a cursor that was
// there.
TEST(List, SeekFindsEveryIndexFromEveryCursor) {
    const int n = 6;
    for (int from = -1; from < n; ++from) {
        for (int target = -2; target <= n; ++target) {
            SCOPED_TRACE(testing::Message() << "cursor " << from << " target " << target);
            Fixture f(n);
            if (from >= 0) f.list.seek(from);
            ListNode* got = f.list.seek(target);
            bool inside = target >= 0 && target < n;
            EXPECT_EQ(tag_of_node(got), inside ? target : -1);
            expect_cursor(f.list, inside ? target : -1, inside ? target : -1);
        }
    }
}

TEST(List, SeekWalksForwardFromTheCursorOrFromTheHead) {
    // The cursor is planted on node `node` while claiming index `claimed`, so
    // the node a seek returns shows where its walk started.
    struct Case {
        int claimed, node, target, expectedTag;
    };
    // In the first row the cursor claims index 2 on node 5, so target 4 is two steps on and ends
    // on node 7; a walk from the head would give node 4. In the last row one step back from node 3
    // would give node 2, so the expected 5 proves a walk from the head.
    const Case cases[] = {
        {2, 5, 4, 7}, // target after the cursor: two steps on from the cursor
        {2, 5, 2, 5}, // target at the cursor: the cursor node
        {2, 5, 1, 1}, // target before the cursor: from the head
        {2, 5, 0, 0}, // first node straight from the head sentinel
        {2, 5, 9, 9}, // last node straight from the tail sentinel
        {6, 3, 5, 5}, // never a step backwards from the cursor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << "@" << c.node << " -> " << c.target);
        Fixture f(10);
        // Both cursor fields are written directly and on purpose disagree, so expect_cursor cannot
        // be used here: it demands that node and index match.
        f.list.cursorIndex = c.claimed;
        f.list.cursorNode = f.node(c.node);
        EXPECT_EQ(tag_of_node(f.list.seek(c.target)), c.expectedTag);
    }
}

TEST(List, SeekNearStepsOnceToANeighbour) {
    struct Case {
        int claimed, node; // planted cursor as above; claimed -1 means none
        int target, expectedTag, expectedIndex;
    };
    // As in the seek test, a false index exposes the route: from node 7 claiming 5, target 6 gives
    // node 8 by a single step, where a walk from the head would give node 6. Target 3 is two away
    // and takes the long way to node 3.
    const Case cases[] = {
        {5, 7, 5, 7, 5},    // same index: the cursor node itself
        {5, 7, 6, 8, 6},    // one step on
        {5, 7, 4, 6, 4},    // one step back
        {5, 7, 3, 3, 3},    // farther: a plain seek, from the head
        {0, 0, -1, -1, -1}, // before the first node: a plain seek, out of range
        {9, 9, 10, -1, -1}, // after the last node: likewise
        {-1, -1, 0, 0, 0},  // no cursor: a plain seek
        {-1, -1, 4, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.claimed << "@" << c.node << " -> " << c.target);
        Fixture f(10);
        f.list.cursorIndex = c.claimed;
        f.list.cursorNode = c.claimed < 0 ? nullptr : f.node(c.node);
        ListNode* got = f.list.seekNear(c.target);
        // From node 9 one step on would be the tail sentinel, and from node 0 one step back would
        // be the head sentinel. Both must come out as null with the cursor cleared.
        if (c.expectedIndex < 0) {
            EXPECT_EQ(got, nullptr); // never a sentinel
            expect_cursor(f.list, -1, -1);
        } else {
            // Tag and index are compared one by one because the planted offset survives a single
            // step: tag 8 at index 6 is right here and would fail expect_cursor.
            EXPECT_EQ(tag_of_node(got), c.expectedTag);
            EXPECT_EQ(f.list.cursorIndex, c.expectedIndex);
        }
    }
}

TEST(List, FirstAndNextWalkInOrderAndStopOnTheLast) {
    Fixture f(4);
    f.list.first();
    std::vector<int> walked;
    // Six rounds over four items show that next() on the last node stays there instead of clearing
    // the cursor. A loop that waits for current() to become null after the last item would
    // therefore not end.
    for (int i = 0; i < 6; ++i) {
        walked.push_back(tag_of(f.list.current()));
        f.list.next();
    }
    EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 3, 3, 3}));
    expect_cursor(f.list, 3, 3);

    // Without a cursor, next() starts on the first node.
    f.list.seek(-1);
    f.list.next();
    expect_cursor(f.list, 0, 0);
}

// An item linked in before an existing node takes the cursor, while one that ends up appended
// leaves the cursor as it was. insertBeforeCurrent() and insertAt() append when there is no cursor
// or no node at the index, so those rows end without a cursor. On an empty list insertAt(0) is an
// append too, hence -1 and not 0.
TEST(List, InsertionsPlaceTheItemAndTheCursor) {
    struct Case {
        const char* name;
        int size;
        std::function<void(Fixture&, Item*)> insert;
        std::vector<int> order; // 99 is the inserted item
        int cursorIndex;
        int cursorTag;
    };
    const Case cases[] = {
        {"append keeps the cursor",
         3,
         [](Fixture& f, Item* x) {
             f.list.seek(1);
             f.list.append(x);
         },
         {0, 1, 2, 99},
         1,
         1},
        {"push front", 3, [](Fixture& f, Item* x) { f.list.pushFront(x); }, {99, 0, 1, 2}, 0, 99},
        {"before current",
         3,
         [](Fixture& f, Item* x) {
             f.list.seek(2);
             f.list.insertBeforeCurrent(x);
         },
         {0, 1, 99, 2},
         2,
         99},
        {"before current on empty",
         0,
         [](Fixture& f, Item* x) { f.list.insertBeforeCurrent(x); },
         {99},
         -1,
         -1},
        {"before current without cursor appends",
         2,
         [](Fixture& f, Item* x) { f.list.insertBeforeCurrent(x); },
         {0, 1, 99},
         -1,
         -1},
        {"at 0", 3, [](Fixture& f, Item* x) { f.list.insertAt(0, x); }, {99, 0, 1, 2}, 0, 99},
        {"at 2", 3, [](Fixture& f, Item* x) { f.list.insertAt(2, x); }, {0, 1, 99, 2}, 2, 99},
        {"at count appends",
         3,
         [](Fixture& f, Item* x) { f.list.insertAt(3, x); },
         {0, 1, 2, 99},
         -1,
         -1},
        {"at -1 appends",
         3,
         [](Fixture& f, Item* x) { f.list.insertAt(-1, x); },
         {0, 1, 2, 99},
         -1,
         -1},
        {"at 0 on empty", 0, [](Fixture& f, Item* x) { f.list.insertAt(0, x); }, {99}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.size);
        // This item is not owned by the fixture and is destroyed before it, so tearing down the
        // list must not touch the items it still points to.
        Item x;
        x.tag = 99;
        c.insert(f, &x);
        EXPECT_EQ(tags(f.list), c.order);
        expect_cursor(f.list, c.cursorIndex, c.cursorTag);
        for (ListNode* n = f.list.head->next; n != f.list.tail; n = n->next)
            EXPECT_EQ(n->spare, 0);
    }
}

// The test draws random_int(4) itself, seeds again with the same value and expects insertRandom()
// to land on that position. Three items have four places, 0 to 3, the last being behind them all.
// Building the fixture after the second seeding must not consume a draw, or the two sequences
// would no longer match.
TEST(List, InsertRandomUsesOneDrawOverCountPlusOne) {
    bool seen[4] = {};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE(seed);
        pv_srand(seed);
        int expected = random_int(4);
        pv_srand(seed);
        Fixture f(3);
        Item x;
        x.tag = 99;
        f.list.insertRandom(&x);
        ASSERT_EQ(f.list.count, 4);
        std::vector<int> order = tags(f.list);
        ASSERT_EQ(std::count(order.begin(), order.end(), 99), 1);
        EXPECT_EQ(f.list.indexOf(&x), expected);
        seen[expected] = true;
    }
    // Guards against a range that is too small: a draw over count instead of count + 1 would leave
    // position 3 unseen in all 200 seeds.
    for (int p = 0; p < 4; ++p)
        EXPECT_TRUE(seen[p]) << "position " << p << " never drawn";

    Fixture empty(0);
    Item x;
    empty.list.insertRandom(&x);
    EXPECT_EQ(empty.list.count, 1);
}

// The search begins at the front, so with item 1 at indexes 1 and 4 the answer is 1. A miss has
// walked the whole chain and leaves the cursor on the last node, index 4, whose item is again the
// one with tag 1. Callers that need their cursor must save it before searching.
TEST(List, IndexOfLeavesTheCursorOnTheMatchOrTheLastNode) {
    Fixture f(4);
    f.list.append(f.item(1)); // a second copy of item 1 at index 4
    EXPECT_EQ(f.list.indexOf(f.item(1)), 1);
    expect_cursor(f.list, 1, 1);
    Item stranger;
    EXPECT_EQ(f.list.indexOf(&stranger), -1);
    expect_cursor(f.list, 4, 1);
    EXPECT_EQ(f.list.itemAt(4), f.item(1));
    EXPECT_EQ(f.list.itemAt(5), nullptr);
}

// Key 10 is at indexes 1 and 3, and the first one wins. On an empty list even key 0 gives -1, so a
// sentinel must not be taken for an item with key 0.
TEST(List, IndexOfKeyFindsTheFirstMatchingSortable) {
    Fixture f{40, 10, 30, 10};
    EXPECT_EQ(list_index_of_key(&f.list, 10), 1);
    expect_cursor(f.list, 1, 1);
    EXPECT_EQ(list_index_of_key(&f.list, 30), 2);
    EXPECT_EQ(list_index_of_key(&f.list, 77), -1);
    List empty;
    EXPECT_EQ(list_index_of_key(&empty, 0), -1);
}

// Copying moves the cursor of the source to its last item, while the copy ends up without one. The
// nodes are new but the items are shared pointers to the same objects, so the copy must not
// outlive its use of the fixture's items.
TEST(List, AppendAllAndInitCopyKeepOrderAndWalkTheSource) {
    Fixture f(3);
    List copy;
    copy.initCopy(&f.list);
    EXPECT_EQ(tags(copy), (std::vector<int>{0, 1, 2}));
    expect_cursor(f.list, 2, 2);
    expect_cursor(copy, -1, -1);

    copy.appendAll(&copy); // the count is taken first, so this ends
    EXPECT_EQ(tags(copy), (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

// The view walks the owner's nodes but has a count and a cursor of its own, so seeking in one does
// not move the other. Deleting the view must leave the nodes alone, or the walk over the owner
// afterwards would read freed memory.
TEST(List, AdoptedChainIsSharedButNotFreedByTheView) {
    Fixture f(4);
    f.list.seek(3);
    auto* view = new List;
    Item own;
    view->append(&own); // its own node goes away on adoption
    view->adoptNodes(&f.list);
    EXPECT_EQ(view->nodesHandedOver, 1);
    EXPECT_EQ(view->count, 4);
    expect_cursor(*view, 0, 0);
    view->seek(2);
    expect_cursor(f.list, 3, 3); // the owner's cursor did not move
    EXPECT_EQ(tags(*view), (std::vector<int>{0, 1, 2, 3}));
    list_delete(view);

    EXPECT_EQ(tags(f.list), (std::vector<int>{0, 1, 2, 3}));
    expect_cursor(f.list, 3, 3);

    // The owner is declared first, so the view is destroyed before the chain it borrows. Adopting
    // from an empty owner leaves no first node to stand on, hence no cursor.
    List emptyOwner;
    List emptyView;
    emptyView.adoptNodes(&emptyOwner);
    expect_cursor(emptyView, -1, -1);
}

// clear() leaves a list that can be filled again, while dispose() gives up the sentinels as well,
// which is why head is null afterwards. Neither may free the items, because the fixture's
// unique_ptrs will do that.
TEST(List, DisposeTwiceAndClearLeaveItemsAlone) {
    Fixture f(3);
    f.list.clear();
    EXPECT_EQ(f.list.count, 0);
    expect_cursor(f.list, -1, -1);
    EXPECT_EQ(f.item(2)->tag, 2);
    f.list.append(f.item(0));
    f.list.dispose();
    EXPECT_EQ(f.list.head, nullptr);
    // The destructor runs dispose again; it must find nothing to free.
}

// The items come from strdup and malloc and so must be released with free, not delete. A null item
// has to be accepted, and the sentinels have to survive, since the list is only emptied.
TEST(List, FreeItemsAndClearFreesHeapTexts) {
    List list;
    list.append(strdup("abc"));
    list.append(static_cast<char*>(std::malloc(100)));
    list.append(nullptr);
    list.freeItemsAndClear();
    EXPECT_EQ(list.count, 0);
    EXPECT_EQ(list.head->next, list.tail);
}

// ---- Sorting --------------------------------------------------------------

namespace {

// The reference order: a stable sort of the range, so that equal keys keep
// the order they had. cmp(a, b) is negative when a belongs before b.
template <class T, class Cmp>
void reference_sort(std::vector<T>& v, int lo, int hi, const Cmp& cmp) {
    // lo and hi are both inclusive, hence the + 1. For an empty vector hi is -1 and begin() + hi
    // would step in front of it, so the caller skips the call in that case.
    std::stable_sort(v.begin() + lo, v.begin() + hi + 1,
                     [&](const T& a, const T& b) { return cmp(a, b) < 0; });
}

// Keys of several shapes, each with many repeats so that tags show how equal
// keys were left.
std::vector<std::vector<int32_t>> key_patterns() {
    std::vector<std::vector<int32_t>> out = {
        {},
        {5},
        {1, 2},
        {2, 1},
        {3, 3, 3, 3},
        {1, 2, 3, 4, 5, 6, 7},
        {7, 6, 5, 4, 3, 2, 1},
        {1, 5, 2, 5, 1, 5, 2},
        {4, 1, 3, 9, 0, 2, 8, 7, 6, 5},
    };
    // A fixed seed gives the same patterns on each run, so a failure can be repeated.
    pv_srand(1234);
    for (int n : {50, 300}) {
        std::vector<int32_t> v;
        for (int i = 0; i < n; ++i)
            v.push_back(random_int(20) - 10);
        out.push_back(v);
    }
    // Rises from 0 to 19 and then falls from 20 to 1, so the keys 1 to 19 occur twice, once in
    // each half.
    std::vector<int32_t> pipe;
    for (int i = 0; i < 40; ++i)
        pipe.push_back(i < 20 ? i : 40 - i);
    out.push_back(pipe);
    // The extremes catch a sort that compares by subtracting: INT32_MIN - INT32_MAX does not fit
    // in 32 bits.
    out.push_back({INT32_MIN, INT32_MAX, 0, -1, INT32_MAX, INT32_MIN});
    return out;
}

struct Tagged {
    int32_t key;
    int tag;
};

// Predicts the tags after a sort of lo..hi, where dir is 1 for ascending and -1 for descending. A
// tag is the position a key had at the start. For {1, 5, 2, 5, 1, 5, 2} descending the result is
// 1, 3, 5, 2, 6, 0, 4: the three fives keep their order.
std::vector<int> reference_tags(const std::vector<int32_t>& keyList, int dir, int lo, int hi) {
    std::vector<Tagged> v;
    for (size_t i = 0; i < keyList.size(); ++i)
        v.push_back({keyList[i], static_cast<int>(i)});
    if (!v.empty())
        reference_sort(v, lo, hi, [dir](const Tagged& a, const Tagged& b) {
            // Two comparisons give -1, 0 or 1 without overflow. Equal keys give 0 in both
            // directions, so a descending sort is not a reversed ascending one: ties still keep
            // their first order.
            return dir * ((a.key > b.key) - (a.key < b.key));
        });
    std::vector<int> out;
    for (const Tagged& t : v)
        out.push_back(t.tag);
    return out;
}

} // namespace

// Runs each kind of sort over each key pattern on a new list. Since key and real hold the same
// number, one reference by integer key serves all six kinds.
TEST(ListSort, KeySortsOrderAndKeepEqualKeysInTheirOrder) {
    enum Kind { IntUp, IntDown, RealDown, FieldUp, EntryDown, EntryUp };
    struct SortCase {
        const char* name;
        Kind kind;
        int dir;
    };
    const SortCase sorts[] = {
        {"int ascending", IntUp, 1},
        {"int descending", IntDown, -1},
        {"real descending", RealDown, -1},
        {"int field ascending", FieldUp, 1},
        {"entry value descending", EntryDown, -1},
        {"entry value ascending", EntryUp, 1},
    };
    for (const SortCase& s : sorts) {
        for (const auto& pattern : key_patterns()) {
            SCOPED_TRACE(testing::Message() << s.name << ", " << pattern.size() << " items");
            Fixture f(pattern);
            // Plain records for the field sort: {tag, key, ~key}, sorted by word 1.
            std::vector<std::array<int32_t, 3>> records;
            List recordList;
            // The words beside the key are chosen to expose a read at the wrong offset: sorting by
            // word 0 would leave the records as they are, and sorting by ~key would put them in
            // descending order.
            for (size_t i = 0; i < pattern.size(); ++i)
                records.push_back({static_cast<int32_t>(i), pattern[i], ~pattern[i]});
            // The pointers are taken in a second loop, after the last push_back. Growing the
            // vector moves the records and would leave earlier pointers dangling.
            for (auto& r : records)
                recordList.append(r.data());
            // An empty pattern gives hi = -1, which each sort has to accept as nothing to do.
            int hi = f.list.count - 1;
            switch (s.kind) {
            case IntUp:
                f.list.quickSortByKeyAscending(0, hi);
                break;
            case IntDown:
                f.list.quickSortByKeyDescending(0, hi);
                break;
            case RealDown:
                f.list.quickSortByRealKeyDescending(0, hi);
                break;
            case FieldUp:
                recordList.quickSortByIntField(0, hi, 1);
                break;
            case EntryDown:
                // The entry sorts read value() and take just an upper index; nullptr means that
                // there is no stop byte to watch.
                sortable_sort_list<Item>(&f.list, hi, nullptr);
                break;
            case EntryUp:
                sortable_sort_list_ascending<Item>(&f.list, hi, nullptr);
                break;
            }
            std::vector<int> got;
            if (s.kind == FieldUp) {
                for (ListNode* n = recordList.head->next; n != recordList.tail; n = n->next)
                    got.push_back(static_cast<int32_t*>(n->item)[0]);
            } else {
                got = tags(f.list);
            }
            EXPECT_EQ(got, reference_tags(pattern, s.dir, 0, hi));

            // Independently of the reference: ordered, and a permutation.
            std::vector<int32_t> sortedKeys;
            // A tag is the index into the untouched pattern, so this recovers the key of each
            // sorted item.
            for (int t : got)
                sortedKeys.push_back(pattern[static_cast<size_t>(t)]);
            if (s.dir > 0)
                EXPECT_TRUE(std::is_sorted(sortedKeys.begin(), sortedKeys.end()));
            else
                EXPECT_TRUE(std::is_sorted(sortedKeys.rbegin(), sortedKeys.rend()));
            // Sorted tags must be exactly 0 to n - 1. This catches an item that was lost or
            // written twice, which checking the order of the keys could miss.
            std::vector<int> sortedTags = got;
            std::sort(sortedTags.begin(), sortedTags.end());
            for (size_t i = 0; i < sortedTags.size(); ++i)
                EXPECT_EQ(sortedTags[i], int(i));
        }
    }
}

// The range 2..5 holds 7, 6, 5, 4 and becomes 4, 5, 6, 7 with its neighbours untouched. A low end
// of -5 is taken as 0 and a high end of 100 as 7. When lo is above hi, nothing moves.
TEST(ListSort, RangesAreSortedAloneAndClampedToTheList) {
    struct Case {
        int lo, hi;
        std::vector<int32_t> expected;
    };
    const std::vector<int32_t> start = {9, 8, 7, 6, 5, 4, 3, 2};
    const Case cases[] = {
        {2, 5, {9, 8, 4, 5, 6, 7, 3, 2}},  {0, 100, {2, 3, 4, 5, 6, 7, 8, 9}},
        {-5, 3, {6, 7, 8, 9, 5, 4, 3, 2}}, {4, 4, {9, 8, 7, 6, 5, 4, 3, 2}},
        {6, 2, {9, 8, 7, 6, 5, 4, 3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi);
        Fixture f(start);
        f.list.quickSortByKeyAscending(c.lo, c.hi);
        EXPECT_EQ(keys(f.list), c.expected);

        // The entry sorts take only the upper end; they always start at 0.
        Fixture e(start);
        sortable_sort_list_ascending<Item>(&e.list, c.hi, nullptr);
        std::vector<int32_t> got = keys(e.list);
        // hi is inclusive, so hi = 5 means the first six items; hi = 100 is cut to the eight that
        // exist. Everything behind this part must equal the start.
        int sortedPart = std::clamp(c.hi + 1, 0, 8);
        EXPECT_TRUE(std::is_sorted(got.begin(), got.begin() + sortedPart));
        EXPECT_TRUE(std::equal(got.begin() + sortedPart, got.end(), start.begin() + sortedPart));
    }
}

// The two families leave different cursors. After the key sort the cursor is still at index 2,
// where key 9 has given way to key 3. After the entry sort it is on the first node, which holds
// the item with tag 2, the former third.
TEST(ListSort, SortingLeavesAValidCursor) {
    Fixture f{5, 3, 9, 1};
    f.list.seek(2);
    f.list.quickSortByKeyDescending(0, 3);
    EXPECT_EQ(f.list.cursorNode, f.node(2));
    EXPECT_EQ(f.list.cursorIndex, 2);

    f.list.seek(3);
    sortable_sort_list<Item>(&f.list, 3, nullptr);
    expect_cursor(f.list, 0, 2);
}

// Compared as signed char, the bytes \xc4 and \xe4 would be negative and come before the letters
// instead of after 'z'. Folding covers the whole comparison, so "AB" sorts before "abc" and a
// prefix such as "a" comes first.
TEST(ListSort, NamesCompareWithOnlyAsciiLettersFolded) {
    struct Case {
        std::vector<std::string> in, out;
    };
    const Case cases[] = {
        {{"b", "A", "c"}, {"A", "b", "c"}},
        // '[' and '_' lie between 'Z' and 'a': folding puts them before letters.
        {{"b", "[", "A", "\xe4", "_"}, {"[", "_", "A", "b", "\xe4"}},
        // Bytes above 127 are not folded and compare unsigned.
        {{"\xe4", "\xc4", "z"}, {"z", "\xc4", "\xe4"}},
        {{"abc", "AB", "a"}, {"a", "AB", "abc"}},
        {{"only"}, {"only"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in[0]);
        Fixture f(0);
        for (size_t i = 0; i < c.in.size(); ++i)
            f.add(0, 0, int(i))->name = c.in[i];
        // Starting without a cursor lets the check below tell whether sortByName() set one: it
        // does for two or more names.
        f.list.seek(-1);
        f.list.sortByName();
        std::vector<std::string> got;
        for (ListNode* n = f.list.head->next; n != f.list.tail; n = n->next)
            got.push_back(static_cast<Item*>(n->item)->name);
        EXPECT_EQ(got, c.out);
        if (c.in.size() >= 2)
            expect_cursor(f.list, 0, tag_of(f.node(0)->item));
        else
            expect_cursor(f.list, -1, -1); // nothing to sort: the cursor is not touched

        // The same texts as plain items.
        List texts;
        // The list gets pointers into these strings, so the vector is a full copy made beforehand
        // and is not changed while the list uses it.
        std::vector<std::string> storage = c.in;
        for (auto& s : storage)
            texts.append(s.data());
        texts.quickSortTexts(0, texts.count - 1);
        std::vector<std::string> gotTexts;
        for (ListNode* n = texts.head->next; n != texts.tail; n = n->next)
            gotTexts.push_back(static_cast<char*>(n->item));
        EXPECT_EQ(gotTexts, c.out);
    }
}

namespace {

// Name keys that live in one buffer overwritten by every nameKey call.
struct SharedKeyItem : sortable {
    std::string name;
    static inline char buffer[32];
    // The pointer returned for one item is overwritten by the next call on any other. A sort that
    // fetched two keys and then compared them would compare the buffer with itself and find all
    // names equal, so each key has to be copied before the next is fetched.
    const char* nameKey() override {
        std::snprintf(buffer, sizeof buffer, "%s", name.c_str());
        return buffer;
    }
};

} // namespace

TEST(ListSort, NameSortCopesWithOneSharedKeyBuffer) {
    using Shared = SharedKeyItem;
    const char* names[] = {"m", "c", "x", "a", "q", "b", "z", "k"};
    // Sized up front so that the addresses put in the list below stay valid; growing the vector
    // would move the items.
    std::vector<Shared> items(std::size(names));
    List list;
    for (size_t i = 0; i < items.size(); ++i) {
        items[i].name = names[i];
        list.append(&items[i]);
    }
    list.sortByName();
    std::string got;
    for (ListNode* n = list.head->next; n != list.tail; n = n->next)
        got += static_cast<Shared*>(n->item)->name;
    // If all names were taken as equal, a stable sort would leave "mcxaqbzk", so this also detects
    // keys read from the overwritten buffer.
    EXPECT_EQ(got, "abckmqxz");
}

// The sort takes a pointer to an atomic byte and gives up once it is not zero. An abandoned sort
// must leave the starting order, not a partial one, and still puts the cursor on the first node.
TEST(ListSort, EntrySortStopsWhenTheStopByteIsSet) {
    const std::vector<int32_t> start = {3, 9, 1, 7, 5, 2, 8, 6, 4, 0};

    // Set before the sort: nothing moves.
    {
        Fixture f(start);
        std::atomic<uint8_t> stop{1};
        sortable_sort_list<Item>(&f.list, 9, &stop);
        EXPECT_EQ(keys(f.list), start);
        expect_cursor(f.list, 0, 0);
    }
    // Set while the keys are read: the sort gives up and leaves the list as
    // it was, never half written.
    {
        Fixture f(start);
        std::atomic<uint8_t> stop{0};
        // Sets the stop byte at the first value read, after any check made at the start. The sort
        // must therefore look again between reading the keys and writing the result.
        Item::onValue = [&] { stop = 1; };
        sortable_sort_list<Item>(&f.list, 9, &stop);
        // The lambda refers to the local stop byte, so it must be removed before this block ends;
        // the next sort would otherwise write to a variable that no longer exists.
        Item::onValue = nullptr;
        EXPECT_EQ(keys(f.list), start);
        expect_cursor(f.list, 0, 0);
    }
    // Never set: fully sorted.
    {
        Fixture f(start);
        std::atomic<uint8_t> stop{0};
        sortable_sort_list<Item>(&f.list, 9, &stop);
        EXPECT_EQ(keys(f.list), (std::vector<int32_t>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    }
}
