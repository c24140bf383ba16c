// Fuzzes the part-tree script reader and the network move record, then plays
// and poses what was read. Input starting with "REC" is a move record:
// byte 3 the move number (signed), byte 4 animation steps, the rest the
// record, applied to a fixed four-part model. Any other input is a script
// whose structure may name the models "a.obj" to "d.obj" of a folder made
// at start. Traps on broken promises: results other than 0 and -1, counts
// beyond their tables, a current move outside the table.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/file_utils.h"
#include "core/settings.h"
#include "render/display_device.h"
#include "render/hier_obj.h"
#include "render/hier_script_writer.h"
#include "render/obj_3d.h"
#include "render/obj_file_writer.h"

#include "fuzz_data_home.h"
#include "fuzz_scratch_file.h"

namespace {

std::string g_folder;
std::string g_fixedScript;

ObjFileContent spread(int32_t n, int32_t base) {
    ObjFileContent c;
    for (int32_t i = 0; i < n; ++i)
        c.vertices.push_back({base + 7 * i, -(2 + 3 * i), 5 - 2 * i});
    for (int32_t i = 1; i + 1 < n; ++i)
        c.faces.push_back(obj_face_make(0, i, i + 1, -1));
    return c;
}

void setup_once() {
    static bool done = [] {
        fuzz_data_home();
        g_settings = new Settings();
        g_displayBackend = platform::D3DBackend::Recording;
        g_displayRetrySleepMs = 0;
        reinit_directx();
        g_folder = fuzz_scratch_folder("hier");
        obj_file_write(g_folder + "/a.obj", spread(40, 0));
        obj_file_write(g_folder + "/b.obj", spread(20, 100));
        obj_file_write(g_folder + "/c.obj", spread(6, -50));
        obj_file_write(g_folder + "/d.obj", spread(3, 10));
        // Relative names resolve inside this folder and nowhere else.
        set_installation_folder(g_folder.c_str());
        HierScript s;
        const char* names[4] = {"a.obj", "b.obj", "c.obj", "b.obj"};
        const int depth[4] = {0, 1, 2, 1};
        for (int i = 0; i < 4; ++i) {
            HierScriptPart p;
            p.depth = depth[i];
            p.model = names[i];
            p.jointVertex = 5 + i;
            p.number = i;
            s.parts.push_back(p);
        }
        g_fixedScript = g_folder + "/fixed.3ds";
        hier_script_write(g_fixedScript, s);
        return true;
    }();
    (void)done;
}

// Paths the script could name that are no regular files of the folder
// (devices, process files, ways out of the folder) would block or wander.
bool names_only_plain_files(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text) {
        if (c == '\\') c = '/';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    for (const char* bad : {"/dev", "/proc", "/sys", "/run", "..", "fd/"})
        if (text.find(bad) != std::string::npos) return false;
    return true;
}

void check(const Hier_obj& h) {
    if (h.partCount < 0 || h.partCount > HIER_MAX_PARTS) __builtin_trap();
    if (h.currentMove < -1 || h.currentMove >= HIER_MAX_MOVES) __builtin_trap();
    if (!h.moves) return;
    const Hier_moves& t = *h.moves;
    if (t.moveCount < 0 || t.moveCount > HIER_MAX_MOVES) __builtin_trap();
    for (int32_t m = 0; m < HIER_MAX_MOVES; ++m)
        for (int32_t s = 0; s < HIER_KEY_SLOTS; ++s)
            if (t.keyCount[m][s] > HIER_MAX_KEYS) __builtin_trap();
    for (int32_t p : t.forcedParts)
        if (p < 0 || p >= HIER_MAX_PARTS) __builtin_trap();
}

void play(Hier_obj& h, uint32_t seed, int steps) {
    for (int i = 0; i < steps; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int32_t ms = static_cast<int32_t>((seed >> 8) % 3000) - 100;
        const int r = h.animate(ms);
        if (r != 0 && r != -1) __builtin_trap();
        check(h);
        if ((seed & 7) == 0 && h.moves) h.set_move(static_cast<int32_t>(seed >> 20) % 72 - 1);
        if ((seed & 15) == 3) h.set_detail_level(static_cast<int>(seed >> 4) & 1);
        if ((seed & 15) == 5) h.set_render_ready((seed >> 6) & 1);
        h.draw(10, 20, 30, 1, 2, 3, nullptr);
        double out[3];
        const int p = h.get_point_position(static_cast<int32_t>(seed >> 9) % 44 - 2,
                                           static_cast<int32_t>(seed >> 15) % 44 - 2, out,
                                           static_cast<int>(seed >> 13) % 3);
        if (p != 0 && p != -1) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setup_once();
    if (size >= 5 && std::memcmp(data, "REC", 3) == 0) {
        Hier_obj h(g_fixedScript.c_str());
        const int32_t move = static_cast<int8_t>(data[3]);
        const bool taken =
            h.moves->set_move_from_message(move, data + 5, static_cast<int64_t>(size) - 5);
        if (taken && (move < 0 || move >= HIER_MAX_MOVES)) __builtin_trap();
        check(h);
        if (taken) h.set_move(move);
        play(h, data[4], data[4] % 16);
        return 0;
    }
    if (!names_only_plain_files(data, size) || !write_scratch(data, size)) return 0;
    Hier_moves t;
    const int r = t.read_script(scratch_path().c_str(), size ? data[0] % 41 : 0);
    if (r != 0 && r != -1) __builtin_trap();
    if (r == -1 && t.moveCount != 0) __builtin_trap();
    Hier_obj h(scratch_path().c_str());
    check(h);
    play(h, static_cast<uint32_t>(size), 6);
    return 0;
}
