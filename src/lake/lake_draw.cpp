// Drawing the objects of a lake area: placed objects, movables and ice
// objects with their models, their ground shadows, night glows and the
// guide arrows.
#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "lake/lake.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "render/render_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Kinds outside the slot table give null, not an error. Objects of kind -1 bring their own models,
// so callers test for null and pass over whatever has no slot.
obj_3d* model_of(lake& lk, const objinfo* o) {
    if (o->kind < 0 || o->kind >= LAKE_MODEL_SLOTS) return nullptr;
    return lk.slot_model(o->kind);
}

// The stamp runs from 0 to 999999 and then starts again: 999999 + 1 gives 0. The counter is
// changed in place through the reference.
int32_t next_glow_stamp(int32_t& counter) {
    counter = (counter + 1) % 1000000;
    return counter;
}

} // namespace

// Moves a glow away from the figure's origin, by the angles of parts 7 and 8. The heading is in
// radians here, while objects store degrees. A figure without both parts gets the default offset.
GlowOffset glow_offset(const Hier_obj* figure, double heading) {
    GlowOffset out;
    if (!figure || figure->partCount < 9 || !figure->parts[7] || !figure->parts[8]) return out;
    const float* a = figure->parts[7]->angleSlot;
    const float* b = figure->parts[8]->angleSlot;
    // The reach is 320 plus 100 for each 85 units of the summed angles. With a[1] + b[1] = 85, d
    // is about 420, so heading 0 gives dx 0 and dy -420, and a quarter turn gives dx 420 and dy 0.
    const double d = (a[1] + b[1]) * 0.011764706 * 100 + 320;
    out.dx = static_cast<int32_t>(std::sin(heading) * d);
    out.dy = -static_cast<int32_t>(std::cos(heading) * d);
    out.extraHeading = a[0] + b[0];
    return out;
}

// A figure's shadow turns back from the light heading by the mean of the first angles of parts 7
// and 8. With light heading 90 and angles 20 and 40 the result is 90 - 30 = 60. Without those
// parts the light heading is used as it is.
float placed_shadow_heading(int32_t lightHeading, const Hier_obj* figure) {
    const float heading = static_cast<float>(lightHeading);
    if (!figure || figure->partCount < 9 || !figure->parts[7] || !figure->parts[8]) return heading;
    return heading - (figure->parts[7]->angleSlot[0] + figure->parts[8]->angleSlot[0]) * 0.5f;
}

// Draws the visible objects of one list and, on the way, collects those with a light or smoke for
// later passes. A null lights or smoke list means the caller does not want that collection. The
// lists receive the objinfo pointers themselves, as draw_light_glows expects to find them.
int lake::draw_area_objects(List* list, const int32_t* light, List* lights, List* smoke) {
    // Plain slot models of an area's placed objects and marks on the ice
    // come from its batches.
    const bool batchedList =
        std::any_of(areaLists.begin(), areaLists.end(), [list](const LakeAreaLists& lists) {
            // The list is recognised by its address, not by its content, so a copy of an area's
            // list would be drawn object by object.
            return list == &lists.placedObjects || list == &lists.iceObjects;
        });
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        if (o->hidden) continue;
        // The renderer's y axis points down and its z axis runs against the lake's y. An object at
        // x 100, y 200, z 30 with heightOffset 5 is drawn at 100, -35, -200.
        const int32_t x = o->x, y = -(o->z + o->heightOffset), z = -o->y;
        // Objects with a model of their own are finished in this branch and reach neither the slot
        // lookup nor the batch test. If both models are set, the animated one is drawn.
        if (o->ownModel || o->animatedModel) {
            if (lights && o->lightKind) lights->append(o);
            if (o->animatedModel)
                o->animatedModel->draw(static_cast<float>(x), static_cast<float>(y),
                                       static_cast<float>(z), static_cast<float>(o->heading),
                                       static_cast<float>(o->tiltB), static_cast<float>(o->tiltA),
                                       light);
            else
                o->ownModel->draw_lit(x, y, z, light, o->heading, o->tiltB, o->tiltA);
            continue;
        }
        obj_3d* model = model_of(*this, o);
        if (!model) continue;
        // An object is left to its batch when three things agree: the list is one that batches are
        // built from, the object is marked as batched, and drawn_in_batch confirms it. In other
        // lists it is drawn singly even with inBatch set.
        if (batchedList && o->inBatch && drawn_in_batch(o)) continue;
        if (lights && o->lightKind) lights->append(o);
        if (smoke && o->kind == 79) smoke->append(o);
        // Slot models are shared between objects and passes, so the camera is set again before the
        // draw.
        model->viewCamera = activeCamera ? activeCamera : &viewCamera;
        model->draw_lit(x, y, z, light, o->heading, o->tiltB, o->tiltA);
    }
    return 0;
}

// Flattens a placed model onto the ground along the light, changing worldVertices in place. The
// position is added to what is there, so the model has to be placed afresh before another call, or
// x and y would be counted twice.
void shadow_project_vertices(obj_3d* model, const double light[3], int32_t x, int32_t height,
                             int32_t y) {
    for (int32_t i = 0; i < model->vertexCount; ++i) {
        obj_vertex& v = model->worldVertices[i];
        // The shift grows with the distance from the ground plane. Up is negative: v.y = -200
        // gives k = -2, and light[0] = -100 then moves x by +200. The cap of 0.5 takes effect for
        // v.y above 50, which lies below the plane.
        const double k = std::min(0.01 * v.y, 0.5);
        v.x += static_cast<int32_t>(light[0] * k + x);
        v.z += static_cast<int32_t>(light[2] * k - y);
        // The height must be overwritten last, because k is worked out from the old v.y.
        v.y = -height;
    }
}

// Movables (kind -1) and placed objects take different ways here. Placed objects draw a ready
// shadow mesh, from a kept matrix where there is one. Movables are flattened into one common mesh
// when the renderer is not ready; otherwise they are put aside and drawn after the loop through a
// flattening matrix.
int lake::draw_object_shadows(List* list, const int32_t* lightDirection, int32_t viewFilter) {
    const double L = lightHeading * kPi / 180.0;
    // The light vector follows lightHeading in degrees: 0 gives (-100, -100, 0), and 90 gives
    // about (0, -100, 100).
    const double l[3] = {-100 * std::cos(L), -100, 100 * std::sin(L)};
    // The counts are cleared on both ways, so when movables are put aside instead, the mesh stays
    // empty and its draw after the loop is skipped.
    if (movableShadowMesh) {
        movableShadowMesh->vertexCount = 0;
        movableShadowMesh->faceCount = 0;
    }
    std::vector<objinfo*> aside;
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        if (o->kind == -1) {
            if (o->shadowHidden) continue;
            // A shadow model of the object's own goes first; failing that, the model of the
            // animated figure's first part serves. With neither, the object casts no shadow.
            obj_3d* shadow = o->shadowModel;
            if (!shadow && o->animatedModel && o->animatedModel->parts[0])
                shadow = o->animatedModel->parts[0]->model;
            if (!shadow) continue;
            if (renderReady) {
                aside.push_back(o);
                continue;
            }
            // The model is placed at the origin and raised by heightOffset alone, so v.y measures
            // height above the object's ground. shadow_project_vertices adds x, y and z
            // afterwards.
            shadow->place(0, -o->heightOffset, 0, static_cast<float>(o->heading),
                          static_cast<float>(o->tiltB), static_cast<float>(o->tiltA));
            shadow_project_vertices(shadow, l, o->x, o->z, o->y);
            shadow->drawable = 1;
            if (movableShadowMesh) movableShadowMesh->append_mesh(shadow, true);
            continue;
        }
        if (o->shadowEntry < 0 || o->shadowEntry >= static_cast<int32_t>(groundShadows.size()) ||
            o->shadowHidden)
            continue;
        // Filter 0 lets objects through whatever their viewMask. Otherwise one common bit is
        // enough: mask 6 passes filter 2 but not filter 1.
        if (viewFilter != 0 && (o->viewMask & viewFilter) == 0) continue;
        // With batches on, the shadows of an area's batches are drawn with them.
        if (viewFilter == 0 && o->shadowInBatch && renderReady && batchDrawing) continue;
        obj_3d* mesh = groundShadows[static_cast<size_t>(o->shadowEntry)].shadow;
        if (!mesh) continue;
        mesh->viewCamera = activeCamera ? activeCamera : &viewCamera;
        // The kept matrix holds the whole placement, so the mesh is drawn with zero position and
        // angles. It also holds the light heading it was made with, so shadowMatrixValid must be
        // cleared when the object or the light moves.
        if (renderReady && o->shadowMatrixValid) {
            mesh->parentMatrix = o->shadowMatrix;
            mesh->draw_lit(0, 0, 0, lightDirection, 0, 0, 0);
            // The mesh belongs to the groundShadows entry, not to the object, so the matrix must
            // not stay on it for the next object that uses the same entry.
            mesh->parentMatrix = nullptr;
            continue;
        }
        // The shadow lies 10 units above the object's z, as up is negative: z = 30 gives -40.
        mesh->draw_lit(o->x, -10 - o->z, -o->y, lightDirection,
                       placed_shadow_heading(lightHeading, o->animatedModel), o->shadowTiltX,
                       o->shadowTiltZ);
        // Figures are left out because their shadow heading follows the angles of their parts, and
        // a kept matrix would freeze it.
        if (renderReady && !o->animatedModel) {
            mesh->get_world_matrix(o->shadowMatrix);
            o->shadowMatrixValid = 1;
            // The area's shadow batches take it from the next frame on.
            if (o->area >= 0 && o->area < area_count())
                areaLists[static_cast<size_t>(o->area)].batchedPlacedCount = -1;
        }
    }
    if (movableShadowMesh && movableShadowMesh->faceCount > 0) {
        movableShadowMesh->viewCamera = activeCamera ? activeCamera : &viewCamera;
        movableShadowMesh->draw(0, 0, 0, nullptr, 0, 0, 0);
    }
    for (objinfo* o : aside) {
        if (o->shadowModel) {
            // The same slant as in shadow_project_vertices, as a matrix: x gains 0.01 * l[0] * y
            // and z gains 0.01 * l[2] * y, without the cap. Height shrinks to a thousandth and
            // moves to one unit above o->z: y = -200 at z = 30 becomes -0.2 - 31 = -31.2.
            const float post[16] = {1,
                                    0,
                                    0,
                                    0,
                                    static_cast<float>(0.01 * l[0]),
                                    0.001f,
                                    static_cast<float>(0.01 * l[2]),
                                    0,
                                    0,
                                    0,
                                    1,
                                    0,
                                    0,
                                    static_cast<float>(-(o->z + 1)),
                                    0,
                                    1};
            std::copy_n(post, 16, o->shadowModel->postMatrix);
            o->shadowModel->postFlag = 1;
            // The object's z is already in the matrix, so just heightOffset goes into the draw
            // call. The figure below gets z through set_shadow_matrix in the same way.
            o->shadowModel->draw_lit(o->x, -o->heightOffset, -o->y, lightDirection, o->heading,
                                     o->tiltB, o->tiltA);
        } else if (o->animatedModel) {
            o->animatedModel->set_shadow_matrix(static_cast<int32_t>(l[0]),
                                                static_cast<int32_t>(l[1]),
                                                static_cast<int32_t>(l[2]), o->z);
            o->animatedModel->draw_shadows(
                static_cast<float>(o->x), static_cast<float>(-o->heightOffset),
                static_cast<float>(-o->y), static_cast<float>(o->heading),
                static_cast<float>(o->tiltB), static_cast<float>(o->tiltA), lightDirection);
        }
    }
    return 0;
}

// Draws a glow for the objects in the list, which must hold objinfo pointers. Above light level
// 0.7 nothing is drawn or changed.
int lake::draw_light_glows(List* list) {
    if (g_lightLevel > 0.7) return 0;
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        auto* o = static_cast<objinfo*>(n->item);
        obj_3d* glow = o->lightKind == 2 ? lightCircleModels[2 * 3] : lightCircleModels[2 * 3 + 1];
        if (!glow) continue;
        if (o->lightKind != 2) {
            // The glow breathes between 1.8 and 2.2 times its size. c makes one full turn in 10000
            // units of game time, and the sine factors 13, 10 and 25 are whole numbers, so the
            // pulse joins up almost without a jump when the time wraps.
            const double c = (g_gameTime.load() % 10000) * 0.0001 * 2 * 3.1415;
            const float s = static_cast<float>(2 + 0.2 * std::sin(13 * c) * std::sin(10 * c) *
                                                       std::sin(25 * c));
            if (glow->scaleX != s || glow->scaleY != s || glow->scaleZ != s) {
                glow->scaleX = glow->scaleY = glow->scaleZ = s;
                glow->scaleFlag = s != 1.0f;
            }
        }
        // glow_offset takes radians, so the heading is converted here. Objects without a figure
        // keep the glow at their own position.
        const GlowOffset off = o->animatedModel
                                   ? glow_offset(o->animatedModel, o->heading * kPi / 180.0)
                                   : GlowOffset{};
        view.glowPlace[0] = o->x + off.dx;
        view.glowPlace[1] = -o->z;
        view.glowPlace[2] = off.dy - o->y;
        view.glowAngles[0] = o->heading + static_cast<int32_t>(off.extraHeading);
        view.glowAngles[1] = o->tiltB;
        view.glowAngles[2] = o->tiltA;
        next_glow_stamp(view.glowStamp);
        glow->viewCamera = activeCamera ? activeCamera : &viewCamera;
        // The place, angles and stamp in view are updated even when the glow has no render data
        // and is not drawn.
        if (glow->renderDataPresent)
            glow->draw(view.glowPlace[0], view.glowPlace[1], view.glowPlace[2], nullptr,
                       static_cast<float>(o->heading) + off.extraHeading,
                       static_cast<float>(o->tiltB), static_cast<float>(o->tiltA));
    }
    if (activeCamera) activeCamera->rebuild_projection(false);
    return 0;
}

// The meshes are drawn at the origin without turning, so their vertices must already be in world
// coordinates.
int lake::draw_mesh_list(List* list, const int32_t* lightDirection) {
    for (ListNode* n = list->head->next; n != list->tail; n = n->next) {
        auto* mesh = static_cast<obj_3d*>(n->item);
        mesh->viewCamera = activeCamera ? activeCamera : &viewCamera;
        if (mesh->renderDataPresent) mesh->draw_lit(0, 0, 0, lightDirection, 0, 0, 0);
    }
    return 0;
}

// Meshes with an even index need bit 4 or 8, those with an odd index bit 1 or 2; flags of 0 show
// both. With f = 4, index 0 is shown and index 1 is not; with f = 5 both are.
bool distant_mesh_shown(int32_t f, int32_t i) {
    return (f == 0 || (f & (4 | 8)) != 0 || (i & 1) != 0) &&
           (f == 0 || (f & (1 | 2)) != 0 || (i & 1) == 0);
}

int lake::draw_area_meshes_by_direction(int32_t area, const int32_t* lightDirection) {
    if (area < 0 || area >= area_count()) return 0;
    const int32_t f = areas[static_cast<size_t>(area)].directionFlags;
    List& list = areaLists[static_cast<size_t>(area)].meshListB;
    int32_t i = 0;
    // The index also counts the meshes that are skipped, since its parity decides what is shown.
    // Adding or removing a mesh in the middle of meshListB would swap the roles of those after it.
    for (ListNode* n = list.head->next; n != list.tail; n = n->next, ++i) {
        if (!distant_mesh_shown(f, i)) continue;
        auto* mesh = static_cast<obj_3d*>(n->item);
        mesh->viewCamera = activeCamera ? activeCamera : &viewCamera;
        if (mesh->renderDataPresent) mesh->draw_lit(0, 0, 0, lightDirection, 0, 0, 0);
    }
    return 0;
}

void lake::draw_arrow_line(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                           const int32_t* lightDirection, int32_t kind) {
    static const int32_t kFirst[6] = {0, 3, 4, 5, 1, 2};
    // The entry of kFirst must be in the same kind's pair, because just the pair is tested for
    // null and given the camera. Kind 0 also draws model 3, the second of its pair.
    static const int32_t kPair[6][2] = {{0, 3}, {3, 0}, {2, 4}, {1, 5}, {1, 5}, {2, 4}};
    if (kind < 0 || kind > 5) return;
    obj_3d* a = scenery.lineModels[kPair[kind][0]];
    obj_3d* b = scenery.lineModels[kPair[kind][1]];
    if (!a || !b) return;
    a->viewCamera = b->viewCamera = activeCamera ? activeCamera : &viewCamera;
    const double dx = x1 - x0, dy = y1 - y0, length = std::hypot(dx, dy);
    // A line of no length has no direction, and the steps below would divide by zero.
    if (length <= 0) return;
    // One arrow goes to each full 400 units. Length 1000 gives n = 2: kind 0 keeps steps of 400,
    // the other kinds stretch them to 500 so that they fill the line. Below 400 n is 0, and just
    // kind 4 still draws.
    const int32_t n = static_cast<int32_t>(length * 0.0025);
    double sx = dx * 400 / length, sy = dy * 400 / length;
    if (kind != 0 && n > 0) sx = dx / n, sy = dy / n;
    // The step's angle from the +y axis toward +x, as the route lines turn
    // the same models.
    const int32_t heading = -static_cast<int32_t>(std::atan2(sx, sy) * 180.0 / kPi + 0.5);
    auto draw_at = [&](obj_3d* m, double px, double py, int32_t height) {
        const int32_t ax = static_cast<int32_t>(px), ay = static_cast<int32_t>(py);
        const int32_t area = area_at(ax, ay);
        // Arrows outside the lake's areas or in areas that are not visible are left out one by
        // one, so a line can have gaps.
        if (area <= 0 || area >= area_count() || !areas[static_cast<size_t>(area)].visible) return;
        m->draw_lit(ax, -20 - height, -ay, lightDirection, heading, 0, 0);
    };
    obj_3d* first = scenery.lineModels[kFirst[kind]];
    if (kind == 4) {
        // Three arrows slide away from the start and jump back every 1800 units of game time. The
        // step grows from 175 towards 215; at time 900 it is 195, which puts them 585, 780 and 975
        // from the start, whatever the line's length.
        const double step = 175 + 40.0 * (g_gameTime.load() % 1800) / 1800.0;
        const int32_t ha = map ? map->landHeightAt(x0, y0) : 0;
        const int32_t hb = map ? map->landHeightAt(x1, y1) : 0;
        const int32_t height = ha > hb ? ha : hb;
        // The scale stays on the model after the call. In this function model 1 is drawn for kind
        // 4 alone, so the other kinds keep their size.
        if (first->scaleX != 0.7f) {
            first->scaleX = first->scaleY = first->scaleZ = 0.7f;
            first->scaleFlag = 1;
        }
        for (int32_t i = 3; i < 6; ++i)
            draw_at(first, x0 + dx / length * step * i, y0 + dy / length * step * i, height);
        return;
    }
    // Arrows are laid from the end point backwards. Kind 5 leaves out the first three places, so
    // it draws nothing on lines with n of 3 or less.
    for (int32_t i = kind == 5 ? 3 : 0; i < n; ++i) {
        const double px = x1 - i * sx, py = y1 - i * sy;
        const int32_t height =
            map ? map->landHeightAt(static_cast<int32_t>(px), static_cast<int32_t>(py)) : 0;
        draw_at(kind == 0 && i > 0 ? scenery.lineModels[3] : first, px, py, height);
    }
}

// Draws the shown routes as a head at the target with bodies every 400 units back towards the
// start. Steps are not stretched: a route of 1000 gets a head and one body 400 behind it, and the
// rest towards the start stays bare.
void lake::draw_route_lines(const int32_t* lightDirection) {
    obj_3d* head = scenery.lineModels[0];
    obj_3d* body = scenery.lineModels[3];
    if (!head || !body) return;
    head->viewCamera = body->viewCamera = activeCamera ? activeCamera : &viewCamera;
    for (const LakeRouteSlot& slot : routeSlots) {
        if (!slot.shown) continue;
        const double dx = slot.toX - slot.fromX, dy = slot.toY - slot.fromY;
        const double length = std::hypot(dx, dy);
        if (length <= 0) continue;
        const int32_t n = static_cast<int32_t>(length * 0.0025);
        const double sx = dx * 400 / length, sy = dy * 400 / length;
        const int32_t g = static_cast<int32_t>(std::atan2(sx, sy) * 180.0 / kPi + 0.5);
        for (int32_t i = 0; i < n; ++i) {
            const int32_t px = static_cast<int32_t>(slot.toX - i * sx + 0.5);
            const int32_t py = static_cast<int32_t>(slot.toY - i * sy + 0.5);
            const int32_t area = area_at(px, py);
            if (area <= 0 || !areas[static_cast<size_t>(area)].visible) continue;
            const int32_t h = map ? map->landHeightAt(px, py) : 0;
            obj_3d* m = i == 0 ? head : body;
            if (m->faceCount > 0) m->draw_lit(px, -20 - h, -py, lightDirection, -g, 0, 0);
        }
    }
}
