/*
 * Asks glibc to trim free heap memory, keeping no top padding.
 */
#include "platform/heap.h"

#include <malloc.h>

namespace platform {

void heap_return_free() {
    malloc_trim(0);
}

} // namespace platform
