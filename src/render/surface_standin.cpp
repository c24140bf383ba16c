/*
 * Deletes a surface on its first release, since no users are counted.
 */
#include "render/surface_standin.h"

void SurfaceHandler::release(TextureWrapper* surface) {
    delete surface;
}

void SurfaceHandler::free_all() {}
