// Preparing a lake for drawing: the objects' direction marks, the enlarged
// map pictures, the two object orderings and the wind profiles.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "lake/lake.h"
#include "render/pcx.h"
#include "render/pcx_pixels.h"
#include "render/surface_handler.h"
#include "render/texture_wrapper.h"

namespace {

// Frame sizes multiplied by this are truncated to whole pixels, so a frame 101 wide grows to 171,
// not 172.
constexpr double kMapScale = 1.7;

// Kinds 6, 7, 10 and 11 are left out on purpose of the ranges here, so they get no 0x20 mark.
bool is_marked_tree(int32_t kind) {
    return (kind >= 0 && kind <= 5) || kind == 8 || kind == 9 || kind == 12 || kind == 13;
}

// One pass of the marks: thirds of the area along one axis; per third and
// kind below 22 the object with the largest measure gets the bit.
template <class Along, class Measure>
void mark_pass(List& objects, int32_t lo, int32_t hi, int32_t bit, Along along, Measure measure) {
    // The list is scanned once per third, and the winners are kept apart by kind, so one pass can
    // mark up to three objects of a kind.
    for (int third = 0; third < 3; ++third) {
        // Both ends count as inside. For 0 to 100 the thirds are 0..33, 33..66 and 66..100, so an
        // object at exactly 33 competes in two of them.
        const int32_t from = lo + (hi - lo) * third / 3, to = lo + (hi - lo) * (third + 1) / 3;
        objinfo* best[22] = {};
        int64_t bestValue[22] = {};
        int32_t index = 0;
        for (objects.first(); index < objects.count; objects.next(), ++index) {
            auto* o = static_cast<objinfo*>(objects.current());
            if (o->kind < 0 || o->kind > 250) continue;
            // The winner arrays have 22 entries, so higher kinds must leave the loop here. They
            // take the bit without competing, wherever they stand.
            if (o->kind >= 22) {
                o->viewMask |= 0x10 | bit;
                continue;
            }
            const int32_t a = along(o);
            if (a < from || a > to) continue;
            const int64_t m = measure(o);
            // The null test lets the first candidate in even when its measure is zero or negative.
            // On a tie the earlier object in the list stays.
            if (!best[o->kind] || m > bestValue[o->kind]) {
                best[o->kind] = o;
                bestValue[o->kind] = m;
            }
        }
        for (objinfo* o : best)
            if (o) o->viewMask |= bit;
    }
}

// In-place quicksort, largest key first, first element as pivot.
template <class Key> void quick_sort_desc(List* list, int32_t first, int32_t last, Key key) {
    // The range is inclusive, so an empty one (last below first) or a single item ends at once.
    while (first < last) {
        auto* pivotItem = list->itemAt(first);
        const int64_t pivot = key(static_cast<objinfo*>(pivotItem));
        // Slots first + 1 to store hold the keys found larger than the pivot. Keys 5, 8, 3, 9
        // become 5, 8, 9, 3 with store at the third slot, and the closing swap gives 9, 8, 5, 3.
        int32_t store = first;
        for (int32_t i = first + 1; i <= last; ++i) {
            // Equal keys stay on the right of the pivot, and the swaps can change their order, so
            // the sort is not stable.
            if (key(static_cast<objinfo*>(list->itemAt(i))) > pivot) {
                ++store;
                ListNode* a = list->seek(store);
                // Only the items trade places; the nodes and their links stay as they are.
                void* itemA = a->item;
                ListNode* b = list->seek(i);
                a->item = b->item;
                b->item = itemA;
            }
        }
        ListNode* p = list->seek(first);
        ListNode* s = list->seek(store);
        // The pivot now sits in its final slot, so both remaining parts leave it out.
        std::swap(p->item, s->item);
        // Recurse into the smaller part, loop over the larger.
        if (store - first < last - store) {
            // The recursed part is at most half the range, which keeps the stack depth logarithmic
            // even for a list that is already sorted.
            quick_sort_desc(list, first, store - 1, key);
            first = store + 1;
        } else {
            quick_sort_desc(list, store + 1, last, key);
            last = store - 1;
        }
    }
}

// One corner of a piecewise linear curve: v is the value at position t.
struct ProfilePoint {
    float t, v;
};
// The t values must rise from 0 to 1, and the count must stay 21 because profile_value indexes up
// to entry 20. The curve ends on the value it starts with.
const ProfilePoint kProfileA[21] = {
    {0, 0.1f},       {0.008f, 0.2f},  {0.011f, 0.4f},  {0.02f, 0.25f},  {0.033f, 0.3f},
    {0.046f, 0.6f},  {0.056f, 0.85f}, {0.092f, 0.9f},  {0.102f, 0.62f}, {0.112f, 0.42f},
    {0.136f, 0.39f}, {0.154f, 0.22f}, {0.457f, 0.19f}, {0.492f, 0.38f}, {0.538f, 0.26f},
    {0.559f, 0.6f},  {0.593f, 0.43f}, {0.628f, 0.23f}, {0.729f, 0.15f}, {0.966f, 0.1f},
    {1, 0.1f}};
const ProfilePoint kProfileB[21] = {
    {0, 0.2f},       {0.017f, 0.62f}, {0.04f, 0.5f},   {0.053f, 0.68f}, {0.067f, 0.94f},
    {0.085f, 0.52f}, {0.105f, 0.75f}, {0.133f, 0.63f}, {0.16f, 0.41f},  {0.217f, 0.5f},
    {0.255f, 0.25f}, {0.298f, 0.33f}, {0.483f, 0.14f}, {0.643f, 0.35f}, {0.681f, 0.57f},
    {0.717f, 0.37f}, {0.817f, 0.51f}, {0.899f, 0.54f}, {0.96f, 0.75f},  {0.992f, 0.54f},
    {1, 0.2f}};

// Finds the segment holding t and interpolates linearly. In kProfileA, t = 0.004 lies halfway
// between 0 and 0.008, giving 0.15.
float profile_value(const ProfilePoint* points, float t) {
    for (int i = 0; i < 20; ++i) {
        if (t >= points[i].t && t < points[i + 1].t) {
            const float f = (t - points[i].t) / (points[i + 1].t - points[i].t);
            return points[i].v + (points[i + 1].v - points[i].v) * f;
        }
    }
    // Segments exclude their right end, so t = 1 matches none and gets the last entry's value.
    return points[20].v;
}

// An enlarged copy of a picture: the frame (x, y, w, h) grows to W x H,
// the rest of the picture kept in its four corners.
pcx* enlarge(pcx* source, const VisualMapInfo& f, int32_t W, int32_t H, const char* name) {
    auto* out = new pcx;
    // The margins keep their size: a 300 wide picture with a 200 wide frame growing to 340 becomes
    // 440 wide. The result has 16 bits whatever the source has.
    out->create_virtual(source->width + W - f.mapWidth, source->height + H - f.mapHeight, name, 16);
    if (!out->data()) {
        delete out;
        return nullptr;
    }
    out->fill(0);
    return out;
}

void copy_corners_and_sample(pcx* source, pcx* out, const VisualMapInfo& f, int32_t W, int32_t H) {
    // Each corner block spans a margin plus the frame less 4 pixels. The blocks may overlap inside
    // the frame, which is harmless because the samples are written over them afterwards.
    const int32_t K = f.mapX + f.mapWidth - 4, L = f.mapY + f.mapHeight - 4;
    auto copy_block = [&](int32_t sx, int32_t sy, int32_t tx, int32_t ty) {
        for (int32_t y = 0; y < L; ++y)
            for (int32_t x = 0; x < K; ++x) {
                const int32_t px = sx + x, py = sy + y, qx = tx + x, qy = ty + y;
                if (px < 0 || py < 0 || px >= source->width || py >= source->height) continue;
                if (qx < 0 || qy < 0 || qx >= out->width || qy >= out->height) continue;
                out->set_data(qx, qy, source->get_data(px, py));
            }
    };
    if (K > 0 && L > 0) {
        copy_block(0, 0, 0, 0);
        copy_block(source->width - K, 0, out->width - K, 0);
        copy_block(0, source->height - L, 0, out->height - L);
        copy_block(source->width - K, source->height - L, out->width - K, out->height - L);
    }
    if (W <= 0) return;
    // The sample columns are the same on every row.
    std::vector<double> xs(static_cast<size_t>(W));
    // Stepping by (mapWidth - 1) / W keeps the samples short of the frame's last column: with
    // width 200 and W 340 the last offset is about 198.4.
    for (int32_t i = 0; i < W; ++i)
        xs[static_cast<size_t>(i)] = f.mapX + static_cast<double>(i) * (f.mapWidth - 1) / W;
    std::vector<uint16_t> row(static_cast<size_t>(W));
    for (int32_t j = 0; j < H; ++j) {
        const double sy = f.mapY + static_cast<double>(j) * (f.mapHeight - 1) / H;
        const int32_t qy = f.mapY + j;
        if (source->bits == 16) source->sample_bilinear_16_row(xs.data(), W, sy, row.data());
        if (source->bits == 16 && out->bits == 16 && out->data()) {
            if (qy < 0 || qy >= out->height) continue;
            // The part of the row inside the picture, stored as set_data
            // stores a 16-bit pixel.
            const int32_t from = std::max(0, -f.mapX), to = std::min(W, out->width - f.mapX);
            // Widened before multiplying so the pixel index cannot overflow 32 bits; each pixel
            // then takes two bytes.
            const int64_t rowStart = int64_t{qy} * out->width + f.mapX;
            for (int32_t i = from; i < to; ++i)
                pcx_pixels::store16(out->data() + (rowStart + i) * 2, row[static_cast<size_t>(i)]);
            continue;
        }
        for (int32_t i = 0; i < W; ++i) {
            uint32_t value = 0;
            if (source->bits == 16)
                value = row[static_cast<size_t>(i)];
            else if (source->bits == 32)
                value = source->sample_bilinear_32(xs[static_cast<size_t>(i)], sy);
            const int32_t qx = f.mapX + i;
            if (qx >= 0 && qy >= 0 && qx < out->width && qy < out->height)
                out->set_data(qx, qy, value);
        }
    }
}

} // namespace

void lake::mark_area_silhouettes() {
    for (size_t a = 0; a < areas.size(); ++a) {
        const LakeArea& r = areas[a];
        List& objects = areaLists[a].placedObjects;
        int32_t index = 0;
        for (objects.first(); index < objects.count; objects.next(), ++index) {
            auto* o = static_cast<objinfo*>(objects.current());
            // The passes below only add bits, so marks from an earlier run have to be cleared
            // first.
            o->viewMask = 0;
            if (is_marked_tree(o->kind)) o->viewMask |= 0x20;
        }
        auto ox = [](const objinfo* o) { return o->x; };
        auto oy = [](const objinfo* o) { return o->y; };
        mark_pass(objects, r.y0, r.y1, 0x01, oy, [](const objinfo* o) { return int64_t{o->x}; });
        // Distance from the x1 edge: with x1 at 1000, an object at x 100 measures 900 and beats
        // one at 400 with 600.
        mark_pass(objects, r.y0, r.y1, 0x02, oy,
                  [&](const objinfo* o) { return std::llabs(int64_t{o->x} - r.x1); });
        mark_pass(objects, r.x0, r.x1, 0x04, ox,
                  [&](const objinfo* o) { return std::llabs(int64_t{o->y} - r.y1); });
        mark_pass(objects, r.x0, r.x1, 0x08, ox, [](const objinfo* o) { return int64_t{o->y}; });
    }
}

void lake::build_scaled_maps() {
    auto release = [](TextureWrapper*& s) {
        if (s) SurfaceHandler::release(s);
        s = nullptr;
    };
    // Both old pictures go before either path below assigns new ones, or their pointers would be
    // overwritten while still held.
    release(scaledMapPicture);
    release(scaledDepthPicture);
    if (!building_) workChanged_ = true;
    if (building_ && kept_ && kept_->picturesKept) {
        scaledMapPicture = kept_->scaledMapPicture;
        scaledDepthPicture = kept_->scaledDepthPicture;
        // Clearing the source pointers leaves this lake as the one holder, and dropping
        // picturesKept makes a later call build afresh.
        kept_->scaledMapPicture = kept_->scaledDepthPicture = nullptr;
        mapScaleX = kept_->mapScaleX;
        mapScaleY = kept_->mapScaleY;
        kept_->picturesKept = false;
        return;
    }
    const VisualMapInfo& f = visualMap;
    const int32_t W = static_cast<int32_t>(kMapScale * f.mapWidth);
    const int32_t H = static_cast<int32_t>(kMapScale * f.mapHeight);
    pcx* map = mapPicture ? mapPicture->picture : nullptr;
    pcx* depth = depthPicture ? depthPicture->picture : nullptr;
    // Maps the first and last frame columns onto each other, so 200 to 340 gives 339 / 199, about
    // 1.7035. The width test avoids dividing by zero.
    const double scale = f.mapWidth > 1 ? static_cast<double>(W - 1) / (f.mapWidth - 1) : 1.0;
    pcx* bigMap = map ? enlarge(map, f, W, H, "map_scaled.pcx") : nullptr;
    pcx* bigDepth = depth ? enlarge(depth, f, W, H, "depthmap_scaled.pcx") : nullptr;
    if (bigMap || bigDepth) mapScaleX = mapScaleY = scale;
    if (bigMap && bigDepth) {
        copy_corners_and_sample(map, bigMap, f, W, H);
        copy_corners_and_sample(depth, bigDepth, f, W, H);
    }
    scaledMapPicture = SurfaceHandler::adopt("map_scaled.pcx", bigMap);
    scaledDepthPicture = SurfaceHandler::adopt("depthmap_scaled.pcx", bigDepth);
}

void object_list_sort_by_depth(List* list, int32_t first, int32_t last) {
    first = std::max(first, 0);
    // An empty list gives last = -1, so neither the sort nor the loop runs.
    last = std::min(last, list->count - 1);
    quick_sort_desc(list, first, last, [](const objinfo* o) { return int64_t{o->cameraDistance}; });
    for (int32_t i = first; i <= last; ++i) {
        auto* o = static_cast<objinfo*>(list->itemAt(i));
        o->pointDepth[0] = o->cameraDistance;
    }
}

// Brings objects of one kind next to each other, highest kind first and then by falling heading.
// Kind 3 with heading 90 has the key 300090; kind dominates as long as headings stay well below
// 100000.
void object_list_sort_by_model(List* list, int32_t first, int32_t last) {
    first = std::max(first, 0);
    last = std::min(last, list->count - 1);
    // Placed objects carry no animated model, so that term of the key is 0.
    quick_sort_desc(list, first, last,
                    [](const objinfo* o) { return int64_t{o->kind} * 100000 + o->heading; });
}

// The lower clamp means t = 0 yields about 0.1125 instead of the table's 0.1.
float wind_profile_a(float t) {
    return profile_value(kProfileA, std::clamp(t, 0.001f, 0.999f));
}

// Here t may reach 1.0, which falls through to the last entry, 0.2.
float wind_profile_b(float t) {
    return profile_value(kProfileB, std::clamp(t, 0.001f, 1.0f));
}
