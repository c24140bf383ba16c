#include "core/list.h"

#include "core/random.h"
#include "core/sortable.h"

#include <algorithm>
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
// Every sort is one stable merge sort: the range's keys are fetched once
// (texts copied, as a key may live in a buffer the next fetch overwrites),
// the order of their indices is merged bottom-up in n log n steps on any
// input (in order, reversed, all keys equal), and the items are written back
// into the range's nodes. Equal keys keep their order. Nodes stay where they
// are, so the cursor stays valid (only items move).

namespace {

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

// Key policies: key(item) fetches a key, held as Held, and compare orders
// two held keys.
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
    static int compare(const std::string& a, const std::string& b) {
        return compare_folded(a.c_str(), b.c_str());
    }
};

struct TextOf {
    using Held = std::string;
    const char* key(void* item) const { return item ? static_cast<const char*>(item) : ""; }
    static int compare(const std::string& a, const std::string& b) {
        return compare_folded(a.c_str(), b.c_str());
    }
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

// Sorts the items lo..hi (clamped to the list); dir is 1 for smallest
// first, -1 for largest first. stop (may be null) is polled between merge
// passes; a set byte leaves the list as it was.
template <class KeyOf>
void merge_sort(List* list, int32_t lo, int32_t hi, const KeyOf& keyOf, int dir,
                const std::atomic<uint8_t>* stop = nullptr) {
    if (lo < 0) lo = 0;
    if (hi > list->count - 1) hi = list->count - 1;
    if (hi - lo < 1) return;
    ListNode* loNode = list->head->next;
    for (int32_t k = 0; k < lo; ++k)
        loNode = loNode->next;
    const auto n = static_cast<size_t>(hi - lo + 1);
    std::vector<void*> items(n);
    std::vector<typename KeyOf::Held> keys(n);
    ListNode* node = loNode;
    for (size_t k = 0; k < n; ++k, node = node->next) {
        items[k] = node->item;
        keys[k] = keyOf.key(node->item);
    }
    std::vector<uint32_t> order(n), merged(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = static_cast<uint32_t>(k);
    const auto before = [&](uint32_t a, uint32_t b) {
        return dir * KeyOf::compare(keys[a], keys[b]) < 0;
    };
    for (size_t width = 1; width < n; width *= 2) {
        if (stop && stop->load(std::memory_order_relaxed)) return;
        for (size_t from = 0; from < n; from += 2 * width) {
            const size_t mid = std::min(from + width, n), end = std::min(from + 2 * width, n);
            std::merge(order.begin() + from, order.begin() + mid, order.begin() + mid,
                       order.begin() + end, merged.begin() + from, before);
        }
        order.swap(merged);
    }
    node = loNode;
    for (size_t k = 0; k < n; ++k, node = node->next)
        node->item = items[order[k]];
}

} // namespace

void List::sortByName() {
    if (count < 2) return;
    quickSortByName(0, count - 1);
    first();
}

void List::quickSortByKeyAscending(int32_t lo, int32_t hi) {
    merge_sort(this, lo, hi, IntKeyOf{}, 1);
}

void List::quickSortByKeyDescending(int32_t lo, int32_t hi) {
    merge_sort(this, lo, hi, IntKeyOf{}, -1);
}

void List::quickSortByRealKeyDescending(int32_t lo, int32_t hi) {
    merge_sort(this, lo, hi, RealKeyOf{}, -1);
}

void List::quickSortByName(int32_t lo, int32_t hi) {
    merge_sort(this, lo, hi, NameKeyOf{}, 1);
}

void List::quickSortTexts(int32_t lo, int32_t hi) {
    merge_sort(this, lo, hi, TextOf{}, 1);
}

void List::quickSortByIntField(int32_t lo, int32_t hi, int32_t word) {
    merge_sort(this, lo, hi, IntFieldOf{word}, 1);
}

void list_sort_by_value(List* list, int32_t hi, const std::atomic<uint8_t>* stop, SortValueFn value,
                        bool descending) {
    merge_sort(list, 0, hi, ValueOf{value}, descending ? -1 : 1, stop);
    list->first();
}
