/*
 * Keeps humans and birds as raw pointers in two lists and uses the list position as a lasting
 * index. Leaving replaces the pointer with null through a removeAt and insertAt pair at the same
 * position, so readers test an entry before using it. A bird takes the first empty slot, while a
 * human without an index goes to the end. updateAll drives both lists from one clock reading and
 * carries it to the next call in previousTime.
 */
#include "people/human_list.h"

#include <cstdio>
#include <cstring>

#include "core/debug_log.h"
#include "people/animal.h"
#include "people/human.h"

HumanList* g_humanList = nullptr;

HumanList::HumanList() {
    enabled = 1;
}

int32_t HumanList::add(human* h) {
    if (!h) return -1;
    if (h->registryIndex >= 0) {
        if (h->registryIndex >= humans.count) return -1;
        void* held = humans.itemAt(h->registryIndex);
        // An empty slot lets the human that left it return to its old index.
        if (held && held != h) return -1;
        if (!held) {
            humans.removeAt(h->registryIndex);
            humans.insertAt(h->registryIndex, h);
        }
        return h->registryIndex;
    }
    h->registryIndex = humans.count;
    humans.append(h);
    return h->registryIndex;
}

int32_t HumanList::addBird(Animal* bird) {
    for (int32_t i = 0; i < birds.count; ++i)
        if (!birds.itemAt(i)) {
            birds.removeAt(i);
            birds.insertAt(i, bird);
            return i;
        }
    birds.append(bird);
    return birds.count - 1;
}

void HumanList::emptyBird(const Animal* bird) {
    if (!bird) return;
    const int32_t i = birds.indexOf(bird);
    if (i < 0) return;
    birds.removeAt(i);
    birds.insertAt(i, nullptr);
}

void HumanList::clear() {
    humans.clear();
    birds.clear();
}

human* HumanList::get(int32_t index) {
    if (index < 0 || index >= humans.count) return nullptr;
    return static_cast<human*>(humans.itemAt(index));
}

human* HumanList::findByName(const char* text) {
    if (!text) return nullptr;
    for (int32_t i = 0; i < humans.count; ++i) {
        auto* h = static_cast<human*>(humans.itemAt(i));
        if (h && std::strcmp(h->name, text) == 0) return h;
    }
    return nullptr;
}

void HumanList::dump() {
    debug_log_write("HumanList:\n");
    char line[260];
    for (int32_t i = 0; i < humans.count; ++i) {
        auto* h = static_cast<human*>(humans.itemAt(i));
        std::snprintf(line, sizeof line, "%d: %s\n", i, h ? h->name : "-");
        debug_log_write(line);
    }
}

void HumanList::updateAll(uint32_t now) {
    // While disabled, previousTime stands still, so the first update afterwards covers the whole
    // gap.
    if (!enabled) return;
    // The first call only sets the baseline: elapsed is 0 and everyone gets a single update(0).
    if (previousTime == 0) previousTime = now;
    const uint32_t elapsed = now - previousTime;
    for (int32_t i = 0; i < humans.count; ++i) {
        auto* h = static_cast<human*>(humans.itemAt(i));
        if (h) for_each_step(elapsed, [h](int32_t ms) { h->update(ms); });
    }
    for (int32_t i = 0; i < birds.count; ++i) {
        auto* b = static_cast<Animal*>(birds.itemAt(i));
        if (b) for_each_step(elapsed, [b](int32_t ms) { b->update(ms); });
    }
    previousTime = now;
}

int32_t HumanList::indexOf(const human* h) {
    if (!h) return -1;
    return humans.indexOf(h);
}

void HumanList::emptyEntry(const human* h) {
    const int32_t i = indexOf(h);
    if (i < 0) return;
    // registryIndex stays set on the human, so a later add finds this same slot again.
    humans.removeAt(i);
    humans.insertAt(i, nullptr);
}
