// Message boxes and the clipboard.

#include "platform/window.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "platform/clipboard_picture.h"
#include "platform/fd_io.h"
#include "platform/png_encode.h"
#include "platform/utf8.h"
#include "platform/window_internal.h"

namespace platform {
namespace {

// Shows message boxes, passing those asked for on worker threads to the thread that owns the
// windows, and keeps a clipboard inside the process beside the desktop's. A box is written to
// stderr and recorded first, then answered by the set answer, by its default button or by a real
// SDL box. A worker queues a pointer to its box and sleeps until message_box_serve_pending has
// filled in the answer, so that function has to run regularly on the video thread. Three separate
// mutexes guard the records, the queue and the clipboard, and none is held while a box is on
// screen.
std::mutex g_boxLock;
std::vector<ShownMessageBox> g_shown;
int g_answer = 0;

// A box a worker thread waits for; the pumping thread shows it.
struct PendingBox {
    std::string title, text;
    unsigned type;
    int answer = 0;
    // Set under g_pendingLock together with the removal from the queue; from then on the worker
    // waits for done without a time limit.
    bool taken = false;
    bool done = false;
};
std::mutex g_pendingLock;
std::condition_variable g_pendingChanged;
// Points at boxes on the waiting workers' stacks, so an entry has to leave the queue before its
// worker returns.
std::deque<PendingBox*> g_pending;
// How long a worker waits for the pumping thread to take its box before it
// shows the box itself (the main thread may be waiting for that worker).
constexpr auto PENDING_BOX_PICKUP = std::chrono::seconds(2);

std::mutex g_clipLock;
// At most one of the two flags is set: putting text drops the picture and the other way round.
bool g_clipHasText = false;
std::u16string g_clipText;
bool g_clipHasBitmap = false;
int g_clipWidth = 0, g_clipHeight = 0;
std::vector<uint32_t> g_clipPixels;

struct BoxButtons {
    int count;
    int ids[3];
    const char* names[3];
};

BoxButtons buttons_of(unsigned type) {
    switch (type & 0xf) {
    case MB_OKCANCEL:
        return {2, {IDOK, IDCANCEL}, {"OK", "Cancel"}};
    case MB_ABORTRETRYIGNORE:
        return {3, {IDABORT, IDRETRY, IDIGNORE}, {"Abort", "Retry", "Ignore"}};
    case MB_YESNOCANCEL:
        return {3, {IDYES, IDNO, IDCANCEL}, {"Yes", "No", "Cancel"}};
    case MB_YESNO:
        return {2, {IDYES, IDNO}, {"Yes", "No"}};
    case MB_RETRYCANCEL:
        return {2, {IDRETRY, IDCANCEL}, {"Retry", "Cancel"}};
    default:
        return {1, {IDOK}, {"OK"}};
    }
}

// Shows a real box; the default answer when SDL cannot show one.
int show_sdl_box(const std::string& title, const std::string& text, unsigned type,
                 SDL_Window* parent) {
    BoxButtons b = buttons_of(type);
    int defaultAnswer = message_box_default_answer(type);
    SDL_MessageBoxButtonData buttons[3];
    for (int i = 0; i < b.count; ++i) {
        buttons[i].flags = 0;
        if (b.ids[i] == defaultAnswer) buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        // Escape presses Cancel, a lone button, or No in a Yes/No box. With Yes, No and Cancel the
        // count is 3, so only Cancel gets it; Abort/Retry/Ignore has no Escape button.
        if (b.ids[i] == IDCANCEL || (b.count == 1) || (b.ids[i] == IDNO && b.count == 2))
            buttons[i].flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        buttons[i].buttonid = b.ids[i];
        buttons[i].text = b.names[i];
    }
    unsigned icon = type & 0xf0;
    Uint32 flags = icon == MB_ICONERROR     ? SDL_MESSAGEBOX_ERROR
                   : icon == MB_ICONWARNING ? SDL_MESSAGEBOX_WARNING
                                            : SDL_MESSAGEBOX_INFORMATION;
    flags |= SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    SDL_MessageBoxData data{flags, parent, title.c_str(), text.c_str(), b.count, buttons, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return defaultAnswer;
    // Button ids start at 1, so a negative value can only mean that no button was pressed.
    if (pressed >= 0) return pressed;
    // Closed without a button: the box's cancel, else its default.
    for (int i = 0; i < b.count; ++i)
        if (b.ids[i] == IDCANCEL) return IDCANCEL;
    return defaultAnswer;
}

} // namespace

// Looks up the button by the box kind (low four bits) and the default-button bits. Rows with fewer
// than three buttons repeat their last one, so a third default still gives a valid answer. For
// example, 0x104 is kind 4 with index 1, which gives IDNO; kinds above 5 count as a plain OK box.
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
    std::string line = "[" + t + "] " + m + "\n";
    fd_write_all(2, line.data(), line.size());
    int setAnswer;
    {
        // The scope ends before any box is shown, so a blocking box does not hold up other threads
        // that record theirs.
        std::lock_guard<std::mutex> lock(g_boxLock);
        g_shown.push_back(ShownMessageBox{t, m, type});
        setAnswer = g_answer;
    }
    if (setAnswer != 0) return setAnswer;
    if (!real_boxes_possible() || !box_owner_window()) return message_box_default_answer(type);
    // The video thread shows its box directly; if it queued the box, it would wait for itself.
    if (on_video_thread()) return show_sdl_box(t, m, type, window_sdl(box_owner_window()));

    PendingBox box;
    box.title = t;
    box.text = m;
    box.type = type;
    std::unique_lock<std::mutex> lock(g_pendingLock);
    g_pending.push_back(&box);
    if (!g_pendingChanged.wait_for(lock, PENDING_BOX_PICKUP, [&] { return box.taken; })) {
        // The wait timed out with the lock held again and taken still false, so the box is still
        // queued. Removing it here keeps the pump from showing it a second time or using it after
        // this function has returned.
        for (auto it = g_pending.begin(); it != g_pending.end(); ++it)
            if (*it == &box) {
                g_pending.erase(it);
                break;
            }
        // Unlocked before the blocking call so that other workers can queue and the pump can serve
        // them.
        lock.unlock();
        return show_sdl_box(t, m, type, nullptr);
    }
    g_pendingChanged.wait(lock, [&] { return box.done; });
    return box.answer;
}

void message_box_serve_pending() {
    if (!on_video_thread()) return;
    for (;;) {
        PendingBox* box;
        {
            std::lock_guard<std::mutex> lock(g_pendingLock);
            if (g_pending.empty()) return;
            box = g_pending.front();
            g_pending.pop_front();
            box->taken = true;
        }
        // The condition variable is shared by all waiting workers, so each one is woken and checks
        // its own box.
        g_pendingChanged.notify_all();
        // Runs without the lock, so more boxes can be queued meanwhile; the loop picks them up
        // afterwards.
        int answer = show_sdl_box(box->title, box->text, box->type, window_sdl(box_owner_window()));
        {
            std::lock_guard<std::mutex> lock(g_pendingLock);
            box->answer = answer;
            // Once done is set and the lock released, the worker may return and end the box's
            // lifetime, so box must not be touched after this block.
            box->done = true;
        }
        g_pendingChanged.notify_all();
    }
}

std::vector<ShownMessageBox> message_box_take_shown() {
    std::lock_guard<std::mutex> lock(g_boxLock);
    std::vector<ShownMessageBox> out;
    // Swapping empties the record, so each box is handed out once.
    out.swap(g_shown);
    return out;
}

void message_box_set_answer(int answer) {
    std::lock_guard<std::mutex> lock(g_boxLock);
    // Stays in force for later boxes until it is changed; 0 turns it off.
    g_answer = answer;
}

namespace {

bool desktop_clipboard() {
    return video_is_up() && on_video_thread();
}

} // namespace

bool clipboard_put_text(const char16_t* units) {
    std::lock_guard<std::mutex> lock(g_clipLock);
    g_clipHasBitmap = false;
    g_clipPixels.clear();
    // The copy inside the process is updated even when the desktop's clipboard is used too; null
    // counts as empty text.
    g_clipText = units ? units : u"";
    g_clipHasText = true;
    if (desktop_clipboard())
        return SDL_SetClipboardText(utf16_to_utf8(units ? units : u"").c_str()) == 0;
    return true;
}

bool clipboard_get_text(std::u16string& out) {
    if (desktop_clipboard()) {
        if (!SDL_HasClipboardText()) return false;
        char* text = SDL_GetClipboardText();
        if (!text) return false;
        out = utf8_to_utf16(text);
        // SDL allocated the string, so it is released with SDL_free once it has been converted.
        SDL_free(text);
        return true;
    }
    std::lock_guard<std::mutex> lock(g_clipLock);
    if (!g_clipHasText) return false;
    out = g_clipText;
    return true;
}

bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return false;
    if (clipboard_picture_failure()) return false;
    // On a desktop the picture goes to its clipboard as a PNG; the offscreen
    // and dummy drivers keep it inside the process, which the tests read.
    if (real_boxes_possible() &&
        !clipboard_picture_to_desktop(png_encode_argb(width, height, pixels)))
        return false;
    std::lock_guard<std::mutex> lock(g_clipLock);
    g_clipHasText = false;
    g_clipText.clear();
    g_clipWidth = width;
    g_clipHeight = height;
    // Widened before multiplying, since 65536 x 65536 pixels would overflow an int. The caller's
    // array must hold width * height values.
    g_clipPixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    g_clipHasBitmap = true;
    return true;
}

bool clipboard_get_bitmap(int& width, int& height, std::vector<uint32_t>& pixels) {
    std::lock_guard<std::mutex> lock(g_clipLock);
    // Without a picture the output arguments stay untouched.
    if (!g_clipHasBitmap) return false;
    width = g_clipWidth;
    height = g_clipHeight;
    pixels = g_clipPixels;
    return true;
}

} // namespace platform
