// The render-handle table.
#include "render/render_handles.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "render/render_buffer.h"
#include "render/surface_handler.h"

RenderHandleTable g_renderHandles;

namespace {

// The handle itself is stored as the pointer value. Such an item must never be dereferenced or
// deleted; as_handle turns it back.
void* as_item(int32_t handle) {
    return reinterpret_cast<void*>(static_cast<intptr_t>(handle));
}

int32_t as_handle(void* item) {
    return static_cast<int32_t>(reinterpret_cast<intptr_t>(item));
}

bool valid(int32_t handle) {
    return handle >= 0 && handle < g_renderHandles.capacity;
}

} // namespace

RenderHandleTable::RenderHandleTable() {
    // The empty parentheses set all slots to null, which is how a free slot is recognised.
    slots = new render_buffer*[RENDER_HANDLES_INITIAL]();
    capacity = RENDER_HANDLES_INITIAL;
    for (int32_t i = 0; i < capacity; ++i)
        freeIndices.append(as_item(i));
}

RenderHandleTable::~RenderHandleTable() {
    delete[] slots;
    slots = nullptr;
    capacity = 0;
    freeIndices.clear();
}

int32_t handle_table_alloc(render_buffer* record) {
    // The mutex has to be recursive: handle_table_grow, called below, locks it again on the same
    // thread.
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (g_renderHandles.freeIndices.count == 0)
        handle_table_grow(std::max(g_renderHandles.capacity * 2, RENDER_HANDLES_INITIAL));
    // Growing has put new handles in the list, so the front exists: a full table of 100 grows to
    // 200 and gives out 100.
    const int32_t handle = as_handle(g_renderHandles.freeIndices.itemAt(0));
    g_renderHandles.freeIndices.removeAt(0);
    g_renderHandles.slots[handle] = record;
    return handle;
}

void handle_table_free(int32_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    // A slot that is free already is not listed twice, which would hand one
    // handle to two records.
    if (!valid(handle) || !g_renderHandles.slots[handle]) return;
    g_renderHandles.slots[handle] = nullptr;
    g_renderHandles.freeIndices.pushFront(as_item(handle));
}

void handle_table_grow(int32_t newCapacity) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    const int32_t old = g_renderHandles.capacity;
    if (newCapacity <= old) return;
    auto** grown = new render_buffer*[newCapacity]();
    // The records stay where they are, but the slot array moves, so no pointer into it may be kept
    // across an allocation.
    std::copy(g_renderHandles.slots, g_renderHandles.slots + old, grown);
    delete[] g_renderHandles.slots;
    g_renderHandles.slots = grown;
    g_renderHandles.capacity = newCapacity;
    for (int32_t i = old; i < newCapacity; ++i)
        g_renderHandles.freeIndices.append(as_item(i));
}

void release_render_buffer(int32_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    if (!valid(handle) || !g_renderHandles.slots[handle]) return;
    render_buffer* record = g_renderHandles.slots[handle];
    const int32_t link = record->sharedLink;
    // The test against the record's own handle prevents deleting it twice, once as the shared
    // record and once below.
    if (link != -1 && link != handle && valid(link) && g_renderHandles.slots[link]) {
        render_buffer* shared = g_renderHandles.slots[link];
        if (--shared->users <= 0) {
            // The handle goes first, so the table no longer leads to the record when it is
            // destroyed. A link held by the shared record itself is not followed.
            handle_table_free(link);
            delete shared;
        }
    }
    handle_table_free(handle);
    delete record;
}

render_buffer* render_handle_lookup(int32_t handle) {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    // The lock ends with the call; the pointer is valid only until the handle is released.
    return valid(handle) ? g_renderHandles.slots[handle] : nullptr;
}

int32_t render_handles_used() {
    std::lock_guard<std::recursive_mutex> lock(g_surfaceLock);
    return g_renderHandles.capacity - g_renderHandles.freeIndices.count;
}
