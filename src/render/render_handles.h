#pragma once
// The render-handle table: render_buffer records (3D meshes, font text,
// on-screen keyboard, lake batches) addressed by small integer handles. It
// starts with 100 free handles and doubles when they run out; a freed handle
// is the next one handed out. Guarded by the surface lock (surface_handler.h).

#include <cstdint>

#include "core/list.h"

class render_buffer;

constexpr int32_t RENDER_HANDLES_INITIAL = 100;

struct RenderHandleTable {
    RenderHandleTable();  // capacity 100, handles 0..99 free in ascending order
    ~RenderHandleTable(); // frees the array and the free list (not the records)
    RenderHandleTable(const RenderHandleTable&) = delete;
    RenderHandleTable& operator=(const RenderHandleTable&) = delete;

    render_buffer** slots = nullptr; // null = free
    int32_t capacity = 0;
    List freeIndices; // handles as items (intptr_t), the next one to hand out first
};

extern RenderHandleTable g_renderHandles;

// Enters the record and returns its handle; grows the table to twice its
// capacity when no handle is free.
int32_t handle_table_alloc(render_buffer* record);
// Clears the slot of a handle inside the capacity and makes it the next one
// handed out.
void handle_table_free(int32_t handle);
// A larger table: the old records kept, the new handles free in ascending
// order. Nothing when the capacity is not above the current one.
void handle_table_grow(int32_t capacity);
// Under the surface lock: frees the handle and destroys its record; a record
// it shares loses a user and goes too at 0.
void release_render_buffer(int32_t handle);
// Under the surface lock: the record of a handle, null when the handle is
// outside the table or free.
render_buffer* render_handle_lookup(int32_t handle);
// Handles in use (capacity minus free handles).
int32_t render_handles_used();
