// settings.dat and instLang.dat: the reader, the writer and the table of keys.
//
// settings.dat (CRLF line ends):
//   [Pro Vetrki 2 settings]
//   <empty line>
//   Key = value            one line per key of the table, in table order
//   <empty line>           only when there are favourites:
//   [Network Games]
//   <empty line>           per favourite: an empty line, then
//   NetworkGameName = ...  (Latin-1), NetworkGameAddress = ... or
//   NetworkGameAddressH = ... (scrambled), NetworkGameRecords = Yes (only
//   for a known network records host), NetworkGamePort = ...
//   <empty line>
//   ControllerComPort = ...
//   ControllerComDevice = ... only when set: the rod's serial device path

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/atomic_file.h"
#include "core/charset.h"
#include "core/damaged_data.h"
#include "core/debug_log.h"
#include "core/folders.h"
#include "core/network_game_row.h"
#include "core/settings.h"
#include "core/start_options.h"
#include "core/text_scramble.h"
#include "core/text_table.h"
#include "core/text_utils.h"
#include "platform/file_sync.h"
#include "platform/folders.h"
#include "platform/secret.h"

const char* const RESOLUTION_NAMES[RESOLUTION_COUNT] = {
    "1280x720", "1280x768", "1280x1024", "1280x800", "1280x960", "1920x1080", "640x480"};

namespace {

constexpr int LINE_SIZE = 500;     // lines of up to 499 characters
constexpr int VALUE_WIDTH = 249;   // key and value widths of settings.dat
constexpr int LANGUAGE_WIDTH = 49; // key and value widths of instLang.dat
constexpr char HEADER_LINE[] = "[Pro Vetrki 2 settings]";
constexpr char FAVOURITES_LINE[] = "[Network Games]";
constexpr char MONITOR_COMMENT[] = " (0:Default, 1:Primary, 2:Secondary etc)";
const char* const LANGUAGE_CODES[TEXT_LANGUAGES] = {"FI", "EN", "RU", "UA"};

// ---- small text helpers ----

// A decimal number at the start of a text, as atoi reads it but saturated at
// the 32-bit range instead of overflowing; 0 when there is none.
int32_t parse_number(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = *text == '-';
    if (*text == '-' || *text == '+') ++text;
    int64_t n = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        n = n * 10 + (*text - '0');
        if (n > 2147483648LL) n = 2147483648LL;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) n = INT32_MAX;
    return static_cast<int32_t>(n);
}

bool yes(const char* value) {
    return value[0] == 'y' || value[0] == 'Y';
}

// Reads one line into line (LINE_SIZE bytes): at most 499 characters are
// kept and the rest of a longer line is dropped, so that its tail is never
// taken for a line of its own. False at the end of the file. With a damage
// check: the bytes read are added to *bytesRead, and a line goes on being
// read only while that stays within the settings file's size limit;
// *plain is cleared by a zero byte or a control character other than tab
// and carriage return, which no text file holds.
bool read_line(FILE* file, char* line, int64_t* bytesRead = nullptr, bool* plain = nullptr) {
    int c = std::fgetc(file);
    if (c == EOF) return false;
    int n = 0;
    int64_t count = 1;
    for (; c != EOF && c != '\n'; c = std::fgetc(file), ++count) {
        if (n < LINE_SIZE - 1) line[n++] = static_cast<char>(c);
        if (plain && c < 0x20 && c != '\t' && c != '\r') *plain = false;
        if (bytesRead && *bytesRead + count > SETTINGS_MAX_FILE_BYTES) break;
    }
    line[n] = 0;
    if (bytesRead) *bytesRead += count;
    return true;
}

// Why an opened settings file is damaged: over the size limit or holding
// bytes no text file holds; null for a sound one. The stream is rewound.
const char* settings_file_damage(FILE* file) {
    char line[LINE_SIZE];
    int64_t bytesRead = 0;
    bool plain = true;
    const char* damage = nullptr;
    while (!damage && read_line(file, line, &bytesRead, &plain)) {
        if (bytesRead > SETTINGS_MAX_FILE_BYTES)
            damage = "larger than a settings file";
        else if (!plain)
            damage = "bytes no text file holds";
    }
    if (std::fseek(file, 0, SEEK_SET) != 0 && !damage) damage = "cannot be read again";
    return damage;
}

int language_index(const char* value) {
    for (int i = 0; i < TEXT_LANGUAGES; ++i)
        if (text_equals_ignore_case(value, LANGUAGE_CODES[i])) return i;
    return -1;
}

void apply_text_language(int language) {
    if (g_textTable && language >= 0 && language < TEXT_LANGUAGES) g_textTable->language = language;
}

// ---- writing ----

// A value as it may stand on a line: a control character (a line break in a
// name from a host list, say) would start a line of its own, so it becomes a
// space.
std::string line_safe(const char* text) {
    std::string out = text ? text : "";
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return out;
}

void put_line(std::string& out, const char* key, const std::string& value) {
    out += key;
    out += " = ";
    out += line_safe(value.c_str());
    out += "\r\n";
}

void put_number(std::string& out, const char* key, int32_t value) {
    put_line(out, key, std::to_string(value));
}

void put_yes_no(std::string& out, const char* key, uint8_t value) {
    put_line(out, key, value ? "Yes" : "No");
}

std::string latin1_copy(const char* text) {
    std::string copy = text ? text : "";
    charset_game_to_latin1(copy.data());
    return copy;
}

// The scrambled form of a text; false when scrambling failed.
bool scrambled(const char* text, std::string* out) {
    char* s = text_scramble(text);
    if (!s) return false;
    *out = s;
    std::free(s);
    return true;
}

// ---- the table of keys ----

// Applies a value (trimmed, at most 249 characters); false when the value
// counts as missing. alias: the line used the key's second name.
using ReadFn = bool (*)(Settings& s, char* value, bool alias);
// Appends the key's line (or nothing).
using WriteFn = void (*)(const Settings& s, const char* key, std::string& out);

enum KeyFlag : uint8_t {
    KEY_OPTIONAL = 1,         // a missing line does not make the reader rewrite the file
    KEY_AFTER_FAVOURITES = 2, // written after the favourites section
    KEY_PROTECTED = 4,        // a clear value on any of its lines forces the rewrite
};

struct SettingsKey {
    const char* name;
    const char* alias;
    ReadFn read;
    WriteFn write;
    uint8_t flags;
};

template <uint8_t Settings::*Field> bool read_yes_no(Settings& s, char* value, bool) {
    s.*Field = yes(value);
    return true;
}

template <uint8_t Settings::*Field>
void write_yes_no(const Settings& s, const char* key, std::string& out) {
    put_yes_no(out, key, s.*Field);
}

// Clamps into lo..hi; out of range counts as missing when strict.
template <int32_t Settings::*Field, int32_t Lo, int32_t Hi, bool Strict>
bool read_clamped(Settings& s, char* value, bool) {
    int32_t n = parse_number(value);
    bool inRange = n >= Lo && n <= Hi;
    s.*Field = n < Lo ? Lo : (n > Hi ? Hi : n);
    return inRange || !Strict;
}

// Values outside lo..hi give 0 and count as missing.
template <int32_t Settings::*Field, int32_t Lo, int32_t Hi>
bool read_or_zero(Settings& s, char* value, bool) {
    int32_t n = parse_number(value);
    bool inRange = n >= Lo && n <= Hi;
    s.*Field = inRange ? n : 0;
    return inRange;
}

// Below the minimum gives the minimum.
template <int32_t Settings::*Field, int32_t Min>
bool read_at_least(Settings& s, char* value, bool) {
    int32_t n = parse_number(value);
    s.*Field = n < Min ? Min : n;
    return true;
}

template <uint16_t Settings::*Field> bool read_mask(Settings& s, char* value, bool) {
    s.*Field = static_cast<uint16_t>(static_cast<uint32_t>(parse_number(value)) & 0xffff);
    return true;
}

template <int32_t Settings::*Field>
void write_number(const Settings& s, const char* key, std::string& out) {
    put_number(out, key, s.*Field);
}

template <uint16_t Settings::*Field>
void write_mask(const Settings& s, const char* key, std::string& out) {
    put_number(out, key, s.*Field);
}

// A protected value's line: the mark, or "0" for none. A clear value (a file
// of an older version) is taken and reported missing, so that the file is
// rewritten at once without it.
bool read_protected(Settings& s, const char* secretName, const char* value, std::string* held) {
    if (std::strcmp(value, SETTINGS_PROTECTED_MARK) == 0) {
        std::string stored;
        if (!platform::secret_load(s.secretFolder, secretName, &stored)) {
            stored.clear();
            // The mark points at a secret that is there but cannot be read:
            // said with its file's name (never its value), and taken as none.
            const std::string path = platform::secret_file_path(s.secretFolder, secretName);
            if (platform::path_exists(path))
                debug_log_line(
                    ("Damaged secret " + path + ": the value is taken as none.").c_str());
        }
        *held = stored;
        return true;
    }
    if (!*value || std::strcmp(value, "0") == 0) {
        held->clear();
        return true;
    }
    *held = value;
    return false;
}

#define KEY_YES_NO(name, field)                                                                    \
    { name, nullptr, read_yes_no<&Settings::field>, write_yes_no<&Settings::field>, 0 }

const SettingsKey KEYS[] = {
    {"SoundVolume", nullptr, read_clamped<&Settings::SoundVolume, 0, 100, false>,
     write_number<&Settings::SoundVolume>, 0},
    KEY_YES_NO("MusicEnabled", MusicEnabled),
    {"SoundTrack(1-3)", nullptr,
     [](Settings& s, char* v, bool) {
         int32_t n = text_equals_ignore_case(v, "random") ? 0 : parse_number(v);
         bool valid = n >= 0 && n <= 3;
         s.SoundTrack = valid ? n : 0;
         return valid;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, s.SoundTrack == 0 ? "random" : std::to_string(s.SoundTrack));
     },
     0},
    KEY_YES_NO("SfxEnabled", SfxEnabled),
    {"Language", nullptr,
     [](Settings& s, char* v, bool) {
         int language = language_index(v);
         if (language >= 0) {
             s.Language = language;
             apply_text_language(language);
         }
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         int language = s.Language >= 0 && s.Language < TEXT_LANGUAGES ? s.Language : 0;
         put_line(out, key, LANGUAGE_CODES[language]);
     },
     0},
    {"Resolution", nullptr,
     [](Settings& s, char* v, bool) {
         for (int i = 0; i < RESOLUTION_COUNT; ++i) {
             if (text_equals_ignore_case(v, RESOLUTION_NAMES[i])) {
                 s.Resolution = i;
                 return true;
             }
         }
         s.Resolution = 0;
         return false;
     },
     [](const Settings& s, const char* key, std::string& out) {
         int r = s.Resolution >= 0 && s.Resolution < RESOLUTION_COUNT ? s.Resolution : 0;
         put_line(out, key, RESOLUTION_NAMES[r]);
     },
     0},
    {"RefreshRate", nullptr, read_or_zero<&Settings::RefreshRate, 0, 200>,
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, s.RefreshRate == 0 ? "Auto" : std::to_string(s.RefreshRate));
     },
     0},
    KEY_YES_NO("FullScreen", FullScreen),
    KEY_YES_NO("WindowedFullScreen", WindowedFullScreen),
    {"FullScreenMonitor", nullptr,
     [](Settings& s, char* v, bool) {
         int32_t n = parse_number(v);
         s.FullScreenMonitor = n >= 0 && n <= 10 ? n : 0;
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, std::to_string(s.FullScreenMonitor) + MONITOR_COMMENT);
     },
     0},
    KEY_YES_NO("AlwaysOnTop", AlwaysOnTop),
    // Latin-1 as the file has always kept it; a name with Cyrillic letters,
    // which Latin-1 cannot hold, is kept in UTF-8, told apart by being valid
    // UTF-8 (a Latin-1 "ä" or "ö" never starts a valid UTF-8 sequence before
    // a letter).
    {"GuestName", nullptr,
     [](Settings& s, char* v, bool) {
         std::string utf8 = v;
         bool bad = false;
         if (charset_utf8_to_game(utf8.data(), false, true, &bad) > 0 && !bad)
             text_copy_cut(v, utf8.c_str(), std::strlen(v));
         else
             charset_latin1_to_game(v);
         text_copy_cut(s.GuestName, v, GUEST_NAME_SIZE - 1);
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         if (!charset_has_cyrillic(s.GuestName)) {
             put_line(out, key, latin1_copy(s.GuestName));
             return;
         }
         char* utf8 = charset_game_to_utf8(s.GuestName);
         put_line(out, key, utf8 ? utf8 : "");
         std::free(utf8);
     },
     0},
    {"ServerName", "ServerNameH",
     [](Settings& s, char* v, bool hidden) {
         if (!hidden) {
             text_copy_cut(s.ServerName, v, SERVER_NAME_SIZE - 1);
             return true;
         }
         char* clear = nullptr;
         if (!text_unscramble(v, &clear) || !clear) {
             std::free(clear);
             return false;
         }
         text_copy_cut(s.ServerName, clear, SERVER_NAME_SIZE - 1);
         std::free(clear);
         s.serverNameHidden = 1;
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         if (!s.serverNameHidden) {
             put_line(out, key, s.ServerName);
             return;
         }
         std::string text;
         if (scrambled(s.ServerName, &text)) put_line(out, "ServerNameH", text);
     },
     0},
    {"ServerPort", nullptr, read_at_least<&Settings::ServerPort, 1>,
     write_number<&Settings::ServerPort>, 0},
    {"ServerTargetPort", nullptr, read_at_least<&Settings::ServerTargetPort, 1>,
     write_number<&Settings::ServerTargetPort>, 0},
    {"GamePriority(1-3)", nullptr, read_clamped<&Settings::GamePriority, 1, 3, true>,
     write_number<&Settings::GamePriority>, 0},
    KEY_YES_NO("IceWindowSnowing", IceWindowSnowing),
    {"ChatLogFile", "HostChatLogFile", read_yes_no<&Settings::ChatLogFile>,
     write_yes_no<&Settings::ChatLogFile>, 0},
    KEY_YES_NO("PlayLogFile", PlayLogFile),
    KEY_YES_NO("AutomaticHost", AutomaticHost),
    KEY_YES_NO("HostHttpPage", HostHttpPage),
    {"HostOwnIpAddressHidden", nullptr, read_yes_no<&Settings::HostOwnIpAddressHidden>,
     [](const Settings& s, const char* key, std::string& out) {
         if (s.HostOwnIpAddressHidden) put_yes_no(out, key, 1);
     },
     KEY_OPTIONAL},
    KEY_YES_NO("HostAttackDetection", HostAttackDetection),
    KEY_YES_NO("AutomaticClientSelect", AutomaticClientSelect),
    {"AutomaticHostWaitTime", nullptr, read_at_least<&Settings::AutomaticHostWaitTime, 5>,
     write_number<&Settings::AutomaticHostWaitTime>, 0},
    {"ChatFilter", nullptr, read_or_zero<&Settings::ChatFilter, 0, 3>,
     write_number<&Settings::ChatFilter>, 0},
    {"MultiPlayerRandomLures", nullptr,
     [](Settings& s, char* v, bool) {
         switch (v[0]) {
         case 'A':
         case 'a':
             s.MultiPlayerRandomLures = 2;
             break;
         case 'C':
         case 'c':
             s.MultiPlayerRandomLures = 3;
             break;
         case 'Y':
         case 'y':
             s.MultiPlayerRandomLures = 1;
             break;
         default:
             s.MultiPlayerRandomLures = 0;
             break;
         }
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         int m = s.MultiPlayerRandomLures;
         put_line(out, key, m == 1 ? "Yes" : (m == 2 || m == 3) ? "All" : "No");
     },
     0},
    {"MultiPlayerCustomLuresCategory1", nullptr,
     read_mask<&Settings::MultiPlayerCustomLuresCategory1>,
     write_mask<&Settings::MultiPlayerCustomLuresCategory1>, 0},
    {"MultiPlayerCustomLuresCategory2", nullptr,
     read_mask<&Settings::MultiPlayerCustomLuresCategory2>,
     write_mask<&Settings::MultiPlayerCustomLuresCategory2>, 0},
    {"MultiPlayerCustomLuresCategory3", nullptr,
     read_mask<&Settings::MultiPlayerCustomLuresCategory3>,
     write_mask<&Settings::MultiPlayerCustomLuresCategory3>, 0},
    KEY_YES_NO("RandomBaits", RandomBaits),
    KEY_YES_NO("CheatDetectAutoBan", CheatDetectAutoBan),
    KEY_YES_NO("AlphaTextures", AlphaTextures),
    {"MaxNetworkPlayers", nullptr,
     [](Settings& s, char* v, bool) {
         int32_t n = parse_number(v);
         bool valid = n >= 1;
         if (!valid) n = 1;
         // Held as 3 n + 1; a huge count is cut so that this cannot overflow.
         if (n > (INT32_MAX - 1) / 3) n = (INT32_MAX - 1) / 3;
         s.MaxNetworkPlayers = 3 * n + 1;
         return valid;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_number(out, key, (s.MaxNetworkPlayers - 1) / 3);
     },
     0},
    {"RecordsResetedNoteOnStartup", nullptr, read_yes_no<&Settings::RecordsResetedNoteOnStartup>,
     write_yes_no<&Settings::RecordsResetedNoteOnStartup>, KEY_OPTIONAL},
    {"NetRecordsInfoOnStartup", nullptr, read_yes_no<&Settings::NetRecordsInfoOnStartup>,
     write_yes_no<&Settings::NetRecordsInfoOnStartup>, KEY_OPTIONAL},
    {"LicenseAccepted", nullptr, read_yes_no<&Settings::LicenseAccepted>,
     write_yes_no<&Settings::LicenseAccepted>, KEY_OPTIONAL},
    {"FlashLightDetail(1-2)", nullptr, read_clamped<&Settings::FlashLightDetail, 1, 2, true>,
     write_number<&Settings::FlashLightDetail>, 0},
    {"BanLevel(1-2)", nullptr, read_clamped<&Settings::BanLevel, 1, 2, true>,
     write_number<&Settings::BanLevel>, 0},
    KEY_YES_NO("ShowAllNames", ShowAllNames),
    {"ChatMode", nullptr,
     [](Settings& s, char* v, bool) {
         bool valid = false;
         s.ChatMode = settings_parse_chat_mode(v, &valid);
         return valid;
     },
     [](const Settings& s, const char* key, std::string& out) {
         static const char* const names[] = {"off", "on", "reg"};
         put_line(out, key, s.ChatMode >= 0 && s.ChatMode <= 2 ? names[s.ChatMode] : "error");
     },
     0},
    KEY_YES_NO("HostChatAddressesVisible", HostChatAddressesVisible),
    KEY_YES_NO("BuddyCompatiblePlaylog", BuddyCompatiblePlaylog),
    KEY_YES_NO("HostDailyRecords", HostDailyRecords),
    {"Details3D(1-3)", nullptr,
     [](Settings& s, char* v, bool) {
         int32_t n = parse_number(v);
         if (n < 1 || n > 3) return false;
         s.Details3D = n;
         return true;
     },
     write_number<&Settings::Details3D>, 0},
    KEY_YES_NO("Vibra", Vibra),
    {"ResultLogPIN", nullptr,
     [](Settings& s, char* v, bool) {
         std::string held;
         bool ok = read_protected(s, SECRET_RESULT_LOG_PIN, v, &held);
         text_copy_cut(s.ResultLogPIN, held.c_str(), RESULT_LOG_PIN_SIZE - 1);
         return ok;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, s.ResultLogPIN[0] ? SETTINGS_PROTECTED_MARK : "0");
     },
     KEY_PROTECTED},
    {"ResultLogKeepDays", nullptr, read_at_least<&Settings::ResultLogKeepDays, 0>,
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key,
                  s.ResultLogKeepDays == 0 ? "infinite" : std::to_string(s.ResultLogKeepDays));
     },
     0},
    {"SpectatorPassword", nullptr,
     [](Settings& s, char* v, bool) {
         std::string held;
         bool ok = read_protected(s, SECRET_SPECTATOR_PASSWORD, v, &held);
         s.SpectatorPassword.assign(held.c_str());
         return ok;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, s.SpectatorPassword.length > 0 ? SETTINGS_PROTECTED_MARK : "0");
     },
     KEY_PROTECTED},
    {"HostMinAllowedClientVersion", nullptr,
     [](Settings&, char* v, bool) {
         if (*v)
             text_copy_cut(g_startOptions.hostMinClientVersion, v,
                           sizeof g_startOptions.hostMinClientVersion - 1);
         return true;
     },
     [](const Settings&, const char* key, std::string& out) {
         put_line(out, key, g_startOptions.hostMinClientVersion);
     },
     KEY_OPTIONAL},
    {"ControllerComPort", nullptr,
     [](Settings& s, char* v, bool) {
         if (text_equals_ignore_case(v, "off")) {
             s.ControllerComPort = 0;
             return true;
         }
         int32_t n = parse_number(v);
         bool valid = n >= 1 && n <= 100;
         s.ControllerComPort = valid ? n : 0;
         return valid;
     },
     [](const Settings& s, const char* key, std::string& out) {
         put_line(out, key, s.ControllerComPort == 0 ? "off" : std::to_string(s.ControllerComPort));
     },
     KEY_AFTER_FAVOURITES},
    {"ControllerComDevice", nullptr,
     [](Settings& s, char* v, bool) {
         text_copy_cut(s.ControllerComDevice, v, sizeof s.ControllerComDevice - 1);
         return true;
     },
     [](const Settings& s, const char* key, std::string& out) {
         if (s.ControllerComDevice[0]) put_line(out, key, s.ControllerComDevice);
     },
     KEY_OPTIONAL | KEY_AFTER_FAVOURITES},
};

#undef KEY_YES_NO

constexpr int KEY_COUNT = static_cast<int>(sizeof KEYS / sizeof KEYS[0]);

// One favourite being read: a name starts it, an address follows, the port
// completes it.
struct FavouriteBuilder {
    bool active = false;
    bool hasAddress = false;
    bool hidden = false;
    bool portSeen = false;
    bool records = false;
    std::string name;
    std::string address;

    void start(const char* text) {
        *this = FavouriteBuilder();
        active = true;
        name.assign(text, strnlen(text, VALUE_WIDTH));
    }
    void discard() { *this = FavouriteBuilder(); }
};

void read_favourite_line(Settings& s, FavouriteBuilder& fav, const char* key, const char* value) {
    if (text_equals_ignore_case(key, "NetworkGameName")) {
        fav.start(value);
        return;
    }
    if (!fav.active) return;
    bool clear = text_equals_ignore_case(key, "NetworkGameAddress");
    bool scrambledAddress = text_equals_ignore_case(key, "NetworkGameAddressH");
    if (clear || scrambledAddress) {
        if (fav.hasAddress) {
            fav.discard();
            return;
        }
        if (clear) {
            fav.address = value;
        } else {
            char* text = nullptr;
            if (!text_unscramble(value, &text) || !text) {
                std::free(text);
                fav.discard();
                return;
            }
            fav.address = text;
            std::free(text);
        }
        fav.hasAddress = true;
        fav.hidden = scrambledAddress;
        return;
    }
    if (text_equals_ignore_case(key, "NetworkGameRecords")) {
        fav.records = text_equals_ignore_case(value, "Yes");
        return;
    }
    if (!text_equals_ignore_case(key, "NetworkGamePort")) return;
    if (!fav.hasAddress) {
        if (fav.portSeen) {
            fav.discard();
        } else {
            fav.portSeen = true;
        }
        return;
    }
    int32_t port = parse_number(value);
    if (port < 1) port = 1;
    std::string name = fav.name;
    charset_latin1_to_game(name.data());
    s.setFavouriteNetworkGame(fav.address.c_str(), port, name.c_str(), fav.hidden ? 1 : 0,
                              fav.records ? 1 : 0);
    fav.discard();
}

} // namespace

int settings_parse_chat_mode(const char* text, bool* valid) {
    int mode = 1;
    bool ok = true;
    if (text && std::strcmp(text, "on") == 0) {
        mode = 1;
    } else if (text && std::strcmp(text, "off") == 0) {
        mode = 0;
    } else if (text && std::strcmp(text, "reg") == 0) {
        mode = 2;
    } else {
        ok = false;
    }
    if (valid) *valid = ok;
    return mode;
}

void Settings::keepDamagedSettings(const char* reason) {
    const std::string kept = settingsPath + SETTINGS_DAMAGED_SUFFIX;
    const bool moved = platform::file_rename(settingsPath.c_str(), kept.c_str());
    std::string line = "Damaged settings file " + settingsPath + " (" + reason + "): ";
    line += moved ? "kept as " + kept + ", the settings are written anew."
                  : "it could not be kept aside, the settings are written anew.";
    debug_log_line(line.c_str());
    DamagedDataNote note;
    note.file = DamagedFile::Settings;
    note.path = settingsPath;
    note.keptAs = moved ? kept : "";
    note.parts.emplace_back(DamagedPart::Whole, DamagedOutcome::Reset);
    damaged_data_note(note);
}

bool Settings::readSettingsFile() {
    freeFavourites();
    FILE* file = file_open(settingsPath.c_str(), "rt");
    if (!file) {
        // Something that is there but did not open is no regular file (a
        // FIFO, a device, a link to one): it was refused without waiting.
        if (platform::path_exists(settingsPath)) keepDamagedSettings("not a regular file");
        if (!writeSettingsFile()) fileWriteFailed_ = true;
        return false;
    }
    bool seen[KEY_COUNT] = {};
    bool clearSecret = false;
    FavouriteBuilder favourite;
    char line[LINE_SIZE];
    char key[VALUE_WIDTH + 1];
    char value[VALUE_WIDTH + 1];
    // The whole file is looked at before any value is taken from it: a
    // damaged one is kept aside and the defaults are written instead.
    const char* damage = settings_file_damage(file);
    if (damage) {
        file_close(file);
        keepDamagedSettings(damage);
        if (!writeSettingsFile()) fileWriteFailed_ = true;
        return false;
    }
    bool anyLine = false, headerSeen = false, keySeen = false;
    while (read_line(file, line)) {
        anyLine = true;
        if (std::strcmp(line, HEADER_LINE) == 0) headerSeen = true;
        if (!text_split_key_value(line, key, value, VALUE_WIDTH, '=')) continue;
        bool matched = false;
        for (int i = 0; i < KEY_COUNT && !matched; ++i) {
            const SettingsKey& k = KEYS[i];
            bool alias = k.alias && text_equals_ignore_case(key, k.alias);
            if (!alias && !text_equals_ignore_case(key, k.name)) continue;
            matched = true;
            keySeen = true;
            seen[i] = k.read(*this, value, alias);
            if (!seen[i] && (k.flags & KEY_PROTECTED)) clearSecret = true;
        }
        if (matched) continue;
        if (text_equals_ignore_case(key, "AspectRatioAdjust")) {
            int32_t n = parse_number(value);
            AspectRatioAdjust = n >= 0 && n <= 2 ? n : 0;
        } else {
            read_favourite_line(*this, favourite, key, value);
        }
    }
    file_close(file);
    // Text with neither the header nor a single key is no settings file.
    const bool noSettings = anyLine && !headerSeen && !keySeen;
    if (noSettings) keepDamagedSettings("no settings in it");

    if (MultiPlayerCustomLuresCategory1 == 0 && MultiPlayerCustomLuresCategory2 == 0 &&
        MultiPlayerCustomLuresCategory3 == 0)
        MultiPlayerCustomLuresCategory1 = 65535;
    bool complete = !clearSecret && !noSettings;
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (seen[i] || (KEYS[i].flags & KEY_OPTIONAL)) continue;
        complete = false;
        if (std::strcmp(KEYS[i].name, "ServerTargetPort") == 0) ServerTargetPort = ServerPort;
    }
    updateScreenSize();
    guestNameFollowLanguage();
    if (!complete && !writeSettingsFile()) fileWriteFailed_ = true;
    if (ChatLogFile && g_chatLogConvertHook) g_chatLogConvertHook();
    return true;
}

bool Settings::writeSettingsFile() {
    // The secret store first: the file must never point at a value the store
    // does not hold.
    if (!storeSecrets()) return false;

    std::string out;
    out += HEADER_LINE;
    out += "\r\n\r\n";
    for (const SettingsKey& key : KEYS)
        if (!(key.flags & KEY_AFTER_FAVOURITES)) key.write(*this, key.name, out);
    if (favourites.count > 0) {
        out += "\r\n";
        out += FAVOURITES_LINE;
        out += "\r\n";
        for (int32_t i = 0; i < favourites.count; ++i) {
            auto* row = static_cast<NetworkGameRow*>(favourites.itemAt(i));
            if (!row) continue;
            out += "\r\n";
            put_line(out, "NetworkGameName", latin1_copy(row->hostName));
            if (row->addressHidden) {
                std::string text;
                if (scrambled(row->address, &text)) put_line(out, "NetworkGameAddressH", text);
            } else {
                put_line(out, "NetworkGameAddress", row->address ? row->address : "");
            }
            if (row->recordsHost) put_line(out, "NetworkGameRecords", "Yes");
            put_number(out, "NetworkGamePort", row->port);
        }
    }
    out += "\r\n";
    for (const SettingsKey& key : KEYS)
        if (key.flags & KEY_AFTER_FAVOURITES) key.write(*this, key.name, out);
    return atomic_write_file(settingsPath.c_str(), out.data(), out.size()) == 0;
}

bool Settings::readLanguageFile() {
    FILE* file = file_open(languagePath.c_str(), "rt");
    if (!file) {
        // There but not opened: no regular file (a folder, a FIFO, a device).
        if (platform::path_exists(languagePath))
            debug_log_text_text("Refused language file, not a regular file: ",
                                languagePath.c_str());
        return false;
    }
    // A damaged hand-off file (too big for one, or binary) hands nothing
    // over; it is said and removed like a read one.
    if (const char* damage = settings_file_damage(file)) {
        file_close(file);
        debug_log_line(("Damaged language file " + languagePath + " (" + damage +
                        "): the language stays as it was.")
                           .c_str());
        std::remove(languagePath.c_str());
        return false;
    }
    int language = 0;
    bool named = false;
    char line[LINE_SIZE];
    char key[LANGUAGE_WIDTH + 1];
    char value[LANGUAGE_WIDTH + 1];
    while (read_line(file, line)) {
        if (!text_split_key_value(line, key, value, LANGUAGE_WIDTH, '=')) continue;
        if (!text_equals_ignore_case(key, "Language")) continue;
        int found = language_index(value);
        if (found >= 0) {
            language = found;
            named = true;
        } else {
            debug_log_line(("Unknown language \"" + line_safe(value) + "\" in " + languagePath +
                            ", the line is ignored.")
                               .c_str());
        }
    }
    file_close(file);
    if (!named)
        debug_log_text_text("No known language in the language file, Finnish is taken: ",
                            languagePath.c_str());
    if (std::remove(languagePath.c_str()) != 0) return false;
    apply_text_language(language);
    if (language != Language) {
        Language = language;
        guestNameFollowLanguage();
        settingsChanged = 1;
    }
    commit();
    return true;
}

bool Settings::storeSecrets() {
    struct Protected {
        const char* name;
        std::string value;
    } values[] = {
        {SECRET_RESULT_LOG_PIN, ResultLogPIN},
        {SECRET_SPECTATOR_PASSWORD, SpectatorPassword.text ? SpectatorPassword.text : ""},
    };
    bool ok = true;
    for (Protected& p : values) {
        if (p.value.empty()) {
            if (!platform::secret_remove(secretFolder, p.name)) ok = false;
            continue;
        }
        std::string stored;
        bool same = platform::secret_load(secretFolder, p.name, &stored) && stored == p.value;
        if (!same && !platform::secret_store(secretFolder, p.name, p.value)) ok = false;
        std::fill(stored.begin(), stored.end(), '\0');
        std::fill(p.value.begin(), p.value.end(), '\0');
    }
    return ok;
}
