/*
 * Holds the user's settings in memory, loads them together with the game data on construction, and
 * writes back through commit what the changed flags mark. Many setters cut the text to its field
 * and raise settingsChanged only on a difference; the flag falls again after a successful write.
 * For a player profile the values go out as a blob during commit and come back through
 * applyProfileSettings, which limits them. The favourites are heap rows owned by the list here.
 * The screen size queries read g_settings and answer 0 or false while it is null.
 */
#include "core/settings.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/folders.h"
#include "core/network_game_row.h"
#include "core/profile_settings.h"
#include "core/start_options.h"
#include "core/text_table.h"
#include "core/text_utils.h"

Settings* g_settings = nullptr;
void (*g_chatLogConvertHook)() = nullptr;
const char* g_menuTextEntrySource = nullptr;

namespace {

struct ResolutionSize {
    int width, height, logicalWidth, logicalHeight;
};

// Resolution is the index into this table, so the order must stay. Five window sizes share the
// logical size 1280x720: index 2 is a 1280x1024 window with a 1280x720 logical screen.
constexpr ResolutionSize RESOLUTION_SIZES[RESOLUTION_COUNT] = {
    {1280, 720, 1280, 720}, {1280, 768, 1280, 720}, {1280, 1024, 1280, 720},
    {1280, 800, 1280, 720}, {1280, 960, 1280, 720}, {1920, 1080, 1920, 1080},
    {640, 480, 640, 480},
};

// Copies into a fixed field; true when the field changed.
bool assign_field(char* field, size_t size, const char* text) {
    char copy[SERVER_NAME_SIZE];
    // The limit is the smaller of the field and the local copy, each less one byte for the
    // terminator.
    size_t width = size - 1 < sizeof copy - 1 ? size - 1 : sizeof copy - 1;
    text_copy_cut(copy, text, width);
    // The comparison comes after the cut, so an overlong text whose kept part equals the field
    // counts as no change.
    if (std::strcmp(field, copy) == 0) return false;
    std::memcpy(field, copy, std::strlen(copy) + 1);
    return true;
}

uint8_t flag(uint8_t byte) {
    return byte ? 1 : 0;
}

} // namespace

Settings::Settings() {
    // The paths are set before the readers further down run.
    settingsPath = static_path("/settings.dat");
    gameDataFile = static_path("/game.dat");
    gameDataTempFile = static_path("/~game.dat");
    gameDataBackupFile = static_path("/game.dat.bak");
    languagePath = static_path("/instLang.dat");
    secretFolder = static_path();
    if (g_gameDataCareer && g_gameDataCareer->newChallenge)
        challengeTemplate = g_gameDataCareer->newChallenge();
    updateScreenSize();

    // The built-in service host is empty (no service is reached unless the
    // user names one); data\NetHostAddress.dat may set the addresses.
    readNetHostAddressFile();

    settingsChanged = 1;
    gameDataChanged = 1;
    readSettingsFile();
    // The profiles read their passwords from the secret store of the
    // settings that load them; before the constructor returns that is this
    // object, not yet g_settings.
    Settings* const current = g_settings;
    g_settings = this;
    loadGameData();
    // The earlier pointer is put back, not cleared, so a settings object that was already in use
    // stays the current one.
    g_settings = current;
    readLanguageFile();
    ensureEmptyTeamInfoSlot();
    // Whatever raised the flag while loading is dropped here, so the first commit writes the
    // settings file only after a later change or a failed write noted below.
    settingsChanged = 0;
    // What was taken back from the earlier copy or read out of a damaged
    // entry is written whole by the next commit.
    gameDataChanged = 0;
    for (GameDataPart part : {damage.cups, damage.profiles, damage.teams})
        if (part == GameDataPart::TakenBack || part == GameDataPart::PartlyRead)
            gameDataChanged = 1;
    // A file the reader could not write stays marked, so that the warning
    // shows and the next commit tries again.
    if (fileWriteFailed_) {
        settingsChanged = 1;
        settingsWriteFailed = 1;
    }
}

Settings::~Settings() {
    // Saving comes first, while the favourites and the challenge template still exist. The result
    // is not looked at, so a failure here is not reported.
    commit();
    freeFavourites();
    // The template came from newChallenge of the same hook table, so it goes back to the matching
    // deleteChallenge.
    if (challengeTemplate && g_gameDataCareer && g_gameDataCareer->deleteChallenge)
        g_gameDataCareer->deleteChallenge(challengeTemplate);
    challengeTemplate = nullptr;
}

bool Settings::commit() {
    bool ok = true;
    // The active profile gets its settings before the game data is checked, so a blob stored now
    // can go out in the same save.
    if (campaignManager) {
        CampaignPlayer* player = g_gameDataCareer->activeProfile(campaignManager);
        // The null buffer only asks for the size; the blob is stored only if the second call fills
        // exactly that many bytes.
        int32_t size = serializeForProfile(nullptr, 0);
        if (player && size > 0) {
            std::vector<uint8_t> blob(static_cast<size_t>(size));
            if (serializeForProfile(blob.data(), size) == size)
                g_gameDataCareer->storeProfileSettings(player, blob.data(), size);
        }
    }
    // The two files are saved independently: a failure of this one does not stop the game data.
    // The changed flag falls only on success, so the next commit tries a failed file again.
    if (settingsChanged) {
        if (writeSettingsFile()) {
            settingsChanged = 0;
            settingsWriteFailed = 0;
            fileWriteFailed_ = false;
        } else {
            settingsWriteFailed = 1;
            ok = false;
        }
    }
    if (isGameDataChanged()) {
        if (saveGameData()) {
            gameDataChanged = 0;
            gameDataWriteFailed = 0;
        } else {
            gameDataWriteFailed = 1;
            ok = false;
        }
    }
    return ok;
}

void Settings::updateScreenSize() {
    // A Resolution outside the table counts as index 0, so the screen size is never left at zero.
    int index = Resolution >= 0 && Resolution < RESOLUTION_COUNT ? Resolution : 0;
    // The logical sizes are taken, not the window's.
    resolution_sizes(index, nullptr, nullptr, &screenWidth, &screenHeight);
}

// ---- setters ----

void Settings::setLanguage(int language) {
    if (language < 0 || language >= TEXT_LANGUAGES) return;
    // This comes before the equality test, so a text table that holds another language is brought
    // into line even when Language already matches.
    if (g_textTable) g_textTable->language = language;
    if (Language == language) return;
    Language = language;
    // Language must be set by now, because the default name is chosen from it.
    guestNameFollowLanguage();
    settingsChanged = 1;
}

void Settings::guestNameFollowLanguage() {
    // The default player name in each language (FI, EN, RU, UA). Player
    // names are Latin: a name field refuses Cyrillic letters and hosts,
    // records hosts and the web pages carry names in Latin letters, so the
    // Russian and Ukrainian games take the English word rather than a name
    // the player could not type back.
    static const char* const kDefaults[TEXT_LANGUAGES] = {"Pelaaja", "Player", "Player", "Player"};
    if (Language < 0 || Language >= TEXT_LANGUAGES) return;
    bool isDefault = false;
    // The name is compared with the defaults of all languages, not just the previous one. With
    // Language 0, \"Player\" becomes \"Pelaaja\", even if the player typed it; a name outside the
    // list stays.
    for (const char* word : kDefaults)
        isDefault |= std::strcmp(word, GuestName) == 0;
    if (isDefault) text_copy_cut(GuestName, kDefaults[Language], sizeof GuestName - 1);
}

void Settings::setGuestName(const char* name) {
    if (assign_field(GuestName, sizeof GuestName, name)) settingsChanged = 1;
}

void Settings::setGuestNameFromEntry() {
    // The entry text is taken without a comparison, so the settings count as changed even if the
    // name is the same. With no source the name becomes empty.
    text_copy_cut(GuestName, g_menuTextEntrySource ? g_menuTextEntrySource : "",
                  sizeof GuestName - 1);
    settingsChanged = 1;
}

bool Settings::setCustomLureMasks(int mask1, int mask2, int mask3) {
    uint16_t m1 = static_cast<uint16_t>(mask1), m2 = static_cast<uint16_t>(mask2),
             m3 = static_cast<uint16_t>(mask3);
    // The test follows the cut to 16 bits, so 0x10000 counts as 0. Three empty masks are refused
    // and the old ones stay; one or two empty masks are accepted.
    if (m1 == 0 && m2 == 0 && m3 == 0) return false;
    MultiPlayerCustomLuresCategory1 = m1;
    MultiPlayerCustomLuresCategory2 = m2;
    MultiPlayerCustomLuresCategory3 = m3;
    settingsChanged = 1;
    return true;
}

void Settings::setSpectatorPassword(const char* text) {
    // Null keeps the current password, while an empty text or \"0\" clears it.
    if (!text) return;
    if (std::strcmp(text, "0") == 0) text = "";
    if (std::strcmp(SpectatorPassword.text, text) == 0) return;
    SpectatorPassword.assign(text);
    settingsChanged = 1;
}

void Settings::setResultLogPin(const char* text) {
    // As with the spectator password, \"0\" means none.
    if (text && std::strcmp(text, "0") == 0) text = "";
    if (assign_field(ResultLogPIN, sizeof ResultLogPIN, text)) settingsChanged = 1;
}

void Settings::setHostMinAllowedClientVersion(const char* text) {
    // The value lives in g_startOptions, not in this object, yet a change still marks the settings
    // for writing.
    if (assign_field(g_startOptions.hostMinClientVersion,
                     sizeof g_startOptions.hostMinClientVersion, text))
        settingsChanged = 1;
}

void Settings::setNetHost(const char* text) {
    // This and the next three setters change only the services in memory and do not raise
    // settingsChanged, so they cause no file write by themselves.
    text_copy_cut(services.netHost, text, SERVICE_TEXT_SIZE - 1);
}

void Settings::setNetHostPage(const char* text) {
    text_copy_cut(services.netHostPage, text, SERVICE_TEXT_SIZE - 1);
}

void Settings::setServiceHost(const char* text) {
    char copy[SERVICE_TEXT_SIZE];
    // The cut through a local buffer holds this text to the same length as the fixed service
    // fields.
    text_copy_cut(copy, text, SERVICE_TEXT_SIZE - 1);
    services.serviceHost.assign(copy);
}

void Settings::setServicePage(const char* text) {
    char copy[SERVICE_TEXT_SIZE];
    text_copy_cut(copy, text, SERVICE_TEXT_SIZE - 1);
    services.servicePage.assign(copy);
}

void Settings::setServiceUrls(const char* host) {
    char name[SERVICE_TEXT_SIZE];
    // The name is copied first because host may point into one of the fields that the loop below
    // overwrites.
    text_copy_cut(name, host ? host : "", SERVICE_TEXT_SIZE - 1);
    struct Address {
        char* host;
        int32_t* port;
        char* page;
        const char* target;
    };
    // Each entry points into services, so the loop writes the host, port and page of four services
    // directly.
    const Address addresses[] = {
        {services.netHost, &services.netHostPort, services.netHostPage,
         "/provetrki2/VT_hostlist/VT_hostlist.php"},
        {services.netRecordsHost, &services.netRecordsPort, services.netRecordsPage,
         "/provetrki2/DO_zodavar/DO_zodavar_server.php"},
        {services.netReportHost, &services.netReportPort, services.netReportPage,
         "/provetrki2/VT_report/VT_report.php"},
        {services.netHost2, &services.netHost2Port, services.netHost2Page,
         "/provetrki2/VT_hostlist/VT_hostlist.php"},
    };
    for (const Address& a : addresses) {
        text_copy_cut(a.host, name, SERVICE_TEXT_SIZE - 1);
        *a.port = SERVICE_DEFAULT_PORT;
        // The page is the scheme, the name and the target path joined, then cut to the field, so a
        // very long name loses the end of the path.
        text_copy_cut(a.page, (std::string("http://") + name + a.target).c_str(),
                      SERVICE_TEXT_SIZE - 1);
    }
    setServiceHost(name);
    // The file is read last, so the addresses it sets win over those just built from host.
    readNetHostAddressFile();
}

bool Settings::readNetHostAddressFile() {
    return net_host_address_read_file(NET_HOST_ADDRESS_FILE, &services);
}

// ---- favourites ----

NetworkGameRow* Settings::findFavourite(const char* name) {
    if (!name) name = "";
    for (int32_t i = 0; i < favourites.count; ++i) {
        auto* row = static_cast<NetworkGameRow*>(favourites.itemAt(i));
        // The match is exact, including case, and the first row wins.
        if (row && std::strcmp(row->hostName, name) == 0) return row;
    }
    return nullptr;
}

NetworkGameRow* Settings::findFavouriteAt(const char* address, int port) {
    // Null finds nothing here, whereas the lookup by name treats it as an empty name.
    if (!address) return nullptr;
    for (int32_t i = 0; i < favourites.count; ++i) {
        auto* row = static_cast<NetworkGameRow*>(favourites.itemAt(i));
        if (row && std::strcmp(row->address, address) == 0 && row->port == port) return row;
    }
    return nullptr;
}

void Settings::setFavouriteNetworkGame(const char* address, int port, const char* name,
                                       int hiddenMode, int recordsMode) {
    if (!address) address = "";
    // The name identifies a favourite: a known name with a new address moves its row, and does not
    // add a second one.
    NetworkGameRow* row = findFavourite(name);
    if (!row) {
        row = new NetworkGameRow();
        row->setAddress(address);
        row->port = port;
        row->setHostName(name);
        // A new row has no earlier value to keep, so a mode other than 1 counts as off.
        row->addressHidden = hiddenMode == 1 ? 1 : 0;
        row->recordsHost = recordsMode == 1 ? 1 : 0;
        // Set by hand because the port has no setter, and the text setters leave the flag alone
        // when the texts equal the initial empty ones.
        row->changed = 1;
        favourites.append(row);
        settingsChanged = 1;
        return;
    }
    // Mode 1 turns the flag on, 0 turns it off, and another value keeps what the row has.
    uint8_t hidden = hiddenMode == 1 ? 1 : hiddenMode == 0 ? 0 : row->addressHidden;
    // This must be worked out before the row takes the new address and port. With recordsMode -1,
    // a row going from port 4500 to 4501 loses recordsHost, while an unmoved row keeps it.
    const bool moved = std::strcmp(row->address, address) != 0 || row->port != port;
    // A flag kept for a name that now stands for another address would hand
    // the digests to a host nobody vouched for.
    uint8_t records = recordsMode == 1 ? 1 : recordsMode == 0 ? 0 : moved ? 0 : row->recordsHost;
    // Saving the same favourite again stops here, so it causes no file write.
    if (!moved && row->addressHidden == hidden && row->recordsHost == records) return;
    row->port = port;
    row->changed = 1;
    row->setAddress(address);
    if (row->addressHidden != hidden) row->addressHidden = hidden;
    row->recordsHost = records;
    settingsChanged = 1;
}

void Settings::removeFavouriteNetworkGame(NetworkGameRow* row) {
    // Only a row of this list is freed.
    if (!row || favourites.indexOf(row) < 0) return;
    // The row leaves the list before it is deleted, so the list never holds a freed pointer. The
    // caller's pointer is dead afterwards.
    favourites.remove(row);
    delete row;
    settingsChanged = 1;
}

void Settings::freeFavourites() {
    for (int32_t i = 0; i < favourites.count; ++i)
        delete static_cast<NetworkGameRow*>(favourites.itemAt(i));
    // The entries still point at deleted rows until this call. settingsChanged is not raised, so
    // emptying the list this way is not marked for saving.
    favourites.clear();
}

bool Settings::isServerAddressHidden(const char** nameOut) {
    // Cleared first, so the caller sees null both when the address is not hidden and when no
    // favourite matches it.
    if (nameOut) *nameOut = nullptr;
    if (!serverNameHidden) return false;
    if (nameOut) {
        NetworkGameRow* row = findFavouriteAt(ServerName, ServerTargetPort);
        if (row) *nameOut = row->hostName;
    }
    return true;
}

// ---- the profile settings blob ----

int32_t Settings::serializeForProfile(void* buffer, int32_t size) {
    ProfileSettings p;
    p.soundVolume = SoundVolume;
    p.musicEnabled = MusicEnabled;
    p.sfxEnabled = SfxEnabled;
    p.iceWindowSnowing = IceWindowSnowing;
    p.language = Language;
    text_copy_cut(p.serverName, ServerName, PROFILE_SETTINGS_MAX_SERVER_NAME);
    p.serverNameHidden = serverNameHidden;
    p.serverPort = ServerPort;
    p.chatLogFile = ChatLogFile;
    p.playLogFile = PlayLogFile;
    p.gamePriority = GamePriority;
    p.multiPlayerRandomLures = static_cast<uint8_t>(MultiPlayerRandomLures);
    p.alwaysOnTop = AlwaysOnTop;
    p.automaticHost = AutomaticHost;
    p.automaticHostWaitTime = AutomaticHostWaitTime;
    p.automaticClientSelect = AutomaticClientSelect;
    p.cheatDetectAutoBan = CheatDetectAutoBan;
    return profile_settings_write(p, buffer, size);
}

bool Settings::applyProfileSettings(const void* blob, int32_t size) {
    int32_t ownSize = serializeForProfile(nullptr, 0);
    if (blob && ownSize == size && ownSize > 0) {
        std::vector<uint8_t> own(static_cast<size_t>(ownSize));
        if (serializeForProfile(own.data(), ownSize) == ownSize &&
            std::memcmp(own.data(), blob, static_cast<size_t>(size)) == 0)
            return true;
    }
    ProfileSettings p;
    // The blob is read into a local first, so one that fails leaves the settings as they were.
    if (!profile_settings_read(blob, size, &p)) return false;
    // The blob is outside data: its values get the same limits as the file's.
    SoundVolume = p.soundVolume < 0 ? 0 : (p.soundVolume > 100 ? 100 : p.soundVolume);
    MusicEnabled = flag(p.musicEnabled);
    SfxEnabled = flag(p.sfxEnabled);
    IceWindowSnowing = flag(p.iceWindowSnowing);
    // An unknown language is skipped and the current one stays; the other values are still
    // applied.
    if (p.language >= 0 && p.language < TEXT_LANGUAGES) {
        Language = p.language;
        if (g_textTable) g_textTable->language = p.language;
        guestNameFollowLanguage();
    }
    text_copy_cut(ServerName, p.serverName, SERVER_NAME_SIZE - 1);
    ChatLogFile = flag(p.chatLogFile);
    PlayLogFile = flag(p.playLogFile);
    // Values above 3 fall back to 0 and are not cut to 3.
    MultiPlayerRandomLures = p.multiPlayerRandomLures <= 3 ? p.multiPlayerRandomLures : 0;
    AlwaysOnTop = flag(p.alwaysOnTop);
    AutomaticHost = flag(p.automaticHost);
    // The wait has a lower limit only: 3 or a negative number becomes 5, and 120 stays 120.
    AutomaticHostWaitTime = p.automaticHostWaitTime < 5 ? 5 : p.automaticHostWaitTime;
    AutomaticClientSelect = flag(p.automaticClientSelect);
    CheatDetectAutoBan = flag(p.cheatDetectAutoBan);
    // The hook runs whenever the chat log is on after applying, even if it was on before.
    if (ChatLogFile && g_chatLogConvertHook) g_chatLogConvertHook();
    settingsChanged = 1;
    return true;
}

// ---- free functions ----

int settings_screen_width() {
    return g_settings ? g_settings->screenWidth : 0;
}

int settings_screen_height() {
    return g_settings ? g_settings->screenHeight : 0;
}

bool settings_is_wide_1280() {
    // The width compared is the logical one, so the five 1280 window sizes and 1920x1080 pass, and
    // 640x480 does not.
    return g_settings && g_settings->screenWidth >= 1280;
}

bool settings_is_wide_1920() {
    return g_settings && g_settings->screenWidth >= 1920;
}

void resolution_sizes(int index, int* width, int* height, int* logicalWidth, int* logicalHeight) {
    // An index outside the table gives four zeros, and a null pointer just leaves out that value,
    // as updateScreenSize does for the window size.
    ResolutionSize r{0, 0, 0, 0};
    if (index >= 0 && index < RESOLUTION_COUNT) r = RESOLUTION_SIZES[index];
    if (width) *width = r.width;
    if (height) *height = r.height;
    if (logicalWidth) *logicalWidth = r.logicalWidth;
    if (logicalHeight) *logicalHeight = r.logicalHeight;
}
