#pragma once
// Small services over the platform: the millisecond clock, local time
// stamps, the clipboard, message boxes with texts in the game character set,
// opening web pages and files, the machine identifier and dotted IPv4 texts.

#include <cstdint>
#include <string>

#include "platform/window.h"

class DynString;

using platform::IDABORT;
using platform::IDCANCEL;
using platform::IDIGNORE;
using platform::IDNO;
using platform::IDOK;
using platform::IDRETRY;
using platform::IDYES;
using platform::MB_ABORTRETRYIGNORE;
using platform::MB_DEFBUTTON2;
using platform::MB_DEFBUTTON3;
using platform::MB_ICONERROR;
using platform::MB_ICONINFORMATION;
using platform::MB_ICONQUESTION;
using platform::MB_ICONWARNING;
using platform::MB_OK;
using platform::MB_OKCANCEL;
using platform::MB_RETRYCANCEL;
using platform::MB_YESNO;
using platform::MB_YESNOCANCEL;

// Milliseconds since the first call, wrapping at 32 bits.
uint32_t millisecond_clock();

// A calendar time as records and logs keep it.
struct DateTime {
    int32_t day, month, year, hour, minute, second;
};

DateTime date_time_now();

// "[dd.mm.yyyy hh:mm]" of the local time, or of the given time.
std::string time_stamp_text();
std::string time_stamp_text(const DateTime& t);

// 1 when a is earlier than b, -1 when later, 0 when equal (year, month, day,
// hour, minute, second).
int date_time_compare(const DateTime& a, const DateTime& b);

// Puts a game-set text on the clipboard as Unicode text.
bool clipboard_put_text(const char* text);
// The clipboard's Unicode text in the game character set, as a new heap text
// (free with std::free); null when the clipboard holds no text. The paste
// path hands it to text_input_append, which takes the text over.
char* clipboard_get_text();
// Puts a 32-bit picture (width x height, rows from the top) on the clipboard.
bool clipboard_put_bitmap(int width, int height, const uint32_t* pixels);

// A message box with a text and caption in the game character set; the box
// is also written to debug.log. Returns the button pressed (IDOK ...).
int message_box_text(const char* text, const char* caption, unsigned type);

// Opens an http or https address, or an existing local file or folder, with
// the desktop's default program. False when refused or not started.
bool open_in_browser(const char* pathOrAddress);

// A 32-bit identifier of this machine; 0 when none can be read.
uint32_t volume_serial_number();

// A new DynString holding "VVT", the product's short name.
DynString* product_short_name_string();

// True when the text is a dotted IPv4 address: exactly four decimal numbers
// 0..255 separated by dots and nothing else. The value has the first number
// in its top byte. valueOut may be null.
bool parse_ipv4(const char* text, uint32_t* valueOut = nullptr);
