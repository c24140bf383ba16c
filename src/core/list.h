#pragma once
// The program's container: a doubly linked list of item pointers with a
// built-in cursor that doubles as an index cache, so that walking a list by
// ascending index costs one step per item. The list never owns its items.
//
// Texts kept in lists (and freed by List::freeItemsAndClear) are plain heap
// blocks: made with malloc or strdup, released with free().

#include <atomic>
#include <cstdint>

class sortable;
class Entry;

struct ListNode {
    int32_t spare = 0;
    void* item = nullptr;
    ListNode* next = nullptr;
    ListNode* prev = nullptr;
};

class List {
public:
    List();
    ~List();
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    // On a freshly constructed list: the same item pointers as other, in order.
    void initCopy(List* other);
    // Frees the nodes and both sentinels unless the chain was adopted from
    // another list; items are left alone. The destructor does the same.
    void dispose();
    // Makes this list a view of other's chain with a cursor of its own. This
    // list's own nodes are freed first; afterwards it frees nothing, and it
    // must not outlive other.
    void adoptNodes(List* other);

    // Adding. The cursor rules are those of each operation.
    ListNode* append(void* item);                  // cursor stays
    void appendAll(List* other);                   // other's cursor ends on its last node
    ListNode* pushFront(void* item);               // cursor on the new first node
    ListNode* insertBeforeCurrent(void* item);     // cursor on the new node; no cursor appends
    ListNode* insertAt(int32_t index, void* item); // out of range appends
    ListNode* insertRandom(void* item);            // uniform position 0..count

    // Positioning and reading.
    void first();
    void next();                       // stays on the last node; without a cursor goes to the first
    ListNode* seek(int32_t index);     // out of range: no cursor, null
    ListNode* seekNear(int32_t index); // one step when index neighbours the cursor
    void* current();
    void* itemAt(int32_t index);
    int32_t indexOf(const void* item); // -1 when absent

    // Removing nodes; items are not freed except by freeItemsAndClear. After a
    // removal at i the cursor stands on i - 1, or on the new first node when
    // i was 0, or nowhere when the list became empty.
    void removeCurrent();
    void removeAt(int32_t index);
    void remove(const void* item);
    void* popBack();
    void clear();
    void freeItemsAndClear(); // free() on every item, then clear

    // Sorts move item pointers between nodes; nodes stay where they are.
    // Items are sortables except for quickSortTexts (texts) and
    // quickSortByIntField (plain records). Ranges are clamped to 0..count - 1.
    // Every sort is stable and takes n log n steps on any input, with no
    // recursion, so it suits small worker stacks too.
    void sortByName();
    void quickSortByKeyAscending(int32_t lo, int32_t hi);
    void quickSortByKeyDescending(int32_t lo, int32_t hi);
    void quickSortByRealKeyDescending(int32_t lo, int32_t hi);
    void quickSortByName(int32_t lo, int32_t hi);
    void quickSortTexts(int32_t lo, int32_t hi);
    void quickSortByIntField(int32_t lo, int32_t hi, int32_t word);

    int32_t count = 0;
    // Counts every change of the list's membership (adding, removing,
    // clearing, adopting), so an index kept beside a list can tell it is
    // stale; sorts leave it alone.
    uint32_t changes = 0;
    ListNode* cursorNode = nullptr;
    int32_t cursorIndex = -1;
    ListNode* head = nullptr;
    ListNode* tail = nullptr;
    uint8_t nodesHandedOver = 0;
};

// Destroys a heap-allocated list (nodes only) and frees the list object.
void list_delete(List* list);

// Index of the first sortable item whose intKey equals key, cursor left on
// it; -1 when absent or empty.
int32_t list_index_of_key(List* list, int32_t key);

// The cancellable sorts of records entries by their real sort value, over
// 0..hi, so that they can run on a worker thread. stop is the worker task's
// stop byte (may be null); it is polled between merge passes and a set byte
// leaves the list as it was. The cursor ends on the first node.
using SortValueFn = double (*)(void* item);
void list_sort_by_value(List* list, int32_t hi, const std::atomic<uint8_t>* stop, SortValueFn value,
                        bool descending);

// Largest value first. EntryT is any class with `double value()`; it defaults
// to the records Entry, which must be complete where the call is made.
template <class EntryT = Entry>
void sortable_sort_list(List* list, int32_t hi, const std::atomic<uint8_t>* stop) {
    list_sort_by_value(
        list, hi, stop, [](void* item) { return static_cast<EntryT*>(item)->value(); }, true);
}

// Smallest value first.
template <class EntryT = Entry>
void sortable_sort_list_ascending(List* list, int32_t hi, const std::atomic<uint8_t>* stop) {
    list_sort_by_value(
        list, hi, stop, [](void* item) { return static_cast<EntryT*>(item)->value(); }, false);
}
