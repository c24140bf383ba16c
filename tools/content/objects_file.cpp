// data/objects.dat: the lake's object model table, one entry line per slot.
//
// Layout (text, CRLF line ends):
//   header        any lines up to and including the first line that begins with "-"
//   normal        entry lines "id scale lit shadow file", line n filling slot n
//   "SNOW"        a line beginning with "SNOW" ends the normal entries (it does
//                 not parse as an entry) and starts the snow section
//   separator     any lines up to and including the next line beginning with "-"
//   snow section  the same slots for games with snow (snowy trees and roofs)
// Entry line: "%d %f %d %d %s": id (here the slot number), scale, lit (0 = no
// sun lighting; placed objects of it glow at night), casts a ground shadow
// (0 = no), the model file relative to the installation folder, no blanks.
//
// Slots the lake code gives a meaning: trees 0, 1, 13 (pine), 2, 3, 12
// (spruce), 4, 5 (birch), 8, 9 (oak); the ice marks 20, 21, 30..33, 37, 40,
// 42..46 (the lake loads its own models over these lines); 41 has no model;
// power poles 57..62; the camp objects cleared from start places 65, 69, 70,
// 75..79, 115, 116, 118; 79 is the campfire that smokes. Slots without a
// model name "tyhja.obj", an object file without faces, which leaves the
// slot empty.
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

#include "core/data_file.h"
#include "generator.h"

namespace {

namespace fs = std::filesystem;

struct ObjectEntry {
    int slot;
    const char* model; // under gfx\obj/, without ".obj"
    float scale;
    int lit;
    int shadow;
    bool snowy; // the snow section takes the model's "_sn" variant
};

// Slots not listed here name the empty model.
const ObjectEntry kEntries[] = {
    {0, "lake/manty1", 1.0f, 1, 1, true},
    {1, "lake/manty1", 0.75f, 1, 1, true},
    {2, "lake/kuusi1", 1.0f, 1, 1, true},
    {3, "lake/kuusi1", 0.7f, 1, 1, true},
    {4, "lake/koivu1", 1.0f, 1, 1, true},
    {5, "lake/koivu1", 0.7f, 1, 1, true},
    {6, "lake/kataja", 1.0f, 1, 1, true},
    {7, "lake/pensas", 1.0f, 1, 1, true},
    {8, "lake/tammi1", 1.0f, 1, 1, true},
    {9, "lake/tammi1", 0.7f, 1, 1, true},
    {10, "lake/kivi1", 1.0f, 1, 1, false},
    {11, "lake/kivi2", 1.0f, 1, 1, false},
    {12, "lake/kuusi1", 0.45f, 1, 1, true},
    {13, "lake/manty1", 0.5f, 1, 1, true},
    {14, "lake/kanto", 1.0f, 1, 1, false},
    {15, "lake/kaislikko", 1.0f, 1, 0, false},
    {16, "lake/kelo", 1.0f, 1, 1, false},
    {17, "lake/kivi3", 1.0f, 1, 1, false},
    {18, "lake/viitta", 1.0f, 1, 1, false},
    {19, "lake/koivu1", 0.4f, 1, 1, true},
    {20, "ice/footpr1", 1.0f, 1, 0, false},
    {21, "ice/footpr2", 1.0f, 1, 0, false},
    {22, "lake/mokki", 1.0f, 1, 1, true},
    {23, "lake/sauna", 1.0f, 1, 1, true},
    {24, "lake/aitta", 1.0f, 1, 1, true},
    {25, "lake/venevaja", 1.0f, 1, 1, true},
    {26, "lake/laituri", 1.0f, 1, 1, false},
    {27, "lake/vene", 1.0f, 1, 1, false},
    {28, "lake/koppi", 1.0f, 1, 1, true},
    {29, "lake/huussi", 1.0f, 1, 1, true},
    {30, "ice/hole_c1", 1.0f, 1, 0, false},
    {31, "ice/hole_ic1", 1.0f, 1, 0, false},
    {32, "ice/hole_c2", 1.3f, 1, 0, false},
    {33, "ice/hole_ic2", 1.3f, 1, 0, false},
    {34, "lake/aita", 1.0f, 1, 1, false},
    {35, "lake/penkki", 1.0f, 1, 1, false},
    {36, "lake/laavu", 1.0f, 1, 1, true},
    {37, "ice/blood", 1.0f, 1, 0, false},
    {38, "lake/lippu", 1.0f, 1, 1, false},
    {39, "lake/taulu", 1.0f, 1, 1, false},
    {40, "ice/bluemark", 1.0f, 1, 0, false},
    {42, "ice/arrow_g", 3.0f, 0, 0, false},
    {43, "ice/arrow_r", 3.0f, 0, 0, false},
    {44, "misc/este", 1.5f, 1, 0, false},
    {45, "ice/hole_b1", 1.3f, 1, 0, false},
    {46, "ice/hole_b2", 1.3f, 1, 0, false},
    {47, "lake/merkki", 1.0f, 1, 1, false},
    {48, "lake/talo", 1.0f, 1, 1, true},
    {49, "lake/lato", 1.0f, 1, 1, true},
    {50, "lake/torni", 1.0f, 1, 1, false},
    {51, "lake/halkopino", 1.0f, 1, 1, false},
    {52, "lake/kaivo", 1.0f, 1, 1, false},
    {53, "lake/tynnyri", 1.0f, 1, 1, false},
    {54, "lake/lumiukko", 1.0f, 1, 1, false},
    {55, "lake/kota", 1.0f, 1, 1, false},
    {56, "lake/viitta", 1.5f, 1, 1, false},
    {57, "lake/pylvas1", 1.0f, 1, 1, false},
    {58, "lake/pylvas2", 1.0f, 1, 1, false},
    {59, "lake/pylvas3", 1.0f, 1, 1, false},
    {60, "lake/pylvas3", 1.2f, 1, 1, false},
    {61, "lake/pylvas1", 1.1f, 1, 1, false},
    {62, "lake/pylvas2", 0.8f, 1, 1, false},
    {63, "lake/lyhty", 1.0f, 0, 1, false},
    {64, "lake/mokki_valo", 1.0f, 0, 1, true},
    {65, "lake/teltta", 1.0f, 1, 1, false},
    {66, "lake/kivi2", 0.6f, 1, 1, false},
    {67, "lake/halkopino", 0.6f, 1, 1, false},
    {68, "lake/vene", 0.8f, 1, 1, false},
    {69, "lake/moottorikelkka", 1.0f, 1, 1, false},
    {70, "lake/ahkio", 1.0f, 1, 1, false},
    {71, "lake/tynnyri", 0.8f, 1, 1, false},
    {72, "lake/penkki", 0.8f, 1, 1, false},
    {73, "lake/koppi", 1.2f, 1, 1, true},
    {74, "lake/lippu", 0.6f, 1, 1, false},
    {75, "lake/tuulensuoja", 1.0f, 1, 1, false},
    {76, "lake/pilkkilaatikko", 1.0f, 1, 1, false},
    {77, "cars/car5", 1.0f, 1, 1, false},
    {78, "lake/koppi", 0.8f, 1, 1, true},
    {79, "lake/nuotio", 1.0f, 0, 0, false},
    {115, "lake/teltta2", 1.0f, 1, 1, false},
    {116, "lake/potkukelkka", 1.0f, 1, 1, false},
    {118, "lake/ampari", 1.0f, 1, 1, false},
};

constexpr int kSlotCount = 119; // slots 0..118

const char* kHeader[] = {
    "Pro Vetrki 2 lake objects",
    "Each entry line fills the next model slot, from 0:",
    "id scale lit(0 = glows at night) shadow model",
};

std::string entry_line(int slot, bool snow) {
    const ObjectEntry* entry = nullptr;
    for (const ObjectEntry& e : kEntries)
        if (e.slot == slot) entry = &e;
    char line[200];
    if (!entry) {
        std::snprintf(line, sizeof line, "%d 1.0 1 0 gfx\\obj/lake/tyhja.obj", slot);
        return line;
    }
    const std::string model =
        std::string("gfx\\obj/") + entry->model + (snow && entry->snowy ? "_sn" : "") + ".obj";
    std::snprintf(line, sizeof line, "%d %.2f %d %d %s", slot, entry->scale, entry->lit,
                  entry->shadow, model.c_str());
    return line;
}

int write_objects_file(const fs::path& root) {
    std::string text;
    auto line = [&](const std::string& s) { text += s + "\r\n"; };
    for (const char* h : kHeader)
        line(h);
    line("--------------------------------------------------------------");
    for (int slot = 0; slot < kSlotCount; ++slot)
        line(entry_line(slot, false));
    line("SNOW");
    line("Entries for games with snow: snowy trees and roofs");
    line("--------------------------------------------------------------");
    for (int slot = 0; slot < kSlotCount; ++slot)
        line(entry_line(slot, true));

    const fs::path path = root / "data" / "objects.dat";
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const int64_t size = static_cast<int64_t>(text.size());
    return write_whole_file(text.data(), size, path.c_str()) == 0 ? 0 : 1;
}

} // namespace

REGISTER_CONTENT_GENERATOR("objects_file", write_objects_file);
