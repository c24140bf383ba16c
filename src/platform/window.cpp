#include "platform/window.h"

#include <unistd.h>

#include <mutex>

namespace platform {
namespace {

std::mutex g_boxLock;
std::vector<ShownMessageBox> g_shown;
int g_answer = 0;

std::mutex g_clipLock;
bool g_clipHasText = false;
std::u16string g_clipText;
bool g_clipHasBitmap = false;
int g_clipWidth = 0, g_clipHeight = 0;
std::vector<uint32_t> g_clipPixels;

void write_stderr(const std::string& s) {
    const char* p = s.data();
    size_t left = s.size();
    while (left > 0) {
        ssize_t n = ::write(2, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

} // namespace

int message_box_default_answer(unsigned type) {
    static const int buttons[6][3] = {
        {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
        {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
    };
    unsigned kind = type & 0xf;
    if (kind > 5) kind = 0;
    unsigned index = (type & 0xf00) == MB_DEFBUTTON2 ? 1 : (type & 0xf00) == MB_DEFBUTTON3 ? 2 : 0;
    return buttons[kind][index];
}

int message_box(const char* title, const char* text, unsigned type) {
    std::string t = title ? title : "";
    std::string m = text ? text : "";
    write_stderr("[" + t + "] " + m + "\n");
    std::lock_guard<std::mutex> lock(g_boxLock);
    g_shown.push_back(ShownMessageBox{t, m, type});
    return g_answer != 0 ? g_answer : message_box_default_answer(type);
}

std::vector<ShownMessageBox> message_box_take_shown() {
    std::lock_guard<std::mutex> lock(g_boxLock);
    std::vector<ShownMessageBox> out;
    out.swap(g_shown);
    return out;
}

void message_box_set_answer(int answer) {
    std::lock_guard<std::mutex> lock(g_boxLock);
    g_answer = answer;
}

bool clipboard_put_text(const char16_t* units) {
    std::lock_guard<std::mutex> lock(g_clipLock);
    g_clipHasBitmap = false;
    g_clipPixels.clear();
    g_clipText = units ? units : u"";
    g_clipHasText = true;
    return true;
}

bool clipboard_get_text(std::u16string& out) {
    std::lock_guard<std::mutex> lock(g_clipLock);
    if (!g_clipHasText) return false;
    out = g_clipText;
    return true;
}

bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    std::lock_guard<std::mutex> lock(g_clipLock);
    g_clipHasText = false;
    g_clipText.clear();
    g_clipWidth = width;
    g_clipHeight = height;
    g_clipPixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    g_clipHasBitmap = true;
    return true;
}

bool clipboard_get_bitmap(int& width, int& height, std::vector<uint32_t>& pixels) {
    std::lock_guard<std::mutex> lock(g_clipLock);
    if (!g_clipHasBitmap) return false;
    width = g_clipWidth;
    height = g_clipHeight;
    pixels = g_clipPixels;
    return true;
}

} // namespace platform
