/*
 * Works out what the tackle sidebar and the rod at the hole need from plain tackle numbers: icon,
 * model and move names, rod placements, text positions and the lines announcing a catch. The
 * functions share constant tables and keep no state of their own; lasting values live in the lure,
 * live bait and tackle box handed in. A live bait's life and state travel through save_live_bait
 * into the lure and come back through restore_live_bait, while use_bait puts on a fresh one and
 * takes it from the stock.
 */
#include "icewin/tackle_sidebar.h"

#include <cstdio>

#include "core/debug_log.h"
#include "render/hier_obj.h"
#include "render/obj_3d.h"
#include "tackle/live_bait.h"
#include "tackle/tackle_box.h"

namespace {

std::string format(const char* pattern, int a, int b = 0) {
    char text[128];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

IconFiles bar24(const char* stem, int32_t n, bool numbered) {
    char base[64];
    if (numbered)
        std::snprintf(base, sizeof base, "%s_%d", stem, n);
    else
        std::snprintf(base, sizeof base, "%s_E", stem);
    // ICON4_3 -> ICON4_3.spr, ICON4D_3.spr, ICON4A_3.spr.
    const std::string head = stem, tail = std::string(base).substr(head.size());
    return {"gfx\\spr/BAR24/" + head + tail + ".spr",
            "gfx\\spr/BAR24/" + head + "D" + tail + ".spr",
            "gfx\\spr/BAR24/" + head + "A" + tail + ".spr"};
}

struct SuffixRow {
    int32_t kind, variant; // variant -1: any
    const char* suffix;
};
constexpr SuffixRow kSuffixes[] = {
    {0, 0, "REDTOUK"},   {0, 1, "YELLOWTOUK"}, {0, 2, "GREENTOUK"},  {0, 3, "BLUETOUK"},
    {1, -1, "SURVARI"},  {2, -1, "KATKA"},     {3, 0, "STRIPEBAIT"}, {3, 1, "REDBAIT"},
    {3, 2, "GREENBAIT"}, {4, -1, "KALA"},
};

// Rest set values by rod type: x, height, tilt.
struct RestRow {
    int32_t x, height, tilt;
};
constexpr RestRow kRest[8] = {{620, -1380, 1000}, {650, -1380, 1000}, {670, -1340, 500},
                              {650, -1400, 300},  {650, -1380, 1000}, {670, -1340, 500},
                              {650, -1400, 300},  {620, -1380, 1000}};

} // namespace

IconFiles lure_icon_files(int32_t group, int32_t index) {
    if (group < 0 || index < 0)
        return {"gfx\\spr/lures/sidebar/m00a.spr", "gfx\\spr/lures/sidebar/m00d.spr",
                "gfx\\spr/lures/sidebar/m00p.spr"};
    return {format("gfx\\spr/lures/sidebar/m%d%da.spr", group + 1, index + 1),
            format("gfx\\spr/lures/sidebar/m%d%dd.spr", group + 1, index + 1),
            format("gfx\\spr/lures/sidebar/m%d%dp.spr", group + 1, index + 1)};
}

IconFiles bait_icon_files(int32_t n) {
    return bar24("ICON4", n, n >= 0 && n != BAIT_NONE);
}

IconFiles rod_icon_files(int32_t n) {
    return bar24("ICON5", n == 10 ? 0 : n, true);
}

IconFiles drill_icon_files(int32_t size) {
    if (size == 1)
        return {"gfx\\spr/BAR24/ICON1_1.spr", "gfx\\spr/BAR24/ICON1_1D.spr",
                "gfx\\spr/BAR24/ICON1_1A.spr"};
    return {"gfx\\spr/BAR24/ICON1.spr", "gfx\\spr/BAR24/ICON1D.spr", "gfx\\spr/BAR24/ICON1A.spr"};
}

std::string lure_model_file(int32_t group, int32_t index) {
    static const char* const kPatterns[3] = {
        "gfx\\3ds/lures/pysty%d.3ds", "gfx\\3ds/lures/tasari%d.3ds", "gfx\\3ds/lures/specia%d.3ds"};
    if (group < 0 || group > 2) return "gfx\\3ds/lures/test.3ds";
    return format(kPatterns[group], index + 1);
}

// No bait, a kind above 4 or a life of 0 gives NOTOUK. A known kind with an unlisted variant, such
// as kind 0 with variant 7, gives the empty string.
const char* lure_bait_suffix(int32_t kind, int32_t variant, int32_t life) {
    if (kind < 0 || life <= 0) return "NOTOUK";
    if (kind > 4) return "NOTOUK";
    for (const SuffixRow& r : kSuffixes)
        if (r.kind == kind && (r.variant == -1 || r.variant == variant)) return r.suffix;
    return "";
}

// Bait kind 3, variant 1 with life left makes LIIKUTA_REDBAIT for kind 0 and STOP_REDBAIT for
// others; with life 0 the ending is NOTOUK.
std::string lure_move_name(int32_t kind, int32_t baitKind, int32_t variant, int32_t life) {
    return std::string(kind == 0 ? "LIIKUTA_" : "STOP_") +
           lure_bait_suffix(baitKind, variant, life);
}

bool rod_layout(int32_t rodType, int32_t holeSize, RodPlacement* rest, RodPlacement* base) {
    if (rodType < 0 || rodType > 7) return false;
    *rest = RodPlacement();
    rest->x = kRest[rodType].x;
    rest->height = kRest[rodType].height;
    rest->tilt = kRest[rodType].tilt;
    rest->z = -1550;
    rest->turn = 14300;
    *base = RodPlacement();
    base->z = -1400;
    base->height = -2320;
    base->turn = 14800;
    base->tilt = 5800;
    const int32_t lure[6] = {0, holeSize == 1 ? 430 : 400, 0, 180, 0, 0};
    for (int i = 0; i < 6; ++i)
        base->lure[i] = lure[i];
    return true;
}

void save_live_bait(Lure* lure, LiveBait* bait) {
    if (!lure || !lure->bait || !bait) return;
    lure->baitLife = bait->life();
    lure->baitState = bait->state();
}

void restore_live_bait(Lure* lure, LiveBait* bait) {
    if (!lure || !lure->bait || !bait) return;
    // Reset first, so that the saved life and state are the last values set. The variant goes in
    // for kind 0 alone; other kinds reset with 0.
    bait->reset(lure->bait->kind == 0 ? lure->bait->variant : 0);
    bait->setLife(lure->baitLife);
    bait->setState(lure->baitState);
}

void spend_live_bait(Lure* lure) {
    if (!lure || !lure->bait) return;
    lure->baitLife = 0;
    lure->baitState = 0;
}

// Returns true when this use took the last of the stock, and false when some is left or there was
// none. The live bait is renewed before the stock is looked at, so that happens even when none is
// left.
bool use_bait(TackleBox* box, LiveBait* bait, int32_t kind, int32_t variant) {
    if (bait) {
        if (kind == 0) {
            bait->reset(variant);
        } else if (kind == 4) {
            auto* fish = dynamic_cast<LiveBaitKala*>(bait);
            // Read before the reset so the next life can follow from it: 5 becomes 3, 3 becomes 1,
            // and others 5. A life of 0 steps on from the remembered one, so a remembered 5 gives
            // 3.
            int32_t life = bait->life();
            if (life == 0 && fish) life = fish->rememberedLife;
            bait->reset(0);
            bait->setLife(life == 5 ? 3 : (life == 3 ? 1 : 5));
        } else {
            bait->reset(0);
        }
    }
    BaitItem* item = box ? box->activeBait() : nullptr;
    if (!item || !item->hasStock()) return false;
    item->use();
    return !item->hasStock();
}

// Centres the number on the item, 2 pixels right of the middle, halving both widths separately:
// menu 100, item 20, widths 48 and 15 give 100 + 20 + 24 - 7 + 2 = 139.
void bait_amount_position(int32_t menuX, int32_t menuY, int32_t itemX, int32_t itemY,
                          int32_t itemWidth, int32_t itemHeight, int32_t textWidth,
                          int32_t fontHeight, int32_t baitNumber, bool pressed, int32_t* x,
                          int32_t* y) {
    *x = menuX + itemX + itemWidth / 2 - textWidth / 2 + 2;
    *y = menuY + itemY + itemHeight - fontHeight - 11;
    if (baitNumber >= 5) *y -= 2;
    if (pressed) {
        *x += 1;
        *y += 1;
    }
}

int32_t catch_announcement(const char* speciesName, int32_t grams, int32_t rank,
                           const char* rankText, const char* recordsText, std::string lines[3]) {
    char text[160];
    std::snprintf(text, sizeof text, "%s %dg", speciesName ? speciesName : "", grams);
    lines[0] = text;
    if (rank == -1) return 1;
    lines[1] = rankText ? rankText : "";
    std::snprintf(text, sizeof text, "%s #%d", recordsText ? recordsText : "", rank);
    lines[2] = text;
    return 3;
}

bool lure_model_has_hook_point(const Hier_obj& model) {
    if (model.partCount <= 0) return false;
    const Hier_part* last = model.parts[model.partCount - 1];
    return last && last->model && last->model->vertexCount > 0;
}

bool lure_model_has_line_point(const Hier_obj& model) {
    for (int32_t i = 0; i < model.partCount; ++i) {
        // The first part that is not hidden decides, even when a later one has vertices.
        const Hier_part* p = model.parts[i];
        if (p && !p->hidden) return p->model && p->model->vertexCount > 0;
    }
    return false;
}

int lure_models_check() {
    for (int32_t group = 0; group < LURE_GROUP_COUNT; ++group) {
        for (int32_t index = 0; index < LURES_PER_GROUP; ++index) {
            const std::string file = lure_model_file(group, index);
            Hier_obj model(file.c_str());
            // The first model lacking a point is logged and ends the check; each model is freed at
            // the end of its round.
            if (lure_model_has_hook_point(model) && lure_model_has_line_point(model)) continue;
            debug_log_text_text("ICE_WIN: VETRKI has no koukku! ", file.c_str());
            return -1;
        }
    }
    return 0;
}
