#pragma once
// The one settings object: every user choice of the program, kept in
// settings.dat (key = value lines in the static folder, CRLF), completed when
// keys are missing and rewritten on every confirmed change; instLang.dat hands
// over the installer's language once. The career data in game.dat comes from
// the GameData base (core/game_data.h); the web-service addresses are the
// ServiceAddresses member (core/net_host_address.h).
//
// Every change marks the object changed; Settings::commit is the one save
// point and writes what is marked. A failed write sets a write-failed mark
// (read by the save-failure warning) and keeps the changed mark, so the next
// commit tries again.
//
// The result-log PIN and the spectator password never appear in settings.dat:
// their lines hold SETTINGS_PROTECTED_MARK and the values live in the secret
// store (platform/secret) next to the file.

#include <cstdint>
#include <string>

#include "core/dyn_string.h"
#include "core/game_data.h"
#include "core/list.h"
#include "core/net_host_address.h"

class ChallengeGame;
class NetworkGameRow;

// What the settings take from the folders that own a value, filled in by the
// program level at start-up: the host converts an old chat log when the chat
// log is on (nothing when unset), and the guest name is taken from the menus'
// text-entry buffer (an empty name when unset).
extern void (*g_chatLogConvertHook)();
extern const char* g_menuTextEntrySource;

// Resolution indices and their display and logical sizes.
constexpr int RESOLUTION_COUNT = 7;
// The names settings.dat spells the resolutions with, by index.
extern const char* const RESOLUTION_NAMES[RESOLUTION_COUNT];

// What a protected value's line holds instead of the value. It is longer than
// any PIN (31) or usable spectator password (19), so no clear value equals it.
constexpr char SETTINGS_PROTECTED_MARK[] = "<protected, kept in the secret store>";
// The largest settings.dat read: a few kilobytes of keys and favourites
// fit many times over.
constexpr int64_t SETTINGS_MAX_FILE_BYTES = 1 << 20;
// A damaged settings.dat is kept under its name with this added.
constexpr char SETTINGS_DAMAGED_SUFFIX[] = ".damaged";
// Secret-store names of the two protected values.
constexpr char SECRET_RESULT_LOG_PIN[] = "ResultLogPIN";
constexpr char SECRET_SPECTATOR_PASSWORD[] = "SpectatorPassword";

// Widths of the text settings (terminator included).
constexpr int GUEST_NAME_SIZE = 200;
constexpr int SERVER_NAME_SIZE = 500;
constexpr int RESULT_LOG_PIN_SIZE = 32;
// Device paths of the rod controller: up to 249 characters, like every value.
constexpr int CONTROLLER_COM_DEVICE_SIZE = 250;

class Settings : public GameData {
public:
    Settings();
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Saves what is marked: the profile blob to the current profile, then
    // settings.dat and game.dat. Returns true when nothing that was marked
    // failed to save.
    bool commit();

    // Reads settings.dat (see settings_file.cpp); false when it could not be
    // opened (it has then been written with the current values). A damaged
    // file (no regular file, over SETTINGS_MAX_FILE_BYTES, bytes no text
    // file holds, or nothing of a settings file in it) is logged and kept
    // as "settings.dat.damaged" before the current values are written.
    bool readSettingsFile();
    // Writes settings.dat with the current values, atomically; false on any
    // failure, in which case the old file is as it was.
    bool writeSettingsFile();
    // Takes over instLang.dat's language and deletes the file; false when the
    // file is missing or cannot be deleted.
    bool readLanguageFile();

    // Setters; each sets the settings-changed mark when the value changes
    // unless said otherwise.
    void setLanguage(int language); // 0 FI, 1 EN, 2 RU, 3 UA; other values are ignored
    void setGuestName(const char* name);
    void setGuestNameFromEntry(); // from the menus' text-entry buffer; always marks
    // A guest name still one language's default word ("Pelaaja", "Player")
    // becomes the word of the settings' language; a name of the player's
    // own stays. No mark: the default follows the language.
    void guestNameFollowLanguage();
    // The three 16-bit lure masks; refused (false) when all three are 0. Always marks.
    bool setCustomLureMasks(int mask1, int mask2, int mask3);
    void setSpectatorPassword(const char* text); // null is ignored; "0" means none
    void setResultLogPin(const char* text);      // at most 31 characters; "0" means none
    void setHostMinAllowedClientVersion(const char* text);
    // Hidden mode 1 hidden, 0 shown, any other value keeps a found row's
    // flag; the records mode sets the row's records-host flag the same way.
    void setFavouriteNetworkGame(const char* address, int port, const char* name, int hiddenMode,
                                 int recordsMode = -1);
    void removeFavouriteNetworkGame(NetworkGameRow* row);
    // Service addresses (at most 199 characters; null sets empty); no mark.
    void setNetHost(const char* text);
    void setNetHostPage(const char* text);
    void setServiceHost(const char* text);
    void setServicePage(const char* text);
    // The plain service addresses of a service host: the host list, the
    // records and report services and the second host list at that host,
    // port 80 and their default pages; then data\NetHostAddress.dat again,
    // so that its entries override them.
    void setServiceUrls(const char* host);

    // Queries.
    bool isAutomaticClientSelect() const { return AutomaticClientSelect || AutomaticHost; }
    // The server-name-hidden flag; when set and nameOut is given, *nameOut is
    // the name of the favourite with address ServerName and port
    // ServerTargetPort (null when none matches).
    bool isServerAddressHidden(const char** nameOut);
    // The favourite of exactly that name, null when none.
    NetworkGameRow* findFavourite(const char* name);
    // The first favourite with exactly that address and port, null when none.
    NetworkGameRow* findFavouriteAt(const char* address, int port);

    // Sets the logical screen size from Resolution.
    void updateScreenSize();

    // The profile settings blob of the current values into buffer (size
    // bytes); returns the blob's size, or only the size needed when buffer is
    // null; -1 when the buffer is too small.
    int32_t serializeForProfile(void* buffer, int32_t size);
    // Takes over a profile's blob: nothing changes when it equals the blob of
    // the current values; otherwise its values (not the port and priority) are
    // taken and the settings marked changed. False for a blob too short for
    // what it says it holds.
    bool applyProfileSettings(const void* blob, int32_t size);
    // Reads data\NetHostAddress.dat over the service addresses; false when it
    // does not exist.
    bool readNetHostAddressFile();

    // ---- marks (the game-data marks are GameData's) ----
    uint8_t settingsWriteFailed = 0;
    uint8_t settingsChanged = 0;

    // ---- the keys of settings.dat, in file order ----
    int32_t SoundVolume = 100; // 0..100
    uint8_t MusicEnabled = 1;
    int32_t SoundTrack = 0; // 0 random, 1..3
    uint8_t SfxEnabled = 1;
    int32_t Language = 0;    // 0 FI, 1 EN, 2 RU, 3 UA
    int32_t Resolution = 0;  // 0..6
    int32_t RefreshRate = 0; // hertz, 0 automatic
    uint8_t FullScreen = 0;
    uint8_t WindowedFullScreen = 0;
    int32_t FullScreenMonitor = 0; // 0 default, else a 1-based display number
    uint8_t AlwaysOnTop = 0;
    char GuestName[GUEST_NAME_SIZE] = "Pelaaja"; // game character set; see guestNameFollowLanguage
    char ServerName[SERVER_NAME_SIZE] = "127.0.0.1";
    int32_t ServerPort = 4500;
    int32_t ServerTargetPort = 4500;
    int32_t GamePriority = 1; // 1..3
    uint8_t IceWindowSnowing = 1;
    uint8_t ChatLogFile = 0;
    uint8_t PlayLogFile = 1;
    uint8_t AutomaticHost = 0;
    uint8_t HostHttpPage = 1;
    uint8_t HostOwnIpAddressHidden = 0;
    uint8_t HostAttackDetection = 1;
    uint8_t AutomaticClientSelect = 0;
    int32_t AutomaticHostWaitTime = 120; // at least 5
    int32_t ChatFilter = 0;              // 0..3
    int32_t MultiPlayerRandomLures = 1;  // 0 no, 1 yes, 2 all, 3 custom
    uint16_t MultiPlayerCustomLuresCategory1 = 65535;
    uint16_t MultiPlayerCustomLuresCategory2 = 0;
    uint16_t MultiPlayerCustomLuresCategory3 = 0;
    uint8_t RandomBaits = 1;
    uint8_t CheatDetectAutoBan = 0;
    uint8_t AlphaTextures = 1;
    int32_t MaxNetworkPlayers = 64; // held as 3 x players + 1
    uint8_t RecordsResetedNoteOnStartup = 0;
    uint8_t NetRecordsInfoOnStartup = 1;
    uint8_t LicenseAccepted = 0;  // the terms of use were accepted once
    int32_t FlashLightDetail = 1; // 1..2
    int32_t BanLevel = 2;         // 1..2
    uint8_t ShowAllNames = 1;
    int32_t ChatMode = 1; // 0 off, 1 on, 2 registered players only
    uint8_t HostChatAddressesVisible = 1;
    uint8_t BuddyCompatiblePlaylog = 0;
    uint8_t HostDailyRecords = 1;
    int32_t Details3D = 3; // 1..3
    uint8_t Vibra = 0;
    char ResultLogPIN[RESULT_LOG_PIN_SIZE] = ""; // empty: none
    int32_t ResultLogKeepDays = 0;               // 0 keeps every day
    DynString SpectatorPassword;                 // empty: none
    // "HostMinAllowedClientVersion" is held in g_startOptions.hostMinClientVersion.
    int32_t ControllerComPort = 0; // 0 off, 1..100
    // The rod controller's serial device in place of the port number's
    // "/dev/ttyUSB<n-1>"; empty: the rule. Written only when set.
    char ControllerComDevice[CONTROLLER_COM_DEVICE_SIZE] = "";

    // ---- derived and other values ----
    int32_t screenWidth = 1280; // the logical screen of Resolution
    int32_t screenHeight = 720;
    int32_t AspectRatioAdjust = 0; // 0..2; read, never written
    uint8_t serverNameHidden = 0;  // ServerName is written as "ServerNameH"
    // What the display device found the screen to support, by resolution.
    uint8_t resolutionAvailable[RESOLUTION_COUNT] = {1, 0, 0, 0, 0, 1, 1};
    uint8_t resolutionSupported[RESOLUTION_COUNT] = {};

    // The files in the static folder (game.dat's are GameData's); the secret
    // store's folder.
    std::string settingsPath;
    std::string languagePath;
    std::string secretFolder;

    // The favourite network games: NetworkGameRow rows, owned here.
    List favourites;

    // The web-service addresses.
    ServiceAddresses services;
    // The spare challenge state of the challenge screens when no profile is
    // chosen; owned, built by the career code (null when none is registered).
    ChallengeGame* challengeTemplate = nullptr;
    // The player's flashlight, toggled in the game; not stored in the file.
    uint8_t flashLightOn = 0;

private:
    void freeFavourites();
    // A write of the reader (the first file, or the completion of an older
    // one) failed; the constructor reports it instead of clearing the marks.
    bool fileWriteFailed_ = false;
    // Moves a damaged settings.dat aside as settings.dat.damaged, logging
    // its name and why.
    void keepDamagedSettings(const char* reason);
    // Settles the secret store for the two protected values; false when the
    // store could not be brought up to date.
    bool storeSecrets();
};

extern Settings* g_settings;

// The logical screen of the settings; 0 while there is no settings object.
int settings_screen_width();
int settings_screen_height();
bool settings_is_wide_1280();
bool settings_is_wide_1920();

// The display size and the logical size of a resolution index; zeros for
// other indices. Every output may be null.
void resolution_sizes(int index, int* width, int* height, int* logicalWidth, int* logicalHeight);

// "on" 1, "off" 0, "reg" 2, exactly; anything else gives 1 and *valid false.
int settings_parse_chat_mode(const char* text, bool* valid);
