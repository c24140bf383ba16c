// Fuzzes the lake info texts: the input is the STRINGINFO block of a lake
// file (name, second name and description, each ended by a zero, or not),
// read by lake_info_read_texts in Finnish, English and Russian, and the
// description as the lake info screen shows it, wrapped to 1000 pixels.
// Traps when the description is not ended inside its buffer, when the
// wrapped copy changed a byte or grew past a break per byte, or when one input takes more than two
// seconds.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/data_file.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "menus/info/lake_info_screens.h"
#include "render/font.h"
#include "render/sprite.h"

#include "fuzz_data_home.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

font* test_font() {
    static sprite glyphs;
    static font f;
    static bool ready = false;
    if (!ready) {
        glyphs.allocate_frames(8, 16, FONT_FULL_GLYPHS);
        f.set_up(&glyphs, FONT_KIND_CYRILLIC);
        ready = true;
    }
    return &f;
}

// A lake file holding the block under both language names.
bool write_lake(const std::string& path, const uint8_t* data, size_t size) {
    DataFileWriterState state;
    if (datafile_write_header(&state, path.c_str()) != 0) return false;
    for (const char* name : {lake_block::STRINGS_FI, lake_block::STRINGS_EN})
        if (datafile_append_entry(&state, path.c_str(), name, data, static_cast<int32_t>(size)) !=
            0)
            return false;
    return datafile_append_checksum(state.checksum, path.c_str()) == 0;
}

// The wrapped copy holds the original's bytes in order with line breaks
// put between them (the wrap may only drop the end of a last line too wide).
bool same_but_breaks(const char* original, const char* shown) {
    std::string a, b;
    for (const char* p = original; *p; ++p)
        if (*p != '\n') a.push_back(*p);
    for (const char* p = shown; *p; ++p)
        if (*p != '\n') b.push_back(*p);
    return a.compare(0, b.size(), b) == 0 && std::strlen(shown) <= 2 * std::strlen(original) + 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    static const std::string path = fuzz_scratch_folder("lake_info") + "/fuzz.ves";
    if (!write_lake(path, data, size)) return 0;
    g_selectedLakePath = path;
    const auto start = std::chrono::steady_clock::now();
    for (int language : {LANG_FINNISH, LANG_ENGLISH, LANG_RUSSIAN}) {
        std::memset(g_lakeDescription, 'x', sizeof g_lakeDescription);
        if (!lake_info_read_texts(language)) continue;
        check(std::memchr(g_lakeDescription, 0, sizeof g_lakeDescription) != nullptr);
        char* shown = lake_info_shown_text(g_lakeDescription, language, test_font());
        check(shown != nullptr);
        if (language == LANG_RUSSIAN)
            check(same_but_breaks(g_lakeDescription, shown));
        else
            check(std::strcmp(shown, g_lakeDescription) == 0);
        std::free(shown);
    }
    check(std::chrono::steady_clock::now() - start < std::chrono::seconds(2));
    return 0;
}
