#pragma once
// The heap's own memory: what a loading step freed stays with the allocator
// (free lists, the unused top of each arena) until it is handed back to the
// system.

namespace platform {

// Hands the free memory of every heap arena back to the system, as far as
// whole pages go. A loading step that freed much calls it once it is done;
// what is given back is mapped in again when it is next needed.
void heap_return_free();

} // namespace platform
