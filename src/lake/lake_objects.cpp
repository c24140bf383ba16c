// Lake objects: the model table and the objects file, placing objects with
// their ground shadows and obstacle footprints, the parked car, the start
// places' clearing and the rectangle query.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "core/sortable.h"
#include "lake/lake.h"
#include "lake/lake_game.h"
#include "render/obj_3d.h"

namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

struct FixedModel {
    int32_t slot;
    const char* file;
    float scale;
};
const FixedModel kFixedModels[] = {
    {20, "gfx\\obj/ice/footpr1.obj", 1.0f}, {21, "gfx\\obj/ice/footpr2.obj", 1.0f},
    {30, "gfx\\obj/ice/hole_c1.obj", 1.0f}, {31, "gfx\\obj/ice/hole_ic1.obj", 1.0f},
    {32, "gfx\\obj/ice/hole_c2.obj", 1.3f}, {33, "gfx\\obj/ice/hole_ic2.obj", 1.3f},
    {37, "gfx\\obj/ice/blood.obj", 1.0f},   {40, "gfx\\obj/ice/bluemark.obj", 1.0f},
    {42, "gfx\\obj/ice/arrow_g.obj", 3.0f}, {43, "gfx\\obj/ice/arrow_r.obj", 3.0f},
    {44, "gfx\\obj/misc/este.obj", 1.5f},   {45, "gfx\\obj/ice/hole_b1.obj", 1.3f},
    {46, "gfx\\obj/ice/hole_b2.obj", 1.3f},
};

// Camp scenery removed from the start places when a game begins.
bool is_clearable_kind(int32_t kind) {
    static const int32_t kinds[] = {65, 69, 70, 75, 76, 77, 78, 79, 115, 116, 118};
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The model's top as its attachment point (y points down).
void set_top_attachment(obj_3d* model, int32_t slot) {
    int32_t smallest = 0, largest = 0;
    point_list_extent(&smallest, &largest, model->vertices, model->vertexCount, nullptr, 0, 1);
    const double m = slot == 79 ? 10.0 * smallest : smallest;
    model->attachmentCount = 1;
    model->attachmentPoints[0] = {0, static_cast<int32_t>(m + 0.5), 0};
}

// A model file for a slot; null when it does not open or has no faces.
obj_3d* load_slot_model(const char* file) {
    if (!file_exists(file)) return nullptr;
    obj_3d* model = obj_3d::obj_3d_from_file(file);
    if (model->faceCount == 0) {
        model->destroy();
        return nullptr;
    }
    return model;
}

bool read_line(FILE* file, char* line, int size) {
    if (!std::fgets(line, size, file)) return false;
    line[std::strcspn(line, "\r\n")] = '\0';
    return true;
}

FILE* open_objects_file() {
    FILE* file = file_open(data_path("/objects.dat").c_str(), "rt");
    if (!file) file = file_open(data_path("/objects.txt").c_str(), "rt");
    return file;
}

} // namespace

obj_3d* lake::slot_model(int32_t kind) const {
    if (kind < 0 || kind >= LAKE_MODEL_SLOTS) return nullptr;
    return models[kind].model;
}

void lake::load_object_models(bool snow) {
    FILE* file = open_objects_file();
    if (!file) {
        g_quitNow = 1;
        debug_log_line("ERROR: objects.dat file not found!");
        return;
    }
    char line[200];
    if (snow) {
        bool found = false;
        while (read_line(file, line, 100))
            if ((found = strncasecmp(line, "SNOW", 4) == 0)) break;
        if (!found) {
            file_close(file);
            file = open_objects_file();
            if (!file) return;
        }
    }
    while (read_line(file, line, 100))
        if (line[0] == '-') break;

    char modelFile[200] = {};
    for (int32_t slot = 0; slot < LAKE_MODEL_SLOTS && read_line(file, line, sizeof line); ++slot) {
        int id = 0, lit = 0, shadow = 0;
        float scale = 1.0f;
        if (std::sscanf(line, "%d %f %d %d %199s", &id, &scale, &lit, &shadow, modelFile) < 4)
            break;
        LakeModelSlot& s = models[slot];
        if (s.model) s.model->destroy();
        s = LakeModelSlot();
        obj_3d* model = load_slot_model(modelFile);
        if (!model) continue;
        model->scale(scale, scale, scale);
        s.model = model;
        s.scale = scale;
        model->drawable = 1;
        model->diffuseLevel = 0.5;
        model->ambientLevel = 0.5;
        s.record[0] = id;
        if (lit == 0) model->lit = 0;
        if (shadow == 0) model->groundShadow = 0;
        set_top_attachment(model, slot);
    }
    file_close(file);

    for (const FixedModel& fixed : kFixedModels) {
        LakeModelSlot& s = models[fixed.slot];
        if (s.model) s.model->destroy();
        s = LakeModelSlot();
        obj_3d* model = load_slot_model(fixed.file);
        if (!model) continue;
        if (fixed.scale != 1.0f) model->scale(fixed.scale, fixed.scale, fixed.scale);
        s.model = model;
        s.scale = fixed.scale;
        model->drawable = 1;
        model->diffuseLevel = 0.45;
        model->ambientLevel = 0.55;
        model->zTest = model->zWrite = model->lineZTest = 0;
        if (fixed.slot == 42 || fixed.slot == 43) model->lit = 0;
        if (fixed.slot == 44) model->groundShadow = 0;
    }
}

bool lake::place_object(objinfo* object, int32_t group) {
    obj_3d* model =
        object->kind >= 0 && object->kind < LAKE_MODEL_SLOTS ? slot_model(object->kind) : nullptr;
    if (model && model->lit == 0) object->lightKind = 1;
    int32_t area = -1;
    if (group >= 0 && group < area_count()) {
        const LakeArea& r = areas[static_cast<size_t>(group)];
        if (r.x0 < object->x && object->x <= r.x1 && r.y0 < object->y && object->y <= r.y1)
            area = group;
    }
    if (area < 0) area = area_containing(object->x, object->y);
    if (area < 0) {
        delete object;
        return false;
    }
    object->area = area;
    std::unique_lock<std::shared_mutex> guard(obstacleLock);
    areaLists[static_cast<size_t>(area)].placedObjects.append(object);
    add_ground_shadow(object, lightHeading);
    add_obstacle_footprint(object);
    return true;
}

int lake::shadow_slope(int32_t heading, const objinfo* object, int32_t entry, int32_t* tiltX,
                       int32_t* tiltZ) {
    *tiltX = *tiltZ = 0;
    if (object->kind > 21 || !map || entry < 0 ||
        entry >= static_cast<int32_t>(groundShadows.size()))
        return 0;
    int32_t height = 0, radius = 0;
    groundShadows[static_cast<size_t>(entry)].shadow->get_height_and_radius(&height, &radius);
    const int32_t h0 = map->landHeightAt(object->x, object->y);
    const double l = heading * kDegrees;
    int32_t greatest = -90, last = 0;
    for (int k = 1; k <= 10; ++k) {
        const double d = k * radius / 10.0;
        const int32_t hk = map->landHeightAt(object->x + static_cast<int32_t>(d * std::cos(l)),
                                             object->y + static_cast<int32_t>(d * std::sin(l)));
        int32_t a = 0;
        if (hk != h0 && d > 0) a = static_cast<int32_t>(std::atan((hk - h0) / d) / kDegrees + 0.5);
        greatest = std::max(greatest, a);
        last = a;
    }
    const int32_t s = last - greatest < -20 ? last : greatest;
    *tiltX = static_cast<int32_t>(std::sin(-l) * -s + 0.5);
    *tiltZ = static_cast<int32_t>(std::cos(-l) * s + 0.5);
    return s;
}

int lake::add_ground_shadow(objinfo* object, int32_t heading) {
    if (object->kind < 0) return 0;
    obj_3d* model = slot_model(object->kind);
    if (!model || !model->groundShadow) return 0;
    // An entry that can be shared is taken even when the cache is full.
    for (size_t i = 0; i < groundShadows.size(); ++i) {
        const GroundShadowEntry& e = groundShadows[i];
        if (e.model == model && (e.heading == object->heading || object->kind < 22)) {
            object->shadowEntry = static_cast<int32_t>(i);
            shadow_slope(heading, object, object->shadowEntry, &object->shadowTiltX,
                         &object->shadowTiltZ);
            return 0;
        }
    }
    if (static_cast<int32_t>(groundShadows.size()) >= LAKE_CACHE_ENTRIES) return -1;
    model->place(0, 0, 0, static_cast<float>(object->heading - lightHeading), 0.0f, 0.0f);
    obj_3d* shadow =
        model->make_ground_shadow(object->heading - lightHeading, model->modelBlock[2]);
    if (!shadow) return -1;
    shadow->drawable = 1;
    shadow->diffuseLevel = 0.0;
    shadow->ambientLevel = 1.0;
    if (shadow->vertexCount >= 2) shadow->set_attachment_point(0, 3, 0, 1, 1.0f);
    shadow->attachmentCount = 1;
    if (shadow->vertexCount > 2) {
        shadow->set_attachment_point(1, 3, shadow->vertexCount - 2, shadow->vertexCount - 1, 1.0f);
        shadow->attachmentCount = 2;
    }
    if (renderReady) {
        if (shadow->build_render_data()) shadow->renderDataPresent = 1;
    } else {
        shadow->release_render_data();
    }
    shadow->zTest = 1;
    shadow->zWrite = 0;
    shadow->lineZTest = 1;
    groundShadows.push_back({model, object->heading, shadow});
    object->shadowEntry = static_cast<int32_t>(groundShadows.size() - 1);
    shadow_slope(heading, object, object->shadowEntry, &object->shadowTiltX, &object->shadowTiltZ);
    return 1;
}

void obstacle_footprint_build(FootprintEntry* entry, obj_3d* model, int32_t heading) {
    entry->model = model;
    entry->heading = heading;
    entry->triangles.clear();
    entry->box[0] = entry->box[1] = INT32_MAX;
    entry->box[2] = entry->box[3] = INT32_MIN;
    if (!model || !model->triangleLists[0]) return;
    const double h = heading * kDegrees, c = std::cos(h), s = std::sin(h);
    List* list = model->triangleLists[0];
    for (int32_t i = 0; i < list->count; ++i) {
        const auto* t = static_cast<const obj_triangle*>(list->itemAt(i));
        FootprintTriangle out;
        for (int k = 0; k < 3; ++k) {
            const obj_vertex& v = t->p[k];
            out.p[k][0] = static_cast<int32_t>(v.x * c + v.z * s);
            out.p[k][1] = static_cast<int32_t>(v.x * s - v.z * c);
            out.p[k][2] = -v.y;
            entry->box[0] = std::min(entry->box[0], out.p[k][0]);
            entry->box[1] = std::min(entry->box[1], out.p[k][1]);
            entry->box[2] = std::max(entry->box[2], out.p[k][0]);
            entry->box[3] = std::max(entry->box[3], out.p[k][1]);
        }
        entry->triangles.push_back(out);
    }
}

int lake::add_obstacle_footprint(objinfo* object) {
    obj_3d* model = object->kind == -1 ? object->ownModel : slot_model(object->kind);
    // An entry that can be shared is taken even when the cache is full.
    for (size_t i = 0; i < footprints.size(); ++i) {
        if (footprints[i].model == model && footprints[i].heading == object->heading) {
            object->footprintEntry = static_cast<int32_t>(i);
            return object->footprintEntry;
        }
    }
    if (static_cast<int32_t>(footprints.size()) >= LAKE_CACHE_ENTRIES) {
        debug_log_line("ERROR: Obstacle lkm exceeded!");
        g_quitNow = 1;
        return -1;
    }
    footprints.emplace_back();
    obstacle_footprint_build(&footprints.back(), model, object->heading);
    object->footprintEntry = static_cast<int32_t>(footprints.size() - 1);
    return 0;
}

int32_t lake::find_objects_in_rect(List* out, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                   int32_t kind) {
    for (size_t a = 0; a < areas.size(); ++a) {
        const LakeArea& r = areas[a];
        if (!(x0 < r.x1 && x1 >= r.x0 && y0 < r.y1 && y1 >= r.y0)) continue;
        List& objects = areaLists[a].placedObjects;
        int32_t index = 0;
        for (objects.first(); index < objects.count; objects.next(), ++index) {
            const auto* o = static_cast<const objinfo*>(objects.current());
            if (x0 < o->x && o->x <= x1 && y0 < o->y && o->y <= y1 &&
                (kind == -1 || o->kind == kind))
                out->append(new Pair(reinterpret_cast<void*>(static_cast<intptr_t>(a)), index, 0));
        }
    }
    return out->count;
}

int lake::clear_start_area_objects() {
    if (!game) return 0;
    const int32_t own = game->lakeStartPlace();
    for (LakeAreaLists& lists : areaLists) {
        List& objects = lists.placedObjects;
        for (int32_t i = objects.count - 1; i >= 0; --i) {
            auto* o = static_cast<objinfo*>(objects.itemAt(i));
            if (!is_clearable_kind(o->kind)) continue;
            bool inside = false;
            for (int32_t place = 0; place < startPlaceCount() && !inside; ++place) {
                if (place == own && game->lakeGameType() != 0) continue;
                const StartArea* zone = clearingZone(place);
                inside = zone->x0 < o->x && o->x < zone->x1 && zone->y0 < o->y && o->y < zone->y1;
            }
            if (!inside) continue;
            std::unique_lock<std::shared_mutex> guard(obstacleLock);
            objects.removeAt(i);
            delete o;
        }
    }
    return 0;
}

int lake_load_car_model(int32_t slot) {
    if (!g_lake || slot < 0 || slot >= LAKE_MODEL_SLOTS) return -1;
    LakeModelSlot& s = g_lake->models[slot];
    if (s.model) s.model->destroy();
    s = LakeModelSlot();
    obj_3d* model = load_slot_model("gfx\\obj/cars/car5.obj");
    if (!model) return -1;
    s.model = model;
    model->drawable = 1;
    model->diffuseLevel = 0.5;
    model->ambientLevel = 0.5;
    set_top_attachment(model, slot);
    return 0;
}

int lake_add_car(int32_t x, int32_t y, int32_t heading) {
    if (!g_lake || !g_lake->slot_model(LAKE_CAR_SLOT) || !g_lake->map) return -1;
    auto* car = new objinfo;
    car->kind = LAKE_CAR_SLOT;
    car->x = x;
    car->y = y;
    car->z = g_lake->map->landHeightAt(x, y);
    car->heading = heading;
    if (!g_lake->place_object(car, -1)) return -1;
    List& objects = g_lake->areaLists[static_cast<size_t>(car->area)].placedObjects;
    object_list_sort_by_depth(&objects, 0, objects.count - 1);
    return 0;
}

void lake_attach_current_game(LakeGame* game) {
    if (!g_lake) return;
    g_lake->game = game;
    g_lake->fish.gameRunning = game != nullptr;
    g_lake->fish.slipperyIce = g_lake->is_slippery_ice();
    lake_set_precipitation(g_lake);
    g_lake->clear_start_area_objects();
}

void free_model_list(List* list) {
    while (list->count > 0)
        static_cast<obj_3d*>(list->popBack())->destroy();
}
