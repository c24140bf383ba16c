#include "core/list.h"

#include "core/random.h"
#include "core/sortable.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

List::List() {
    head = new ListNode;
    tail = new ListNode;
    head->next = tail;
    tail->prev = head;
}

List::~List() {
    dispose();
}

void List::initCopy(List* other) {
    appendAll(other);
}

void List::dispose() {
    if (nodesHandedOver || !head) return;
    clear();
    delete head;
    head = nullptr;
    delete tail;
    tail = nullptr;
}

void List::adoptNodes(List* other) {
    if (!nodesHandedOver) {
        // Our own item nodes would be unreachable once the chain is replaced.
        clear();
        delete head;
        delete tail;
        nodesHandedOver = 1;
    }
    count = other->count;
    ++changes;
    head = other->head;
    tail = other->tail;
    if (count > 0) {
        cursorNode = head->next;
        cursorIndex = 0;
    } else {
        cursorNode = nullptr;
        cursorIndex = -1;
    }
}

// Links a new node between prev and prev->next.
static ListNode* link_after(ListNode* prev, void* item) {
    ListNode* node = new ListNode;
    node->item = item;
    node->prev = prev;
    node->next = prev->next;
    prev->next->prev = node;
    prev->next = node;
    return node;
}

ListNode* List::append(void* item) {
    ListNode* node = link_after(tail->prev, item);
    ++count;
    ++changes;
    return node;
}

void List::appendAll(List* other) {
    int32_t n = other->count; // fixed first, so appending a list to itself ends
    other->first();
    for (int32_t i = 0; i < n; ++i) {
        append(other->current());
        other->next();
    }
}

ListNode* List::pushFront(void* item) {
    ListNode* node = link_after(head, item);
    ++count;
    ++changes;
    cursorNode = node;
    cursorIndex = 0;
    return node;
}

ListNode* List::insertBeforeCurrent(void* item) {
    // Without a cursor there is nothing to insert before: append.
    if (count == 0 || !cursorNode) return append(item);
    ListNode* node = link_after(cursorNode->prev, item);
    ++count;
    ++changes;
    cursorNode = node; // the index stays: the new node took the old one's place
    return node;
}

ListNode* List::insertAt(int32_t index, void* item) {
    if (!seek(index)) return append(item);
    return insertBeforeCurrent(item);
}

ListNode* List::insertRandom(void* item) {
    if (count == 0) return append(item);
    int32_t p = random_int(count + 1);
    if (p == count) return append(item);
    return insertAt(p, item);
}

void List::first() {
    if (count > 0) {
        cursorNode = head->next;
        cursorIndex = 0;
    } else {
        cursorNode = nullptr;
        cursorIndex = -1;
    }
}

void List::next() {
    if (cursorIndex + 1 >= count) return;
    if (!cursorNode) {
        // No cursor: the next node after "before the first" is the first.
        first();
        return;
    }
    cursorNode = cursorNode->next;
    ++cursorIndex;
}

ListNode* List::seek(int32_t index) {
    if (count == 0 || index < 0 || index >= count) {
        cursorNode = nullptr;
        cursorIndex = -1;
        return nullptr;
    }
    ListNode* node;
    if (index == 0) {
        node = head->next;
    } else if (index == count - 1) {
        node = tail->prev;
    } else {
        // Only ever forward: from the cursor when it is not past the target,
        // else from the first node.
        int32_t at = 0;
        node = head->next;
        if (cursorNode && cursorIndex <= index) {
            at = cursorIndex;
            node = cursorNode;
        }
        for (; at < index; ++at)
            node = node->next;
    }
    cursorNode = node;
    cursorIndex = index;
    return node;
}

ListNode* List::seekNear(int32_t index) {
    if (count == 0) return nullptr;
    if (cursorNode) {
        if (index == cursorIndex) return cursorNode;
        if (index == cursorIndex - 1 && index >= 0) {
            cursorNode = cursorNode->prev;
            cursorIndex = index;
            return cursorNode;
        }
        if (index == cursorIndex + 1 && index < count) {
            cursorNode = cursorNode->next;
            cursorIndex = index;
            return cursorNode;
        }
    }
    return seek(index);
}

void* List::current() {
    return cursorNode ? cursorNode->item : nullptr;
}

void* List::itemAt(int32_t index) {
    ListNode* node = seek(index);
    return node ? node->item : nullptr;
}

int32_t List::indexOf(const void* item) {
    if (count == 0) return -1;
    first();
    for (;;) {
        if (cursorNode->item == item) return cursorIndex;
        if (cursorIndex + 1 >= count) return -1;
        next();
    }
}

void List::removeCurrent() {
    if (count == 0 || !cursorNode) return;
    ListNode* node = cursorNode;
    int32_t i = cursorIndex;
    ListNode* before = node->prev;
    ListNode* after = node->next;
    before->next = after;
    after->prev = before;
    delete node;
    --count;
    ++changes;
    if (count == 0) {
        cursorNode = nullptr;
        cursorIndex = -1;
    } else if (i > 0) {
        cursorNode = before;
        cursorIndex = i - 1;
    } else {
        cursorNode = after;
        cursorIndex = 0;
    }
}

void List::removeAt(int32_t index) {
    if (seek(index)) removeCurrent();
}

void List::remove(const void* item) {
    int32_t index = indexOf(item);
    if (index >= 0) removeAt(index);
}

void* List::popBack() {
    ListNode* node = seek(count - 1);
    if (!node) return nullptr;
    void* item = node->item;
    removeCurrent();
    return item;
}

void List::clear() {
    ListNode* node = head->next;
    while (node != tail) {
        ListNode* after = node->next;
        delete node;
        node = after;
    }
    head->next = tail;
    tail->prev = head;
    count = 0;
    ++changes;
    cursorNode = nullptr;
    cursorIndex = -1;
}

void List::freeItemsAndClear() {
    for (ListNode* node = head->next; node != tail; node = node->next) {
        std::free(node->item);
        node->item = nullptr;
    }
    clear();
}

void list_delete(List* list) {
    delete list;
}

int32_t list_index_of_key(List* list, int32_t key) {
    if (list->count == 0) return -1;
    list->first();
    for (;;) {
        if (static_cast<sortable*>(list->current())->intKey() == key) return list->cursorIndex;
        if (list->cursorIndex + 1 >= list->count) return -1;
        list->next();
    }
}

// ---- Sorting --------------------------------------------------------------
//
// Every sort shares one partition: the pivot is the item at lo, its key
// fetched once; a left scan passes keys on the pivot's side, a right scan
// from hi passes keys on the other side, and out-of-place pairs are swapped.
// Equal keys are passed by both scans and never swapped. The scans follow
// node links next to their indices instead of seeking each index, so the
// descending scan costs one step per item too; the items end up exactly as
// with index seeks, and the cursor stays valid (only items move).

namespace {

struct NodeRange {
    ListNode* loNode;
    int32_t lo;
    ListNode* hiNode;
    int32_t hi;
};

int compare_folded(const char* a, const char* b) {
    if (!a) a = "";
    if (!b) b = "";
    for (;; ++a, ++b) {
        unsigned ca = static_cast<unsigned char>(*a);
        unsigned cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z') cb += 'a' - 'A';
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Key policies: key(item) fetches a key, compare orders two keys, and the
// pivot is held as Held (a copy for texts, which may live in a buffer that
// the next key fetch overwrites).
struct IntKeyOf {
    using Held = int32_t;
    int32_t key(void* item) const { return static_cast<sortable*>(item)->intKey(); }
    static int compare(int32_t a, int32_t b) { return (a > b) - (a < b); }
};

struct RealKeyOf {
    using Held = double;
    double key(void* item) const { return static_cast<sortable*>(item)->realKey(); }
    static int compare(double a, double b) { return (a > b) - (a < b); }
};

struct NameKeyOf {
    using Held = std::string;
    const char* key(void* item) const {
        const char* k = static_cast<sortable*>(item)->nameKey();
        return k ? k : "";
    }
    static int compare(const char* a, const std::string& b) { return compare_folded(a, b.c_str()); }
};

struct TextOf {
    using Held = std::string;
    const char* key(void* item) const { return item ? static_cast<const char*>(item) : ""; }
    static int compare(const char* a, const std::string& b) { return compare_folded(a, b.c_str()); }
};

struct IntFieldOf {
    using Held = int32_t;
    int32_t word;
    int32_t key(void* item) const { return static_cast<const int32_t*>(item)[word]; }
    static int compare(int32_t a, int32_t b) { return (a > b) - (a < b); }
};

struct ValueOf {
    using Held = double;
    SortValueFn value;
    double key(void* item) const { return value(item); }
    static int compare(double a, double b) { return (a > b) - (a < b); }
};

// Partitions r around the item at r.lo; dir is 1 for smallest first, -1 for
// largest first. Returns the pivot's final index and node.
template <class KeyOf>
std::pair<int32_t, ListNode*> partition(const NodeRange& r, const KeyOf& keyOf, int dir) {
    typename KeyOf::Held pivot = keyOf.key(r.loNode->item);
    int32_t i = r.lo + 1;
    int32_t j = r.hi;
    ListNode* iNode = r.loNode->next;
    ListNode* jNode = r.hiNode;
    while (i <= j) {
        while (i <= j && dir * KeyOf::compare(keyOf.key(iNode->item), pivot) <= 0) {
            ++i;
            iNode = iNode->next;
        }
        if (i <= j) {
            while (j >= i && dir * KeyOf::compare(keyOf.key(jNode->item), pivot) >= 0) {
                --j;
                jNode = jNode->prev;
            }
        }
        if (i < j) std::swap(iNode->item, jNode->item);
    }
    std::swap(r.loNode->item, jNode->item);
    return {j, jNode};
}

// Clamps lo..hi to the list and finds the end nodes; false when the range
// holds fewer than two items.
bool make_range(List* list, int32_t lo, int32_t hi, NodeRange* r) {
    if (lo < 0) lo = 0;
    if (hi > list->count - 1) hi = list->count - 1;
    if (hi - lo < 1) return false;
    ListNode* loNode = list->head->next;
    for (int32_t k = 0; k < lo; ++k)
        loNode = loNode->next;
    ListNode* hiNode = loNode;
    for (int32_t k = lo; k < hi; ++k)
        hiNode = hiNode->next;
    *r = {loNode, lo, hiNode, hi};
    return true;
}

// Recursive quicksort: the left part by recursion, the right part by the loop.
template <class KeyOf> void quick_sort_range(NodeRange r, const KeyOf& keyOf, int dir) {
    while (r.hi - r.lo >= 1) {
        auto [j, jNode] = partition(r, keyOf, dir);
        if (r.lo < j) quick_sort_range(NodeRange{r.loNode, r.lo, jNode->prev, j - 1}, keyOf, dir);
        if (j >= r.hi) return;
        r.lo = j + 1;
        r.loNode = jNode->next;
    }
}

template <class KeyOf>
void quick_sort(List* list, int32_t lo, int32_t hi, const KeyOf& keyOf, int dir) {
    NodeRange r;
    if (make_range(list, lo, hi, &r)) quick_sort_range(r, keyOf, dir);
}

} // namespace

void List::sortByName() {
    if (count < 2) return;
    quickSortByName(0, count - 1);
    first();
}

void List::quickSortByKeyAscending(int32_t lo, int32_t hi) {
    quick_sort(this, lo, hi, IntKeyOf{}, 1);
}

void List::quickSortByKeyDescending(int32_t lo, int32_t hi) {
    quick_sort(this, lo, hi, IntKeyOf{}, -1);
}

void List::quickSortByRealKeyDescending(int32_t lo, int32_t hi) {
    quick_sort(this, lo, hi, RealKeyOf{}, -1);
}

void List::quickSortByName(int32_t lo, int32_t hi) {
    quick_sort(this, lo, hi, NameKeyOf{}, 1);
}

void List::quickSortTexts(int32_t lo, int32_t hi) {
    quick_sort(this, lo, hi, TextOf{}, 1);
}

void List::quickSortByIntField(int32_t lo, int32_t hi, int32_t word) {
    quick_sort(this, lo, hi, IntFieldOf{word}, 1);
}

void list_sort_by_value(List* list, int32_t hi, const std::atomic<uint8_t>* stop, SortValueFn value,
                        bool descending) {
    ValueOf keyOf{value};
    int dir = descending ? -1 : 1;
    std::vector<NodeRange> ranges; // most recently pushed range last
    NodeRange whole;
    if (make_range(list, 0, hi, &whole)) ranges.push_back(whole);
    while (!ranges.empty()) {
        if (stop && stop->load(std::memory_order_relaxed)) break;
        NodeRange r = ranges.back();
        ranges.pop_back();
        if (r.hi - r.lo < 1) continue;
        auto [j, jNode] = partition(r, keyOf, dir);
        if (r.lo < j) ranges.push_back({r.loNode, r.lo, jNode->prev, j - 1});
        if (j < r.hi) ranges.push_back({jNode->next, j + 1, r.hiNode, r.hi});
    }
    list->first();
}
