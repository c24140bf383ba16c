// Movable objects: people, animals, birds and what they carry report their
// position each frame; the lake keeps each in the list of the area it
// stands in, with its camera-depth key for the drawing order.
#include "lake/lake.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"

objinfo* lake::movable(int32_t handle) {
    for (ListNode* n = movableObjects.head->next; n != movableObjects.tail; n = n->next) {
        auto* m = static_cast<objinfo*>(n->item);
        if (m->keyWord == handle) return m;
    }
    return nullptr;
}

int32_t lake::mov_add(obj_3d* own, obj_3d* shadow, Hier_obj* animated, int32_t heightOffset) {
    if (own && animated) return -1;
    auto* m = new objinfo;
    m->kind = -1;
    m->heightOffset = heightOffset;
    m->ownModel = own;
    m->shadowModel = shadow;
    m->animatedModel = animated;
    m->area = -1;
    m->keyWord = movableCounter++;
    movableObjects.append(m);
    set_camera(&viewCamera);

    const bool ready = renderReady != 0;
    TextureWrapper* shade = movableShadowTexture;
    if (own) set_model_render_data(own, ready);
    if (shadow) {
        if (shade && SurfaceHandler::add_user(shade) && shadow->replace_texture(0, shade) < 0)
            SurfaceHandler::release(shade);
        set_model_render_data(shadow, ready);
        shadow->zCompare = 2;
        shadow->ownLight = 0;
        shadow->clipByHeight = 1;
        shadow->clipHeight = -1;
        shadow->clipDirection = -1.0f;
    }
    if (animated) {
        if (shade) animated->set_shadow_texture(shade);
        animated->set_render_ready(ready);
    }
    return m->keyWord;
}

int lake::mov_remove(int32_t handle) {
    objinfo* m = movable(handle);
    if (!m) return -1;
    if (m->area >= 0 && m->area < area_count())
        areaLists[static_cast<size_t>(m->area)].movables.remove(m);
    movableObjects.remove(m);
    delete m;
    return 0;
}

int lake::mov_update(int32_t handle, int32_t x, int32_t y, int32_t z, int32_t heading,
                     int32_t tiltA, int32_t tiltB) {
    objinfo* m = movable(handle);
    if (!m) return -1;
    if (m->x == x && m->y == y && m->z == z && m->heading == heading && m->tiltA == tiltA &&
        m->tiltB == tiltB)
        return 0;
    m->x = x;
    m->y = y;
    m->z = z;
    m->heading = heading;
    m->tiltA = tiltA;
    m->tiltB = tiltB;
    double eye[3], dir[3];
    camera_eye_and_direction(viewCamera, eye, dir);
    m->cameraDistance =
        static_cast<int32_t>((x - eye[0]) * dir[0] + (-(z + m->heightOffset) - eye[1]) * dir[1] +
                             (-y - eye[2]) * dir[2]);
    if (m->area >= 0 && m->area < area_count()) {
        const LakeArea& r = areas[static_cast<size_t>(m->area)];
        if (r.x0 < x && x <= r.x1 && r.y0 < y && y <= r.y1) return 0;
        areaLists[static_cast<size_t>(m->area)].movables.remove(m);
    }
    m->area = area_containing(x, y);
    if (m->area >= 0) areaLists[static_cast<size_t>(m->area)].movables.append(m);
    return 0;
}

int lake::mov_set_height_offset(int32_t handle, int32_t offset) {
    objinfo* m = movable(handle);
    if (!m) return -1;
    m->heightOffset = offset;
    return 0;
}

int lake::mov_set_light(int32_t handle) {
    objinfo* m = movable(handle);
    if (!m) return -1;
    m->lightKind = 2;
    return 0;
}

int lake::mov_wait_for_hole(int32_t hole, int32_t handle, void (*callback)(void*), void* argument) {
    objinfo* m = movable(handle);
    if (!m) return 0;
    m->waitedHole = hole;
    m->callback = callback;
    m->callbackArgument = argument;
    return 0;
}

void lake::free_movables() {
    for (LakeAreaLists& lists : areaLists)
        lists.movables.clear();
    while (movableObjects.count > 0)
        delete static_cast<objinfo*>(movableObjects.popBack());
}
