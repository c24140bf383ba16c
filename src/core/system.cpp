/*
 * Wraps platform calls in the program's own types and character set, converting texts on their way
 * to and from the clipboard and message boxes. Converted texts are heap blocks: the functions here
 * free the ones they use up, while clipboard_get_text passes its block to the caller. The date
 * comparison and the IPv4 parser work on their arguments alone.
 */
#include "core/system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "core/debug_log.h"
#include "core/dyn_string.h"
#include "core/file_utils.h"
#include "platform/clipboard_picture.h"
#include "platform/clock.h"
#include "platform/machine_id.h"
#include "platform/shell.h"

uint32_t millisecond_clock() {
    // The start is taken once, on the first call. The cast keeps the low 32 bits, which wrap after
    // about 49.7 days; an unsigned subtraction of two readings stays right across one wrap.
    static const int64_t start = platform::clock_now_us();
    return static_cast<uint32_t>((platform::clock_now_us() - start) / 1000);
}

DateTime date_time_now() {
    platform::LocalTime t = platform::clock_local_time();
    return DateTime{t.day, t.month, t.year, t.hour, t.minute, t.second};
}

std::string time_stamp_text() {
    return time_stamp_text(date_time_now());
}

std::string time_stamp_text(const DateTime& t) {
    char text[64];
    std::snprintf(text, sizeof text, "[%02d.%02d.%d %02d:%02d]", t.day, t.month, t.year, t.hour,
                  t.minute);
    return text;
}

int date_time_compare(const DateTime& a, const DateTime& b) {
    // The fields run from the most to the least significant, so the first difference decides. The
    // sign is the reverse of strcmp: used as a qsort comparator, it puts the latest time first.
    const int32_t left[] = {a.year, a.month, a.day, a.hour, a.minute, a.second};
    const int32_t right[] = {b.year, b.month, b.day, b.hour, b.minute, b.second};
    for (int i = 0; i < 6; ++i) {
        if (left[i] < right[i]) return 1;
        if (left[i] > right[i]) return -1;
    }
    return 0;
}

bool clipboard_put_text(const char* text) {
    char16_t* units = charset_game_to_utf16(text);
    if (!units) return false;
    bool ok = platform::clipboard_put_text(units);
    std::free(units);
    return ok;
}

char* clipboard_get_text() {
    std::u16string units;
    if (!platform::clipboard_get_text(units)) return nullptr;
    return charset_utf16_to_game(units.c_str());
}

bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels) {
    if (platform::clipboard_put_bitmap(width, height, pixels)) return true;
    const std::string why = platform::clipboard_picture_error();
    debug_log_text_text("Picture not copied to the clipboard: ",
                        why.empty() ? "the clipboard refused it" : why.c_str());
    return false;
}

int message_box_text(const char* text, const char* caption, unsigned type) {
    char* text8 = charset_game_to_utf8(text);
    char* caption8 = charset_game_to_utf8(caption);
    // The log gets the texts as passed, not the UTF-8 copies. Nulls are replaced because a
    // std::string cannot be built from a null pointer.
    std::string line =
        std::string("Message box \"") + (caption ? caption : "") + "\": " + (text ? text : "");
    debug_log_line(line.c_str());
    int answer = platform::message_box(caption8 ? caption8 : "", text8 ? text8 : "", type);
    std::free(text8);
    std::free(caption8);
    return answer;
}

bool open_in_browser(const char* pathOrAddress) {
    if (!pathOrAddress || !*pathOrAddress) return false;
    if (std::strstr(pathOrAddress, "://")) return platform::shell_open(pathOrAddress);
    // A local file: content paths are found in the installation folder.
    return platform::shell_open(resolve_content_path(pathOrAddress).c_str());
}

uint32_t volume_serial_number() {
    return platform::machine_id();
}

DynString* product_short_name_string() {
    return new DynString("VVT");
}

bool parse_ipv4(const char* text, uint32_t* valueOut) {
    if (!text) return false;
    uint32_t value = 0;
    int parts = 0;
    const char* p = text;
    for (;;) {
        // Refuses an empty number, a sign or a space. Leading zeros pass, so 007 reads as 7.
        if (*p < '0' || *p > '9') return false;
        uint32_t part = 0;
        while (*p >= '0' && *p <= '9') {
            part = part * 10 + static_cast<uint32_t>(*p - '0');
            // Testing after each digit keeps part at 2559 or less (255 * 10 + 9), so a long run of
            // digits cannot overflow it.
            if (part > 255) return false;
            ++p;
        }
        // The numbers 1, 2, 3, 4 build 0x01, 0x0102, 0x010203 and 0x01020304.
        value = (value << 8) | part;
        ++parts;
        if (parts == 4) break;
        if (*p != '.') return false;
        ++p;
    }
    // The loop stops after the fourth number without looking further, so a trailing dot or a fifth
    // number is refused here. valueOut is written only on success.
    if (*p != '\0') return false;
    if (valueOut) *valueOut = value;
    return true;
}
