/*
 * Finds pairs by walking the list from first to last, so a lookup takes longer as the map grows. A
 * setter rewrites the value of a matching pair in place and appends a new pair otherwise, which
 * keeps the order of the others. The map owns its Pair objects: clear deletes them before it
 * empties the list, and the destructor relies on clear.
 */
#include "core/pair_map.h"

#include <cstring>

PairMap::~PairMap() {
    clear();
}

void PairMap::clear() {
    for (ListNode* node = list.head->next; node != list.tail; node = node->next) {
        delete static_cast<Pair*>(node->item); // frees an owned key with it
        node->item = nullptr;
    }
    list.clear();
}

void PairMap::setByPointer(const void* key, int32_t value) {
    for (ListNode* node = list.head->next; node != list.tail; node = node->next) {
        Pair* pair = static_cast<Pair*>(node->item);
        if (pair->key == key) {
            pair->value = value;
            return;
        }
    }
    // The key stays the caller's: the pair is made as not owning it, so text lookups pass it by.
    list.append(new Pair(const_cast<void*>(key), value, 0));
}

int32_t PairMap::getByPointer(const void* key) {
    for (ListNode* node = list.head->next; node != list.tail; node = node->next) {
        Pair* pair = static_cast<Pair*>(node->item);
        if (pair->key == key) return pair->value;
    }
    // A stored 0 and a missing key look the same to the caller.
    return 0;
}

// The first pair that owns its key and whose text equals text exactly.
static Pair* find_name(List& list, const char* text) {
    for (ListNode* node = list.head->next; node != list.tail; node = node->next) {
        Pair* pair = static_cast<Pair*>(node->item);
        // Ownership is tested first because a key set by pointer need not be text, and strcmp
        // would read through it.
        if (pair->ownsKey && std::strcmp(static_cast<const char*>(pair->key), text) == 0)
            return pair;
    }
    return nullptr;
}

void PairMap::setByName(const char* text, int32_t value) {
    if (!text) text = "";
    if (Pair* pair = find_name(list, text)) {
        pair->value = value;
        return;
    }
    list.append(new Pair(strdup(text), value, 1));
}

int32_t PairMap::getByName(const char* text) {
    Pair* pair = find_name(list, text ? text : "");
    return pair ? pair->value : 0;
}
