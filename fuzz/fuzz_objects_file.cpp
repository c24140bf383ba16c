// Fuzzes the objects file: the input is data/objects.dat of a private
// installation whose models come from the generated one, read with and
// without the snow section. Traps when a slot beyond the table is filled or
// a loaded slot model has no faces.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/file_utils.h"
#include "core/folders.h"
#include "core/program_state.h"
#include "lake/lake.h"
#include "platform/window.h"
#include "render/obj_3d.h"

#include "fuzz_data_home.h"

namespace {

std::string g_objectsFile;
lake* g_target = nullptr;

bool set_up() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::string root = fuzz_scratch_folder("objects");
    const std::string game = installation_folder() + "/game";
    std::error_code ec;
    std::filesystem::create_directories(root + "/data", ec);
    std::filesystem::create_directory_symlink(game + "/gfx", root + "/gfx", ec);
    std::filesystem::create_directory_symlink(game + "/data/nyky", root + "/data/nyky", ec);
    g_objectsFile = root + "/data/objects.dat";
    set_installation_folder(root.c_str());
    platform::message_box_set_answer(platform::IDOK);
    g_target = new lake("", nullptr, nullptr, nullptr, 0);
    // The lake gives its pictures back to the surface handler as it goes;
    // left to the end of the process they would be lost with its list.
    std::atexit([] {
        delete g_target;
        g_target = nullptr;
    });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = set_up();
    if (!ready) return 0;
    {
        std::ofstream out(g_objectsFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (bool snow : {false, true}) {
        g_target->load_object_models(snow);
        for (const LakeModelSlot& slot : g_target->models)
            if (slot.model && slot.model->faceCount == 0) std::abort();
    }
    platform::message_box_take_shown();
    g_quitNow = 0;
    return 0;
}
