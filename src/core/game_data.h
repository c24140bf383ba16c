#pragma once
// The saved career data of the Settings object: the saved cups, the
// team-info slots and the player profiles, kept together in game.dat, a
// tagged data file (core/data_file.h). Entries, in the order written
// (integers 32-bit little-endian):
//   "GAMEDATA_CUPS"      count, then count cup blobs back to back (each starts
//                        with its own total size), then a 132-byte trailer:
//                        version 0, first hard-cup flag (written 1), second
//                        hard-cup flag, 120 zero bytes
//   "GAMEDATA_CAMP"      the profile list block of the CampaignManager; only
//                        written when there are profiles
//   "GAMEDATA_TEAMINFO"  40-byte header: version 1, count of filled slots,
//                        slot mask (bit i set: slot i holds a set), 28 zero
//                        bytes; then one cup blob per filled slot in slot order
// game.dat is written in full to a temporary file in the same folder, flushed
// and synced, and only then renamed over the old file; a failed save leaves
// the old game.dat as it was. Once the new game.dat is in place the same
// bytes go to game.dat.bak, the earlier generation: an entry that fails its
// check in game.dat is taken from there.
//
// Settings derives from GameData, so these members and operations are the
// Settings members of the same names (g_settings->saveGameData() and so on).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/list.h"

class Cup;
class CampaignManager;
class CampaignPlayer;
class ChallengeGame;

// What game.dat needs of the career objects it holds: the saved cups and
// team-info sets (Cup) and the player profiles (CampaignManager, CampaignPlayer).
// The career folder fills it (career_register_game_data in
// career/career_game_data.h); the program level has that done before any
// GameData is made. Unfilled, a GameData has no profile list and reads no cup.
struct GameDataCareer {
    Cup* (*newCup)();
    void (*deleteCup)(Cup* cup);
    // Reads a cup blob of *size available bytes: 0, or -1 when refused; *size
    // becomes the blob's total size (0 when that is unreadable). A cup that
    // refused a blob of known size keeps its bytes and writes them back
    // unchanged, so the cup stays in its place in the list.
    int (*readCup)(Cup* cup, const void* blob, int32_t* size);
    // The full form of a cup with version-10 bags.
    std::vector<uint8_t> (*writeCup)(const Cup* cup, int version);
    // The version the cups entry writes a cup with.
    int (*cupVersion)(const Cup* cup);
    // The player names into the game character set, unless they are already.
    void (*convertCupNames)(Cup* cup);
    // Empties the players and races before a team-info copy is read in.
    void (*clearCupForCopy)(Cup* cup);
    bool (*cupChanged)(const Cup* cup);
    void (*setCupChanged)(Cup* cup, bool changed);
    // The team-information set of the team-captain screens; may be null.
    Cup* (*teamInfo)();

    CampaignManager* (*newCampaign)();
    void (*deleteCampaign)(CampaignManager* campaign);
    bool (*campaignNeedsSave)(const CampaignManager* campaign);
    int32_t (*campaignProfileCount)(const CampaignManager* campaign);
    // The "GAMEDATA_CAMP" block (clears the dirty mark), and its reader.
    std::vector<uint8_t> (*writeCampaign)(CampaignManager* campaign);
    bool (*readCampaign)(CampaignManager* campaign, const void* block, int32_t* available);
    void (*clearCampaignDirty)(CampaignManager* campaign);
    // The profile the settings are copied to (null when none is active).
    CampaignPlayer* (*activeProfile)(CampaignManager* campaign);
    void (*storeProfileSettings)(CampaignPlayer* player, const void* blob, int32_t size);
    // The spare challenge state of the settings (used without a profile).
    ChallengeGame* (*newChallenge)();
    void (*deleteChallenge)(ChallengeGame* challenge);
};

// The registered career operations; null until registered.
extern const GameDataCareer* g_gameDataCareer;
void game_data_register_career(const GameDataCareer* career);

// What a start found of one entry of game.dat.
enum class GameDataPart : uint8_t {
    Sound,      // read from game.dat (or nothing was there to read)
    TakenBack,  // damaged in game.dat, read from the earlier generation
    PartlyRead, // damaged in both: what read was taken, what did not is kept as it was
    Kept,       // could not be read (damaged, or written by a newer program): kept unread
    Lost,       // damaged, and neither generation holds it
};

// What loadGameData found of a damaged game.dat.
struct GameDataDamage {
    bool found = false;    // an entry was not Sound, or the file itself was damaged
    bool reported = false; // the same damaged content had been kept aside at an earlier start
    std::string keptAs;    // the copy of the damaged file; empty when none could be made
    GameDataPart cups = GameDataPart::Sound;
    GameDataPart profiles = GameDataPart::Sound;
    GameDataPart teams = GameDataPart::Sound;
};

constexpr int GAMEDATA_MAX_TEAMINFO_SLOTS = 32;
// The largest game.dat read: far above what cups, careers and team slots
// take, and small enough that a huge file cannot exhaust the memory.
constexpr int64_t GAMEDATA_MAX_FILE_BYTES = 64 << 20;
// While the slot list is shorter than this and every slot holds a set, one
// empty slot is kept at the end for the next set to go into.
constexpr int GAMEDATA_TEAMINFO_KEEP_EMPTY_BELOW = 10;
constexpr int GAMEDATA_TEAMINFO_HEADER_SIZE = 40;
constexpr int GAMEDATA_CUPS_TRAILER_SIZE = 132;

extern const char GAMEDATA_CUPS_NAME[];     // "GAMEDATA_CUPS"
extern const char GAMEDATA_TEAMINFO_NAME[]; // "GAMEDATA_TEAMINFO"
extern const char GAMEDATA_CAMP_NAME[];     // "GAMEDATA_CAMP"

class GameData {
public:
    // Empty lists, a new CampaignManager, both hard-cup flags clear. The two
    // file paths are empty (nothing is read or written) until Settings sets
    // them at construction: static_path("/game.dat") and static_path("/~game.dat").
    GameData();
    // Frees the saved cups, every team-info slot and the CampaignManager.
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // Writes game.dat through ~game.dat. True only when every entry, the
    // checksum, the flush and sync to disk and the rename succeeded; then
    // the changed flag of every saved cup and filled slot is cleared. On
    // failure the old game.dat is untouched and the flags stay set.
    bool saveGameData();
    // Reads game.dat (completing an interrupted save first, when only
    // ~game.dat is there). True when the cups entry was read. A damaged file
    // (failing its whole-file checksum, empty, too big or unreadable) is
    // first kept aside as "game.dat.damaged-YYYYMMDD-HHMMSS", once per
    // damaged content; then a left-over ~game.dat that passes is read in its
    // place. Otherwise each entry that passes its own check is read from
    // game.dat, each that does not is taken from the earlier generation, and
    // where neither holds it whole, the cups and profiles of the damaged
    // entry that read are taken and the others kept as they were, to be
    // written back by the next save. What was found is left in damage and,
    // unless it was found before, noted for the player (core/damaged_data.h).
    // A left-over ~game.dat beside game.dat is removed afterwards.
    bool loadGameData();
    // The reading of loadGameData, from game.dat itself.
    bool readGameDataFile();
    // Copies the game.dat just put in place to the earlier generation, once
    // it reads back sound; false when that could not be done (game.dat
    // itself is saved either way).
    bool writeEarlierGeneration();
    // The same over the bytes of a whole game.dat (the loader reads the file
    // and calls this). Frees the saved cups and slots first. Bytes failing
    // the whole-file checksum are logged, and only the entries whose own
    // checksums pass are read.
    bool loadGameDataBytes(const void* data, size_t size);
    // The same with an earlier generation (null or empty: none) to take
    // damaged entries from; fills damage.
    bool loadGameDataBytes(const void* data, size_t size, const void* earlier, size_t earlierSize);

    // The game-data-changed mark, a changed saved cup or filled slot, or a
    // change the CampaignManager reports.
    bool isGameDataChanged();

    // Saved cups: the list owns them.
    void addCup(Cup* cup);    // appends and sets the game-data-changed mark
    void removeCup(Cup* cup); // removes, deletes and sets the mark
    void freeCups();

    // Copies g_teamInfo into slot (0..31) by serialising it and reading it
    // back (a new cup for an empty slot), marks the slot changed, saves
    // game.dat and keeps one empty slot. False when there is nothing to copy,
    // the slot is out of range, the copy fails or the save fails.
    bool storeTeamInfoSlot(int slot);
    void freeTeamInfoSlots();
    void ensureEmptyTeamInfoSlot();
    // The "GAMEDATA_TEAMINFO" form of the first 32 slots.
    std::vector<uint8_t> serializeTeamInfoSlots();
    // Rebuilds the slots from that form (the old slots are freed first).
    // False for a blob shorter than the header or when a cup blob does not
    // read; the cups that did read are kept in their slots.
    bool loadTeamInfoSlots(const void* blob, size_t size);

    // The "GAMEDATA_CUPS" form of the saved cups, and its reader (appends to
    // the saved cups; true when the count could be read). After a cup blob
    // whose size cannot be trusted, the rest of the entry is kept as it was
    // and written back after the cups that read.
    std::vector<uint8_t> serializeCups();
    bool loadCups(const void* blob, size_t size);

    uint8_t gameDataChanged = 0;     // the game-data-changed mark
    uint8_t gameDataWriteFailed = 0; // set by Settings::commit when a save failed

    CampaignManager* campaignManager = nullptr; // owned; the player profiles
    List cups;                                  // Cup*, owned
    List teamInfoSlots;                         // Cup* or null (an empty slot), owned
    uint8_t hardCupFlag = 0;                    // restored from game.dat, saved as 1
    uint8_t hardCupOpened = 0;                  // the hard cup has been opened

    std::string gameDataFile;       // static folder + "/game.dat"
    std::string gameDataTempFile;   // static folder + "/~game.dat"
    std::string gameDataBackupFile; // static folder + "/game.dat.bak"; empty: none kept

    GameDataDamage damage; // what the last load found

    // A profile block this program could not read (written by a newer one,
    // or damaged in both generations): written back unchanged while no
    // profile of this program's own is there to save.
    std::vector<uint8_t> heldProfileBlock;
    // The unread rest of a damaged cups entry and how many cups it counts.
    std::vector<uint8_t> heldCupsTail;
    int32_t heldCupsTailCount = 0;
};
