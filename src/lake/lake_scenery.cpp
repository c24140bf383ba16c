// Scenery built at load: sky domes, line models, tree walls, power lines.
#include "lake/lake_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/list.h"
#include "lake/lake.h"
#include "render/obj_3d.h"
#include "render/surface_handler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Recipe of one dome: format names its pictures by number, perRow and rows give the picture grid,
// segments and rings the wall's faces, and size, u and v the square of each picture that is shown.
struct DomeRecipe {
    const char* format;
    int32_t perRow, segments, rows, rings, size, u, v;
};
// The index here is the index in scenery.skyDomes. Segments are a multiple of perRow in each row,
// so the pictures close up without a broken seam: 20 segments with 5 pictures a row go round four
// times.
const DomeRecipe kDomes[SKY_DOMES] = {
    {"gfx\\txt/misc/sky1_%d.pcx", 7, 7, 1, 1, 255, 0, 0},
    {"gfx\\txt/misc/sky1_%d.pcx", 7, 7, 1, 1, 255, 0, 0},
    {"gfx\\txt/misc/d_sky3_%d.pcx", 7, 7, 1, 1, 16, 8, 8},
    {"gfx\\txt/misc/sky2_%d.pcx", 7, 7, 1, 1, 255, 0, 0},
    {"gfx\\txt/misc/sky2_%d.pcx", 7, 7, 1, 1, 255, 0, 0},
    {"gfx\\txt/misc/d_sky4_%d.pcx", 7, 7, 1, 1, 16, 8, 8},
    {"gfx\\txt/misc/sky5_%d.pcx", 5, 20, 2, 2, 255, 0, 0},
    {"gfx\\txt/misc/sky5_%d.pcx", 5, 20, 2, 2, 255, 0, 0},
    {"gfx\\txt/misc/d_sky3_%d.pcx", 7, 7, 1, 1, 16, 8, 8},
};

const char* const kTreeWalls[TREE_GROUPS][2] = {
    {"gfx\\obj/misc/w_manty.obj", "gfx\\obj/misc/w_manty_sn.obj"},
    {"gfx\\obj/misc/w_kuusi.obj", "gfx\\obj/misc/w_kuusi_sn.obj"},
    {"gfx\\obj/misc/w_koivu.obj", "gfx\\obj/misc/w_koivu_sn.obj"},
    {"gfx\\obj/misc/w_tammi.obj", "gfx\\obj/misc/w_tammi_sn.obj"},
};
// Fewest trees of a group an area needs before it gets that group's walls: nine trees of group 0
// give none, ten do.
const int32_t kTreeThresholds[TREE_GROUPS] = {10, 10, 30, 4};

// The uv array holds three (u, v) pairs in the order of the corners a, b, c. The flag is set after
// set_face and makes the face visible from both sides, which a dome seen from within needs.
void face_uv(obj_3d* m, int32_t face, const obj_vertex& a, const obj_vertex& b, const obj_vertex& c,
             int32_t slot, const int32_t uv[6]) {
    int32_t coords[6];
    for (int i = 0; i < 6; ++i)
        coords[i] = obj_texcoord(uv[i]);
    m->set_face(face, a, b, c, slot, coords);
    m->faces[face].flags = OBJ_FACE_TWO_SIDED;
}

// Pole attachment points of the pole kinds that carry wires.
int32_t pole_points(int32_t kind, int32_t out[POWER_LINE_MAX_ATTACHMENTS]) {
    // These are vertex indices into the pole's model, read by power_line_endpoints. Their order
    // matters: wire k joins point k of one pole to point k of the next.
    static const int32_t k57[] = {47, 56, 37, 33, 65, 74};
    static const int32_t k58[] = {62, 66, 46, 71, 75, 45, 80, 84};
    static const int32_t k59[] = {23, 28, 33};
    const int32_t* points = nullptr;
    int32_t n = 0;
    if (kind == 57) points = k57, n = 6;
    if (kind == 58) points = k58, n = 8;
    if (kind == 59) points = k59, n = 3;
    // Other kinds leave n at 0 and copy nothing; k57 then only stands in so that the source
    // pointer is not null.
    std::copy_n(points ? points : k57, n, out);
    return n;
}

} // namespace

// The present flag is raised only when the build succeeds. Callers finish the geometry and
// settings first and call this last.
void set_model_render_data(obj_3d* model, bool ready) {
    if (ready) {
        if (model->build_render_data()) model->renderDataPresent = 1;
    } else {
        model->release_render_data();
    }
}

// Sorts object kinds into the tree groups that index kTreeWalls and kTreeThresholds; -1 means the
// kind counts towards no wall.
int32_t tree_group_of_kind(int32_t kind) {
    switch (kind) {
    case 0:
    case 1:
    case 13:
        return 0;
    case 2:
    case 3:
    case 12:
        return 1;
    case 4:
    case 5:
        return 2;
    case 8:
    case 9:
        return 3;
    default:
        return -1;
    }
}

// Straight line from a to b less a parabola that is zero at both ends and deepest, 5% of the span,
// in the middle. With a = b = 1000 and span 4000, u = 0.5 gives 800 and u = 0.25 gives 850.
double cable_height(double a, double b, double u, double span) {
    return a + (b - a) * u + (4.0 * (u - 0.5) * (u - 0.5) - 1.0) * span * 0.05;
}

// Builds an upright wall of flat segments round the origin, closed by a fan at its lower end and
// open at the top. The caller owns the result.
obj_3d* lake::make_sky_dome(const char* format, int32_t perRow, int32_t segments, int32_t rows,
                            int32_t rings, int32_t size, int32_t u, int32_t v) {
    // Two triangles for each wall panel and one for each fan segment, with four to spare: 20
    // segments and 2 rings use 100 faces of 104.
    obj_3d* dome = obj_3d::obj_3d_with_capacity(segments * rings * 2 + segments + 4);
    for (int32_t i = 0; i < rows * perRow; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        TextureWrapper* picture = SurfaceHandler::load(name, nullptr, 16, 16, 16, 0, 1, 0);
        if (!picture) picture = SurfaceHandler::load("dummy", nullptr, 16, 16, 16, 0, 1, 0);
        // A picture that got no slot is held by nothing else here, so it is released at once.
        if (picture && dome->add_texture(picture) < 0) SurfaceHandler::release(picture);
    }
    // Heights run downwards: y = SKY_BELOW_ICE is the lower edge, and the rings climb to about
    // -SKY_RADIUS. The division drops any remainder.
    const int32_t ringHeight = (SKY_RADIUS + SKY_BELOW_ICE) / rings;
    auto corner = [&](int32_t t, int32_t y) {
        // Segment 0 starts a quarter turn back, at x near -SKY_RADIUS. Corner number segments is a
        // full turn later and meets corner 0, so the last panel closes the wall.
        const double a = t * 2.0 * kPi / segments - kPi / 2.0;
        return obj_vertex{static_cast<int32_t>(std::sin(a) * SKY_RADIUS + 0.5), y,
                          static_cast<int32_t>(std::cos(a) * SKY_RADIUS + 0.5)};
    };
    int32_t face = 0;
    for (int32_t r = 0; r < rings; ++r) {
        const int32_t yLow = SKY_BELOW_ICE - r * ringHeight, yHigh = yLow - ringHeight;
        for (int32_t t = 0; t < segments; ++t) {
            // Picture for the panel, counted along the row and then by ring: with 5 a row, ring 1
            // and segment 7 give 1 * 5 + 2 = 7. The clamp keeps the slot valid when fewer pictures
            // were taken, and at 0 when there are none.
            const int32_t slot = std::min((r % rings) * perRow + (t % perRow),
                                          std::max(dome->textureSlotCount - 1, 0));
            const obj_vertex a = corner(t, yLow), b = corner(t + 1, yLow);
            const obj_vertex c = corner(t + 1, yHigh), d = corner(t, yHigh);
            // The lower edge takes v + size and the upper edge v. Both triangles must agree on the
            // shared diagonal a-c or the picture would tear there.
            const int32_t uvA[6] = {u, v + size, u + size, v + size, u + size, v};
            const int32_t uvB[6] = {u, v + size, u + size, v, u, v};
            face_uv(dome, face++, a, b, c, slot, uvA);
            face_uv(dome, face++, a, c, d, slot, uvB);
        }
    }
    // The fan that closes the lower end.
    const obj_vertex centre{0, SKY_BELOW_ICE, 0};
    for (int32_t t = 0; t < segments; ++t) {
        const int32_t uv[6] = {u, v, u + size, v, u + size / 2, v + size};
        face_uv(dome, face++, corner(t, SKY_BELOW_ICE), corner(t + 1, SKY_BELOW_ICE), centre,
                std::min(t % perRow, std::max(dome->textureSlotCount - 1, 0)), uv);
    }
    dome->faceCount = face;
    dome->drawable = 1;
    dome->lit = 0;
    dome->ownLight = 0;
    dome->diffuseLevel = 0.0;
    dome->ambientLevel = 1.0;
    dome->lightAlpha = 1.0f;
    dome->renderMode = OBJ_RENDER_BLENDED;
    // The dome writes no depth, so it cannot hide what is drawn after it.
    dome->zWrite = 0;
    dome->viewCamera = &viewCamera;
    set_model_render_data(dome, true);
    return dome;
}

// Overwrites the dome pointers without freeing them, so domes from an earlier build must have gone
// through free_scenery first.
void lake::build_sky_domes() {
    for (int32_t i = 0; i < SKY_DOMES; ++i) {
        const DomeRecipe& r = kDomes[i];
        scenery.skyDomes[i] =
            make_sky_dome(r.format, r.perRow, r.segments, r.rows, r.rings, r.size, r.u, r.v);
    }
}

void lake::load_line_models() {
    // Loaded before the models and released after the last of them, so the picture stays held
    // through the whole loop.
    TextureWrapper* dash =
        SurfaceHandler::load("gfx\\txt\\misc\\dashline.pcx", nullptr, 16, 16, 16, 0, 1, 0);
    const char* files[LINE_MODELS] = {
        "gfx\\obj/ice/RouteArrow.obj",         "gfx\\obj/ice/RouteArrowBlue.obj",
        "gfx\\obj/ice/RouteArrowLightRed.obj", "gfx\\obj/ice/RouteLine.obj",
        "gfx\\obj/ice/AreaLine1.obj",          "gfx\\obj/ice/AreaLine2.obj"};
    for (int32_t i = 0; i < LINE_MODELS; ++i) {
        obj_3d* m = obj_3d::obj_3d_from_file(files[i]);
        const bool arrow = i < 3;
        // The outline indices below are set only when the file really has those vertices; a
        // smaller model keeps the segments it was loaded with.
        if (arrow && m->vertexCount >= 3) {
            m->lineSegmentCount = 3;
            m->lineSegments[0] = {0, 1, 0};
            m->lineSegments[1] = {1, 2, 0};
            m->lineSegments[2] = {2, 0, 0};
        } else if (!arrow && m->vertexCount >= 4) {
            m->lineSegmentCount = 4;
            // The outline runs 0, 1, 3, 2 and back to 0, since the four vertices are stored as two
            // rows; going 0, 1, 2, 3 would draw the diagonals.
            m->lineSegments[0] = {0, 1, 0};
            m->lineSegments[1] = {1, 3, 0};
            m->lineSegments[2] = {3, 2, 0};
            m->lineSegments[3] = {2, 0, 0};
        }
        if (arrow) {
            m->bake_transform(0, 0, 0, 180, -180, 0);
            m->scale(1.5, 1.5, 1.5);
        } else {
            m->bake_transform(0, 0, 0, 0, -180, 0);
        }
        if (i == 2 || i == 5) m->lightAlpha = 1.0f;
        if (i == 5) m->renderMode = OBJ_RENDER_BLENDED;
        m->drawable = 1;
        m->viewCamera = &viewCamera;
        set_model_render_data(m, true);
        scenery.lineModels[i] = m;
    }
    if (dash) SurfaceHandler::release(dash);
}

// Puts two crossed walls of trees through the middle of each area that holds enough trees of a
// group, fitted to the ground and left open over water and shore.
void lake::build_tree_walls(bool snowy) {
    if (!building_) workChanged_ = true;
    // Meshes kept from before are taken over by area index, hence the equal area counts. This path
    // does not look at snowy, so kept walls must already be of the wanted sort.
    if (building_ && kept_ && kept_->treeWallsKept && kept_->areas.size() == areaLists.size()) {
        for (size_t a = 0; a < areaLists.size(); ++a)
            adopt_kept_meshes(&areaLists[a].meshListA, kept_->areas[a].treeWalls);
        // Cleared because the meshes now belong to the new lists and must not be taken over twice.
        kept_->treeWallsKept = false;
        return;
    }
    // Each wall file is read once a build; every wall is made from its bytes.
    std::vector<uint8_t> wallBytes[TREE_GROUPS];
    // A flag of its own, not a test for empty bytes, so a file that gave nothing is not read again
    // for each area.
    bool wallRead[TREE_GROUPS] = {};
    for (int32_t a = 0; a < area_count(); ++a) {
        LakeAreaLists& lists = areaLists[static_cast<size_t>(a)];
        const LakeArea& r = areas[static_cast<size_t>(a)];
        int32_t counts[TREE_GROUPS] = {};
        for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
             n = n->next) {
            const int32_t g = tree_group_of_kind(static_cast<objinfo*>(n->item)->kind);
            if (g >= 0) ++counts[g];
        }
        const int32_t width = r.x1 - r.x0;
        const int32_t cx = (r.x0 + r.x1) / 2, cy = (r.y0 + r.y1) / 2;
        for (int32_t g = 0; g < TREE_GROUPS; ++g) {
            if (counts[g] < kTreeThresholds[g]) continue;
            // Turn 0 stands along one axis and turn 1 at 90 degrees to it. Each is a separate
            // object because its vertices are bent to the ground under it.
            for (int32_t turn = 0; turn < 2; ++turn) {
                const char* file = kTreeWalls[g][snowy ? 1 : 0];
                if (!wallRead[g]) {
                    obj_file_bytes(file, &wallBytes[g]);
                    wallRead[g] = true;
                }
                obj_3d* wall = obj_3d::obj_3d_from_bytes(wallBytes[g], file);
                // The loop below touches vertices up to 2 * 6 + 1 = 13 and faces up to 11, so a
                // smaller model is dropped before it is indexed.
                if (wall->vertexCount < 14 || wall->faceCount < 12) {
                    wall->destroy();
                    continue;
                }
                // Both ground directions scale with the area's width alone, 7400 units being scale
                // 1; the height factor is the same for every area.
                wall->scale(width / 7400.0, 1.2, width / 7400.0);
                wall->lightAlpha = 1.0f;
                // Model space has y pointing down and z as the negated lake y, hence -cy here and
                // -ground.z below.
                wall->bake_transform(cx, -80, -cy, turn ? 90 : 0, 0, 0);
                // The wall is seven columns of a ground and a top vertex. Faces 2c - 2 and 2c - 1
                // fill the panel before column c, and 2c and 2c + 1 the one after it.
                for (int32_t c = 0; c < 7; ++c) {
                    obj_vertex& ground = wall->vertices[2 * c];
                    obj_vertex& top = wall->vertices[2 * c + 1];
                    const int32_t lx = ground.x, ly = -ground.z;
                    if (is_water(lx, ly) || is_shore(lx, ly)) {
                        // A column on water or shore hides the panels on both sides: column 3
                        // hides faces 4 to 7. No visible panel uses the column then, so its height
                        // is left alone.
                        if (c > 0)
                            wall->faces[2 * c - 2].hidden = wall->faces[2 * c - 1].hidden = 1;
                        if (c < 6) wall->faces[2 * c].hidden = wall->faces[2 * c + 1].hidden = 1;
                        continue;
                    }
                    const int32_t h = map ? map->landHeightAt(lx, ly) : 0;
                    // Ground and top move by the same amount, which keeps the wall's height while
                    // its foot follows the land. The shift of 10 units per group keeps walls of
                    // different groups out of one plane, where they would flicker.
                    for (obj_vertex* p : {&ground, &top}) {
                        p->y -= h;
                        if (turn)
                            p->x += g * 10;
                        else
                            p->z -= g * 10;
                    }
                }
                wall->drawable = 1;
                wall->viewCamera = &viewCamera;
                set_model_render_data(wall, renderReady != 0);
                lists.meshListA.append(wall);
            }
        }
    }
}

// Merges the marked objects of each area into two meshes per kind, so that many far objects are
// drawn as few.
void lake::build_distant_layers() {
    if (!building_) workChanged_ = true;
    // Same takeover as in build_tree_walls: by area index, once, and only during a build.
    if (building_ && kept_ && kept_->distantLayersKept && kept_->areas.size() == areaLists.size()) {
        for (size_t a = 0; a < areaLists.size(); ++a)
            adopt_kept_meshes(&areaLists[a].meshListB, kept_->areas[a].distantLayers);
        kept_->distantLayersKept = false;
        return;
    }
    // Geometry copies of the slot models (the slots may keep only their
    // render data), loaded when a kind is first needed.
    std::vector<obj_3d*> sources(LAKE_MODEL_SLOTS, nullptr);
    auto source_of = [&](int32_t kind) -> obj_3d* {
        obj_3d*& s = sources[static_cast<size_t>(kind)];
        const obj_3d* slot = models[kind].model;
        if (!s && slot && slot->fileName[0]) {
            s = obj_3d::obj_3d_from_file(slot->fileName);
            if (models[kind].scale != 1.0f)
                s->scale(models[kind].scale, models[kind].scale, models[kind].scale);
        }
        // A copy without geometry counts as no source, yet stays in the table so that it is not
        // loaded again and is freed at the end.
        return s && s->vertexCount > 0 && s->faceCount > 0 ? s : nullptr;
    };
    for (LakeAreaLists& lists : areaLists) {
        std::vector<std::vector<const objinfo*>> byKind(LAKE_MODEL_SLOTS);
        for (ListNode* n = lists.placedObjects.head->next; n != lists.placedObjects.tail;
             n = n->next) {
            const auto* o = static_cast<const objinfo*>(n->item);
            // Objects with a model of their own are left out, since the merged mesh is made from
            // the slot's model. The kind test also guards the index into byKind.
            if ((o->viewMask & DISTANT_LAYER_MARK) && o->kind >= 0 && o->kind < LAKE_MODEL_SLOTS &&
                !o->ownModel && !o->animatedModel)
                byKind[static_cast<size_t>(o->kind)].push_back(o);
        }
        for (int32_t kind = 0; kind < LAKE_MODEL_SLOTS; ++kind) {
            const std::vector<const objinfo*>& objects = byKind[static_cast<size_t>(kind)];
            obj_3d* source = objects.empty() ? nullptr : source_of(kind);
            if (!source) continue;
            const obj_3d* slot = models[kind].model;
            obj_3d* halves[2];
            // Objects go to the halves in turn, so the first may hold one more: five objects split
            // into 3 and 2, and both halves get room for 3.
            for (obj_3d*& half : halves)
                half = obj_3d::obj_3d_with_capacity(
                    source->faceCount * static_cast<int32_t>((objects.size() + 1) / 2) + 1);
            for (size_t i = 0; i < objects.size(); ++i) {
                const objinfo* o = objects[i];
                obj_3d* half = halves[i % 2];
                // A mesh stays within the 16-bit indices of its render data.
                if (half->vertexCount + source->vertexCount >= OBJ_MAX_RENDER_VERTICES) continue;
                // One source serves all objects of the kind. Each placement replaces the one
                // before, so it must be appended before the next object is placed.
                source->place(o->x, -(o->z + o->heightOffset), -o->y,
                              static_cast<float>(o->heading), static_cast<float>(o->tiltB),
                              static_cast<float>(o->tiltA));
                half->append_object(source);
            }
            // Both halves are appended even if one is empty, as with a single object, so a kind's
            // two meshes stand next to each other in the list. Light and drawing settings come
            // from the slot, because the copy was read afresh from its file.
            for (obj_3d* half : halves) {
                half->drawable = 1;
                half->diffuseLevel = slot->diffuseLevel;
                half->ambientLevel = slot->ambientLevel;
                half->lit = slot->lit;
                half->renderMode = slot->renderMode;
                half->textureWrap = slot->textureWrap;
                half->viewCamera = &viewCamera;
                set_model_render_data(half, renderReady != 0);
                lists.meshListB.append(half);
            }
        }
    }
    for (obj_3d* s : sources)
        if (s) s->destroy();
}

// Gives the wire ends at one line in lake x and y, with the height negated in z. Without a pole,
// model or valid attachment vertex the end is the middle of the line's rectangle at ground level.
int lake::power_line_endpoints(const PowerLine& line, int32_t count, obj_vertex* out) {
    const int32_t cx = (line.x0 + line.x1) / 2, cy = (line.y0 + line.y1) / 2;
    // The height sits in y here, unlike in the results, where it goes to z.
    const obj_vertex centre{cx, -(map ? map->landHeightAt(cx, cy) : 0), 0};
    const objinfo* pole = nullptr;
    if (line.poleArea >= 0 && line.poleArea < area_count() && line.poleObject >= 0)
        pole = static_cast<const objinfo*>(
            areaLists[static_cast<size_t>(line.poleArea)].placedObjects.itemAt(line.poleObject));
    obj_3d* model = pole ? slot_model(pole->kind) : nullptr;
    // Placed with lake y as it is and the heading negated, not mirrored as in the distant layers,
    // so the world vertices need only y and z swapped. The slot model is shared, so they are
    // copied out before anything places it again.
    if (model)
        model->place(pole->x, -(pole->z + pole->heightOffset), pole->y,
                     static_cast<float>(-pole->heading), static_cast<float>(pole->tiltB),
                     static_cast<float>(pole->tiltA));
    for (int32_t i = 0; i < count; ++i) {
        const int32_t vertex = i < line.attachmentCount ? line.attachments[i] : -1;
        if (model && vertex >= 0 && vertex < model->vertexCount) {
            const obj_vertex& p = model->worldVertices[vertex];
            out[i] = {p.x, p.z, p.y};
        } else {
            out[i] = {cx, cy, centre.y};
        }
    }
    return count;
}

// Adds the part of wire p-q between fractions u0 and u1 to one area's mesh. Points and heights
// come from the whole wire, so neighbouring pieces meet on the same curve; a and b only give the
// piece's length.
void lake::add_cable_piece(int32_t area, const obj_vertex& a, const obj_vertex& b, double u0,
                           double u1, double span, const obj_vertex& p, const obj_vertex& q) {
    // A stretch outside all areas has no mesh and is not drawn.
    if (area < 0 || area >= area_count()) return;
    obj_3d* mesh = areaLists[static_cast<size_t>(area)].powerLineMesh;
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Keeps each straight part within 1800 units: a length of 4000 gives 3 parts of about 1333.
    const int32_t n = static_cast<int32_t>(length / 1800) + 1;
    int32_t last = -1;
    for (int32_t k = 0; k <= n; ++k) {
        const double u = u0 + (u1 - u0) * k / n;
        const int32_t x = static_cast<int32_t>(p.x + (q.x - p.x) * u);
        const int32_t y = static_cast<int32_t>(p.y + (q.y - p.y) * u);
        // Heights are stored negated (upward negative), as the endpoints give them.
        const double h = cable_height(-p.z, -q.z, u, span);
        const int32_t v = mesh->add_vertex(x, y, static_cast<int32_t>(-h));
        // The first point has nothing to join to. Once the mesh is full, further segments are
        // dropped.
        if (last >= 0 && mesh->lineSegmentCount < OBJ_MAX_LINE_SEGMENTS)
            mesh->lineSegments[mesh->lineSegmentCount++] = {last, v, 0x8410};
        last = v;
    }
}

void lake::build_power_lines() {
    for (LakeAreaLists& lists : areaLists)
        if (lists.powerLineMesh) {
            // Emptied first, or a rebuild would add the wires a second time.
            lists.powerLineMesh->vertexCount = 0;
            lists.powerLineMesh->lineSegmentCount = 0;
        }
    for (PowerLine& line : powerLines) {
        line.poleArea = line.poleObject = -1;
        List found;
        // Stops at the first kind with a hit, so lower kinds win; the last round passes -1 in
        // place of a kind.
        for (int32_t kind = 57; kind <= 63 && found.count == 0; ++kind)
            find_objects_in_rect(&found, line.x0, line.y0, line.x1, line.y1,
                                 kind == 63 ? -1 : kind);
        if (found.count > 0) {
            auto* pair = static_cast<Pair*>(found.itemAt(0));
            // The pair carries the area index in its key pointer and the object's position in that
            // area's list as its value. The position holds only while that list stays unchanged.
            line.poleArea = static_cast<int32_t>(reinterpret_cast<intptr_t>(pair->key));
            line.poleObject = pair->value;
            const auto* pole = static_cast<const objinfo*>(
                areaLists[static_cast<size_t>(line.poleArea)].placedObjects.itemAt(
                    line.poleObject));
            // Points the line already has are kept; pole kinds unknown to pole_points leave the
            // count at 0.
            if (line.attachmentCount == 0)
                line.attachmentCount = pole_points(pole->kind, line.attachments);
        } else {
            // poleObject stays -1, which makes power_line_endpoints use the middle of the
            // rectangle.
            line.poleArea = area_at((line.x0 + line.x1) / 2, (line.y0 + line.y1) / 2);
        }
        while (found.count > 0)
            delete static_cast<Pair*>(found.popBack());
    }
    // A pass of its own, because a link may lead to a later line and both ends must have their
    // poles and points by now.
    for (size_t i = 0; i < powerLines.size(); ++i) {
        const PowerLine& from = powerLines[i];
        // A link outside the list is ignored.
        if (from.next < 0 || from.next >= static_cast<int32_t>(powerLines.size())) continue;
        const PowerLine& to = powerLines[static_cast<size_t>(from.next)];
        // Wires follow the poorer end, 6 and 3 points giving 3, unless that end has none: 0 and 8
        // give 8, and 0 and 0 give a single wire.
        int32_t w = std::min(from.attachmentCount, to.attachmentCount);
        if (w == 0) w = std::max(from.attachmentCount, to.attachmentCount);
        w = std::clamp(w, 1, POWER_LINE_MAX_ATTACHMENTS);
        obj_vertex a[POWER_LINE_MAX_ATTACHMENTS], b[POWER_LINE_MAX_ATTACHMENTS];
        power_line_endpoints(from, w, a);
        power_line_endpoints(to, w, b);
        // An end without points copies the other end's, moved by the distance between the two
        // lines, so the wires run parallel. The heights are the other end's too.
        if (from.attachmentCount == 0 && to.attachmentCount > 0)
            for (int32_t k = 0; k < w; ++k)
                a[k] = {b[k].x + from.x0 - to.x0, b[k].y + from.y0 - to.y0, b[k].z};
        if (to.attachmentCount == 0 && from.attachmentCount > 0)
            for (int32_t k = 0; k < w; ++k)
                b[k] = {a[k].x + to.x0 - from.x0, a[k].y + to.y0 - from.y0, a[k].z};
        for (int32_t k = 0; k < w; ++k)
            add_wire(a[k], b[k]);
    }
    // Done after all the wires, since one area's mesh collects pieces from many of them.
    for (LakeAreaLists& lists : areaLists)
        if (lists.powerLineMesh) set_model_render_data(lists.powerLineMesh, renderReady != 0);
    viewSet = 0;
}

// Walks the wire in steps of 500 units and hands over a piece whenever the area changes, so each
// area's mesh holds its own stretch.
void lake::add_wire(const obj_vertex& p, const obj_vertex& q) {
    const double span = std::hypot(q.x - p.x, q.y - p.y);
    // Also keeps a zero span out of the division below.
    if (span < 100) return;
    // Enough steps to reach the far end: a span of 1200 allows 4, and the third already has u = 1.
    const int32_t steps = 2 + static_cast<int32_t>(span * 0.002);
    int32_t area = area_at(p.x, p.y);
    double pieceStart = 0.0;
    obj_vertex start = p;
    for (int32_t s = 1; s <= steps; ++s) {
        const double u = std::min(1.0, s * 500.0 / span);
        const obj_vertex at{static_cast<int32_t>(p.x + (q.x - p.x) * u),
                            static_cast<int32_t>(p.y + (q.y - p.y) * u), 0};
        const int32_t here = area_at(at.x, at.y);
        // A border is noticed at the first step beyond it, so a piece may reach up to 500 units
        // into the next area. The next piece starts at that same point and leaves no gap.
        if (here != area || u >= 1.0) {
            add_cable_piece(area, start, at, pieceStart, u, span, p, q);
            area = here;
            pieceStart = u;
            start = at;
        }
        if (u >= 1.0) break;
    }
}

// Pointers are nulled and the lists emptied through free_model_list, so a rebuild can follow. The
// power line meshes are not touched here.
void lake::free_scenery() {
    if (!building_) workChanged_ = true;
    for (obj_3d*& m : scenery.skyDomes)
        if (m) m->destroy(), m = nullptr;
    for (obj_3d*& m : scenery.lineModels)
        if (m) m->destroy(), m = nullptr;
    for (LakeAreaLists& lists : areaLists) {
        free_model_list(&lists.meshListA);
        free_model_list(&lists.meshListB);
    }
    scenery.built = 0;
}

// Changes the camera of the domes and line models only; tree walls, distant layers and power lines
// keep theirs.
void lake::scenery_set_camera(camera* view) {
    for (obj_3d* m : scenery.skyDomes)
        if (m) m->viewCamera = view;
    for (obj_3d* m : scenery.lineModels)
        if (m) m->viewCamera = view;
}
