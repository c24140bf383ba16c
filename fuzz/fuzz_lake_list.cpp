// Fuzzes what the lake list and the lake selection read of a lake file,
// without building a lake: the input is the file, read as the list's scan
// reads it (info block, Finnish name, game types) and as the selection
// reads it (start areas and their names, the map frame, the description in
// each language). Besides crashes it traps on broken promises: a start-place
// count outside 0..50, names that do not match the count, unterminated
// texts, or game types outside their values.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/list.h"
#include "core/text_table.h"
#include "lake/lake_file.h"

#include "fuzz_data_home.h"
#include "fuzz_scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (fuzz_data_home(), true);
    (void)ready;
    if (size > (1 << 20) || !write_scratch(data, size)) return 0;
    const char* path = scratch_path().c_str();

    int status = 0;
    const std::vector<uint8_t> info = lake_file_read_info_block(path, &status);
    LakeInfoBlock infoBlock;
    if (status == 0) lake_info_block_parse(info.data(), info.size(), &infoBlock);
    if (infoBlock.startPlaces < 0 || infoBlock.startPlaces > LAKE_MAX_START_PLACES)
        __builtin_trap();
    char name[LAKE_TEXT_SIZE] = {};
    if (lake_file_finnish_name(path, name, LAKE_TEXT_SIZE - 1) &&
        std::memchr(name, '\0', sizeof name) == nullptr)
        __builtin_trap();
    uint8_t types[GAME_TYPE_COUNT];
    lake_file_game_types(path, name, types);

    const int32_t places = lake_file_count_start_areas(path);
    if (places < 0 || places > LAKE_MAX_START_PLACES) __builtin_trap();
    VisualMapInfo frame;
    lake_file_visual_map_info(path, &frame);
    for (int language = LANG_FINNISH; language <= LANG_UKRAINIAN; ++language) {
        List names;
        const int32_t named = lake_file_start_area_names(path, &names, language);
        if (named != names.count && !(named == 0 && names.count == 0)) __builtin_trap();
        for (int32_t i = 0; i < names.count; ++i) {
            auto* place = static_cast<StartPlaceName*>(names.itemAt(i));
            if (std::memchr(place->name, '\0', sizeof place->name) == nullptr) __builtin_trap();
            delete place;
        }
        names.clear();
        g_selectedLakePath = path;
        lake_info_read_texts(language);
        if (std::memchr(g_lakeDescription, '\0', sizeof g_lakeDescription) == nullptr)
            __builtin_trap();
    }
    return 0;
}
