// Fuzzes the acceptance check of a ground shadow's cache file: the first
// byte picks the size exponent of the shadow asked for (1 .. 256 texels a
// side), the rest is the cache file. Besides crashes it traps on broken
// promises: an accepted file that does not give a picture of exactly the
// size asked for.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "core/settings.h"
#include "platform/window.h"
#include "render/obj_3d_shadow.h"
#include "render/pcx.h"

#include "fuzz_data_home.h"
#include "fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz_data_home();
        platform::message_box_set_answer(platform::IDOK);
        return true;
    }();
    (void)ready;
    if (size < 1 || size > (1 << 18) || !write_scratch(data + 1, size - 1)) return 0;
    const int32_t s = 1 << (data[0] % (GROUND_SHADOW_MAX_EXPONENT + 1));
    std::unique_ptr<pcx> image = ground_shadow_read_cache(scratch_path(), s);
    if (image && (image->width != s || image->height != s)) __builtin_trap();
    platform::message_box_take_shown();
    return 0;
}
