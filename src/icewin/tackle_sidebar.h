#pragma once
// What the hole view shows of the fisher's tackle: the icon files of the
// drill, lure, bait and rod items, the lure model file and its moves by the
// bait on it, the rod's rest and base placement by rod type, the bait stock
// printed under the bait icon, the live bait kept on a lure while it is off
// the rod, and the lines announcing a landed fish.

#include <cstdint>
#include <string>

class LiveBait;
class Lure;
class TackleBox;
class Hier_obj;

// The three files (normal, disabled, active) of an icon item.
struct IconFiles {
    std::string normal, disabled, active;
};
IconFiles lure_icon_files(int32_t group, int32_t index); // (-1, -1): no lure
IconFiles bait_icon_files(int32_t baitNumber);           // 10 or -1: no bait
IconFiles rod_icon_files(int32_t rodNumber);
IconFiles drill_icon_files(int32_t drillSize);

// "gfx\3ds/lures/pysty%d.3ds" and the other groups.
std::string lure_model_file(int32_t group, int32_t index);

// The move name suffix of a bait on the lure; "NOTOUK" without a bait or
// with a dead one; empty for an unknown variant of larvae and paste bait.
const char* lure_bait_suffix(int32_t baitKind, int32_t variant, int32_t life);
// "LIIKUTA_" (kind 0, moving) or "STOP_" (still) and the suffix.
std::string lure_move_name(int32_t kind, int32_t baitKind, int32_t variant, int32_t life);

// The rod's placement sets by rod type.
struct RodPlacement {
    int32_t x = 0, height = 0, z = 0;
    int32_t turn = 0, tilt = 0, roll = 0;
    // Where the lure model is drawn: x, height value, z and three angles.
    int32_t lure[6] = {};
};
// Writes the rest and base sets of a rod type 0..7; false (nothing written)
// for other types.
bool rod_layout(int32_t rodType, int32_t holeSize, RodPlacement* rest, RodPlacement* base);

// The live bait and the lure it sits on.
void save_live_bait(Lure* lure, LiveBait* bait);
void restore_live_bait(Lure* lure, LiveBait* bait);
void spend_live_bait(Lure* lure);
// A new bait of that kind and variant goes on the hook: the live bait is
// made fresh (a bait fish runs its life 5, 3, 1, 5 over re-baitings) and one
// unit of the box's active bait is used; true when the stock ran out now.
bool use_bait(TackleBox* box, LiveBait* bait, int32_t kind, int32_t variant);

// Where the stock under the bait icon is printed: x, y of the icon menu,
// the bait icon's place and size, the text's size; baitNumber 5 and above
// sit two pixels higher, a pressed icon one pixel right and down.
void bait_amount_position(int32_t menuX, int32_t menuY, int32_t itemX, int32_t itemY,
                          int32_t itemWidth, int32_t itemHeight, int32_t textWidth,
                          int32_t fontHeight, int32_t baitNumber, bool pressed, int32_t* x,
                          int32_t* y);

// The lines of a landed fish: "%s %dg"; with a rank (not -1) two more.
// Returns the number of lines (1 or 3).
int32_t catch_announcement(const char* speciesName, int32_t grams, int32_t rank,
                           const char* rankText, const char* recordsText, std::string lines[3]);

// The lure model's hook point (last point of its last part) and line point
// (first point of its first part) exist.
bool lure_model_has_hook_point(const Hier_obj& model);
bool lure_model_has_line_point(const Hier_obj& model);
// Loads every standard lure model and checks its hook and line points; on
// the first model without one logs "ICE_WIN: VETRKI has no koukku!" with
// the file and returns -1, else 0.
int lure_models_check();
