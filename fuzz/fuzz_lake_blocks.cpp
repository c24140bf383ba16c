// Fuzzes the lake file's block readers straight on a block's bytes, without
// a file or a lake: the first byte picks the reader (info block, texts,
// counted records, start areas, one text, a version number, the picture
// entry), the rest is the block. Besides crashes it traps on broken
// promises: a text or a start-place count outside its bounds, records that
// reach past the block, or a decoded picture with sides outside 1..4096.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "lake/lake_file.h"
#include "lake/start_area.h"
#include "render/pcx.h"

namespace {

void check_text(const char* text, size_t size) {
    if (std::memchr(text, '\0', size) == nullptr) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > (1 << 20)) return 0;
    const uint8_t pick = data[0];
    const uint8_t* block = data + 1;
    const size_t length = size - 1;
    switch (pick % 7) {
    case 0: {
        LakeInfoBlock info;
        lake_info_block_parse(block, length, &info);
        if (info.startPlaces < 0 || info.startPlaces > LAKE_MAX_START_PLACES) __builtin_trap();
        check_text(info.version, sizeof info.version);
        check_text(info.identity, sizeof info.identity);
        lake_version_number(info.version);
        break;
    }
    case 1: {
        auto strings = std::make_unique<LakeStrings>();
        lake_strings_defaults(strings.get(), pick & 8 ? 1 : 0);
        lake_strings_parse(block, length, (pick >> 3) % (LAKE_MAX_START_PLACES + 2), strings.get());
        check_text(strings->name, sizeof strings->name);
        check_text(strings->description, sizeof strings->description);
        for (const auto& place : strings->startPlace)
            check_text(place, sizeof place);
        break;
    }
    case 2: {
        size_t held = 0;
        for (const std::vector<uint8_t>& record : lake_block_records(block, length))
            held += record.size();
        if (held > length) __builtin_trap();
        break;
    }
    case 3: {
        StartAreaList areas;
        if (start_areas_parse(block, length, &areas)) {
            start_areas_pair(areas);
            const int32_t places = start_place_count(areas);
            if (places < 0) __builtin_trap();
            for (int32_t p = 0; p < places; ++p)
                start_place_clearing(areas, p);
        }
        break;
    }
    case 4: {
        size_t pos = pick >> 3;
        char text[LAKE_TEXT_SIZE];
        lake_block_text(block, length, &pos, text, sizeof text);
        check_text(text, sizeof text);
        break;
    }
    case 5: {
        std::vector<char> text(block, block + length);
        text.push_back('\0');
        lake_version_number(text.data());
        break;
    }
    default: {
        std::unique_ptr<pcx> picture(lake_picture_decode(block, length, "fuzz_picture"));
        if (picture && (picture->width < 1 || picture->width > PCX_MAX_SIDE ||
                        picture->height < 1 || picture->height > PCX_MAX_SIDE))
            __builtin_trap();
        break;
    }
    }
    return 0;
}
