/*
 * Fills the table of GL function pointers by expanding the header's three lists, each with its own
 * macro, and reports the first required name that could not be found.
 */
#include "platform/d3d/gl_functions.h"

#include <SDL.h>

namespace platform {

namespace {

void* find(const char* first, const char* second) {
    void* p = SDL_GL_GetProcAddress(first);
    // Tries the older ARB or EXT spelling only when the first name is not found.
    if (!p && second) p = SDL_GL_GetProcAddress(second);
    return p;
}

} // namespace

bool GlFunctions::load(std::string& missing) {
    missing.clear();
#define PV2_GL_LOAD11(name)                                                                        \
    name = reinterpret_cast<decltype(name)>(find("gl" #name, nullptr));                            \
    if (!name && missing.empty()) missing = "gl" #name;
// A miss does not stop the loading; later pointers are still filled.
#define PV2_GL_LOAD(type, name, first, second)                                                     \
    name = reinterpret_cast<type>(find(first, second));                                            \
    if (!name && missing.empty()) missing = first;
// No check here, so a null optional pointer still lets load return true.
#define PV2_GL_LOAD_OPTIONAL(type, name, first, second)                                            \
    name = reinterpret_cast<type>(find(first, second));
    PV2_GL11_FUNCTIONS(PV2_GL_LOAD11)
    PV2_GL_LATER_FUNCTIONS(PV2_GL_LOAD)
    PV2_GL_OPTIONAL_FUNCTIONS(PV2_GL_LOAD_OPTIONAL)
#undef PV2_GL_LOAD11
#undef PV2_GL_LOAD
#undef PV2_GL_LOAD_OPTIONAL
    return missing.empty();
}

} // namespace platform
