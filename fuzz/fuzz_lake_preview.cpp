// Fuzzes the lake preview decoder with a lake file's picture entry: the
// first byte picks the read status (ok or checksum mismatch, both taken),
// the rest is the entry. Traps when a decoded picture has a side outside
// 1..4096 or fewer pixel bytes than its sides need.
#include <cstdint>
#include <memory>
#include <vector>

#include "menus/frontend/lake_select.h"
#include "render/pcx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    const int status = (data[0] & 1) ? 5 : 0;
    const std::vector<uint8_t> entry(data + 1, data + size);
    std::unique_ptr<pcx> picture(menu_decode_lake_preview(entry, status));
    if (!picture) return 0;
    if (picture->width < 1 || picture->width > PCX_MAX_SIDE || picture->height < 1 ||
        picture->height > PCX_MAX_SIDE)
        __builtin_trap();
    if (picture->pixels.size() < static_cast<size_t>(picture->width) * picture->height * 2)
        __builtin_trap();
    return 0;
}
