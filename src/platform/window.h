#pragma once
// Message boxes and the clipboard. The backend is headless for now: a message
// box is written to stderr and answered with its default button, and the
// clipboard lives inside the process.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// Message box types and answers, with their Windows values.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a box with UTF-8 texts; returns the button pressed (IDOK ...).
int message_box(const char* title, const char* text, unsigned type);

// The answer a box of the type gives without a user: its default button.
int message_box_default_answer(unsigned type);

// Tests: every box shown is recorded; a set answer (not 0) replaces the
// default button of the following boxes.
struct ShownMessageBox {
    std::string title, text;
    unsigned type;
};
std::vector<ShownMessageBox> message_box_take_shown();
void message_box_set_answer(int answer);

// Clipboard text in UTF-16 units (as the clipboard holds Unicode text).
bool clipboard_put_text(const char16_t* units);
// False when the clipboard holds no text.
bool clipboard_get_text(std::u16string& out);
// A 32-bit picture, row by row from the top; replaces any text.
bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels);
// Tests: the picture on the clipboard; false when there is none.
bool clipboard_get_bitmap(int& width, int& height, std::vector<uint32_t>& pixels);

} // namespace platform
