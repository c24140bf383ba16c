#include "core/game_data.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "core/damaged_data.h"
#include "core/data_file.h"
#include "core/debug_log.h"
#include "core/file_utils.h"
#include "core/folders.h"
#include "platform/clock.h"
#include "platform/file_sync.h"
#include "platform/folders.h"

const char GAMEDATA_CUPS_NAME[] = "GAMEDATA_CUPS";
const char GAMEDATA_TEAMINFO_NAME[] = "GAMEDATA_TEAMINFO";
const char GAMEDATA_CAMP_NAME[] = "GAMEDATA_CAMP";

const GameDataCareer* g_gameDataCareer = nullptr;

void game_data_register_career(const GameDataCareer* career) {
    g_gameDataCareer = career;
}

namespace {

constexpr int32_t kCupsTrailerVersion = 0;
constexpr int32_t kTeamInfoVersion = 1;
Cup* slot_cup(List& slots, int32_t index) {
    return static_cast<Cup*>(slots.itemAt(index));
}

enum class BlobRead {
    Read,    // a cup was read
    Refused, // the cup reader refused the blob; reading goes on after it
    End,     // a blob of size 0: the list ends here
    Broken,  // a size that cannot be trusted: nothing after it can be found
};

// Reads the cup blob at the reader's position, bounded by the blob's own
// size field and by the bytes that remain, and steps over it.
BlobRead read_cup_blob(ByteReader& in, Cup** out) {
    *out = nullptr;
    if (in.remaining() < 4) return BlobRead::Broken;
    ByteReader peek(in.cursor(), 4);
    int32_t total = peek.i32();
    if (total == 0) return BlobRead::End;
    if (total < 4 || static_cast<uint64_t>(total) > in.remaining()) return BlobRead::Broken;
    const GameDataCareer* career = g_gameDataCareer;
    if (!career) return BlobRead::Broken;
    Cup* cup = career->newCup();
    int32_t used = total;
    int result = career->readCup(cup, in.cursor(), &used);
    if (used <= 0) {
        career->deleteCup(cup);
        return BlobRead::End;
    }
    in.skip(static_cast<uint64_t>(total));
    if (result != 0) {
        // The cup keeps the bytes it refused and writes them back in place:
        // a blob of a newer program survives this one's saves.
        *out = cup;
        return BlobRead::Refused;
    }
    career->convertCupNames(cup);
    *out = cup;
    return BlobRead::Read;
}

// Removes a temporary file left by a failed save; only a regular file, so a
// temporary path that names a device or a folder is never touched.
void remove_failed_temp(const std::string& path) {
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() == std::filesystem::file_type::regular)
        std::filesystem::remove(path, ec);
}

// The whole-file checksum test of a data file held in memory: the last four
// bytes against the running checksum of every byte before them, by the
// header kind's rule.
bool whole_file_checksum_ok(const uint8_t* data, size_t size) {
    if (size < DATAFILE_KIND_BYTES + 4) return false;
    DataFile probe;
    if (!probe.openMemory(data, size, -1)) return false;
    int kind = probe.kind();
    probe.close();
    ByteReader tail(data + size - 4, 4);
    uint32_t stored = tail.u32();
    return datafile_checksum(data, static_cast<int64_t>(size - 4), kind) == stored;
}

// A game.dat that fails its checksum is copied aside under a dated name
// before anything can overwrite it, so that nothing of it is lost.
std::string damaged_aside_path(const std::string& path) {
    const platform::LocalTime t = platform::clock_local_time();
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".damaged-%04d%02d%02d-%02d%02d%02d", t.year, t.month,
                  t.day, t.hour, t.minute, t.second);
    return path + suffix;
}

// A copy of the same damaged content kept at an earlier start, if any: one
// copy is kept per damaged content, however often it is found.
std::string earlier_aside_copy(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    const std::filesystem::path file(path);
    const std::string prefix = file.filename().string() + ".damaged-";
    for (const auto& e : std::filesystem::directory_iterator(file.parent_path(), ec)) {
        if (e.path().filename().string().rfind(prefix, 0) != 0) continue;
        if (!e.is_regular_file(ec) || e.file_size(ec) != bytes.size()) continue;
        std::vector<uint8_t> kept;
        bool opened = false;
        if (file_read_all(e.path().string().c_str(), GAMEDATA_MAX_FILE_BYTES, &kept, &opened) &&
            kept == bytes)
            return e.path().string();
    }
    return "";
}

// Keeps the damaged bytes aside; the copy's path goes into damage, and
// damage.reported is set when the same content had been kept before.
void keep_damaged_aside(const std::string& path, const std::vector<uint8_t>& bytes,
                        GameDataDamage* damage) {
    if (path.empty()) return;
    damage->found = true;
    std::string aside = earlier_aside_copy(path, bytes);
    if (!aside.empty()) {
        damage->reported = true;
        damage->keptAs = aside;
        debug_log_text_text("Damaged game data already kept as ", aside.c_str());
        return;
    }
    aside = damaged_aside_path(path);
    if (atomic_write_file(aside.c_str(), bytes.data(), bytes.size()) == 0) {
        damage->keptAs = aside;
        debug_log_text_text("Damaged game data kept as ", aside.c_str());
    } else {
        debug_log_text_text("Damaged game data could not be kept as ", aside.c_str());
    }
}

struct FoundEntry {
    bool present = false;
    int status = DATAFILE_NOT_FOUND;
    std::vector<uint8_t> data;
    bool sound() const { return present && status == DATAFILE_OK; }
};

// The three entries of a game.dat held in memory; the first entry of each
// name counts, as a lookup by name would find it.
struct EntryScan {
    bool wholeOk = false;
    FoundEntry cups, teams, camp;
};

EntryScan scan_entries(const uint8_t* bytes, size_t size) {
    EntryScan scan;
    if (!bytes) return scan;
    scan.wholeOk = whole_file_checksum_ok(bytes, size);
    DataFile in;
    if (!in.openMemory(bytes, size, -1)) return scan;
    for (;;) {
        char name[DATAFILE_MAX_NAME + 1];
        int status = DATAFILE_NOT_FOUND;
        std::vector<uint8_t> entry = in.readNextEntry(name, sizeof name, &status);
        if (status != DATAFILE_OK && status != DATAFILE_BAD_CHECKSUM &&
            status != DATAFILE_READ_ERROR)
            break;
        FoundEntry* wanted = nullptr;
        if (std::strcmp(name, GAMEDATA_CUPS_NAME) == 0) wanted = &scan.cups;
        if (std::strcmp(name, GAMEDATA_TEAMINFO_NAME) == 0) wanted = &scan.teams;
        if (std::strcmp(name, GAMEDATA_CAMP_NAME) == 0) wanted = &scan.camp;
        if (wanted && !wanted->present) {
            wanted->present = true;
            wanted->status = status;
            wanted->data = std::move(entry);
        }
        if (status == DATAFILE_READ_ERROR) break; // nothing after it can be found
    }
    in.close();
    return scan;
}

// Which bytes an entry is read from: game.dat's own when they pass their
// check, else the earlier generation's, else the damaged ones. A sound file
// without the entry simply has none (no profiles are saved without profiles).
const FoundEntry* pick_entry(const EntryScan& now, const FoundEntry& entry,
                             const FoundEntry* earlier, GameDataPart* part, const char* name) {
    *part = GameDataPart::Sound;
    if (entry.sound()) return &entry;
    if (!entry.present && now.wholeOk) return nullptr;
    if (entry.present)
        debug_log_text_text("Settings::loadGameData -> damaged entry ", name);
    else
        debug_log_text_text("Settings::loadGameData -> missing entry ", name);
    if (earlier && earlier->sound()) {
        debug_log_text_text("Settings::loadGameData -> taken from the earlier copy: ", name);
        *part = GameDataPart::TakenBack;
        return earlier;
    }
    if (entry.present && !entry.data.empty()) {
        *part = GameDataPart::PartlyRead;
        return &entry;
    }
    *part = GameDataPart::Lost;
    return nullptr;
}

DamagedOutcome outcome_of(GameDataPart part) {
    switch (part) {
    case GameDataPart::TakenBack:
        return DamagedOutcome::TakenBack;
    case GameDataPart::PartlyRead:
        return DamagedOutcome::PartlyRead;
    case GameDataPart::Kept:
        return DamagedOutcome::Kept;
    default:
        return DamagedOutcome::Lost;
    }
}

// Tells the player (through the front end) what became of a damaged game.dat.
void note_damage(const std::string& path, const GameDataDamage& damage) {
    if (!damage.found || damage.reported) return;
    DamagedDataNote note;
    note.file = DamagedFile::GameData;
    note.path = path;
    note.keptAs = damage.keptAs;
    const std::pair<DamagedPart, GameDataPart> parts[] = {{DamagedPart::Profiles, damage.profiles},
                                                          {DamagedPart::Cups, damage.cups},
                                                          {DamagedPart::TeamInfo, damage.teams}};
    for (const auto& [what, part] : parts)
        if (part != GameDataPart::Sound) note.parts.emplace_back(what, outcome_of(part));
    damaged_data_note(note);
}

} // namespace

GameData::GameData()
    : campaignManager(g_gameDataCareer ? g_gameDataCareer->newCampaign() : nullptr) {}

GameData::~GameData() {
    freeCups();
    freeTeamInfoSlots();
    if (campaignManager) g_gameDataCareer->deleteCampaign(campaignManager);
    campaignManager = nullptr;
}

bool GameData::isGameDataChanged() {
    if (gameDataChanged) return true;
    for (int32_t i = 0; i < cups.count; ++i) {
        Cup* cup = static_cast<Cup*>(cups.itemAt(i));
        if (cup && g_gameDataCareer->cupChanged(cup)) return true;
    }
    for (int32_t i = 0; i < teamInfoSlots.count; ++i) {
        Cup* cup = slot_cup(teamInfoSlots, i);
        if (cup && g_gameDataCareer->cupChanged(cup)) return true;
    }
    return campaignManager && g_gameDataCareer->campaignNeedsSave(campaignManager);
}

void GameData::addCup(Cup* cup) {
    if (!cup) return;
    cups.append(cup);
    gameDataChanged = 1;
}

void GameData::removeCup(Cup* cup) {
    if (!cup || cups.indexOf(cup) < 0) return;
    cups.remove(cup);
    g_gameDataCareer->deleteCup(cup);
    gameDataChanged = 1;
}

void GameData::freeCups() {
    for (int32_t i = 0; i < cups.count; ++i)
        if (Cup* cup = static_cast<Cup*>(cups.itemAt(i))) g_gameDataCareer->deleteCup(cup);
    cups.clear();
}

void GameData::freeTeamInfoSlots() {
    for (int32_t i = 0; i < teamInfoSlots.count; ++i)
        if (Cup* cup = slot_cup(teamInfoSlots, i)) g_gameDataCareer->deleteCup(cup);
    teamInfoSlots.clear();
}

void GameData::ensureEmptyTeamInfoSlot() {
    if (teamInfoSlots.count >= GAMEDATA_TEAMINFO_KEEP_EMPTY_BELOW) return;
    for (int32_t i = 0; i < teamInfoSlots.count; ++i)
        if (!slot_cup(teamInfoSlots, i)) return;
    teamInfoSlots.append(nullptr);
}

bool GameData::storeTeamInfoSlot(int slot) {
    const GameDataCareer* career = g_gameDataCareer;
    Cup* teamInfo = career ? career->teamInfo() : nullptr;
    if (!teamInfo || slot < 0 || slot >= GAMEDATA_MAX_TEAMINFO_SLOTS) return false;
    while (teamInfoSlots.count <= slot)
        teamInfoSlots.append(nullptr);
    std::vector<uint8_t> blob = career->writeCup(teamInfo, 1);
    if (blob.empty() || blob.size() > INT32_MAX) return false;

    Cup* cup = slot_cup(teamInfoSlots, slot);
    bool fresh = cup == nullptr;
    if (fresh) cup = career->newCup();
    career->clearCupForCopy(cup);
    int32_t used = static_cast<int32_t>(blob.size());
    if (career->readCup(cup, blob.data(), &used) != 0) {
        if (fresh) career->deleteCup(cup);
        return false;
    }
    if (fresh) teamInfoSlots.seek(slot)->item = cup;
    career->setCupChanged(cup, true);
    bool saved = saveGameData();
    ensureEmptyTeamInfoSlot();
    return saved;
}

std::vector<uint8_t> GameData::serializeTeamInfoSlots() {
    ByteWriter out;
    out.i32(kTeamInfoVersion);
    out.i32(0); // count, filled in below
    out.u32(0); // mask, filled in below
    for (int i = 0; i < 28; ++i)
        out.u8(0);
    int32_t count = 0;
    uint32_t mask = 0;
    int32_t slots = std::min(teamInfoSlots.count, int32_t{GAMEDATA_MAX_TEAMINFO_SLOTS});
    for (int32_t i = 0; i < slots; ++i) {
        Cup* cup = slot_cup(teamInfoSlots, i);
        if (!cup) continue;
        std::vector<uint8_t> blob = g_gameDataCareer->writeCup(cup, 1);
        if (blob.size() < 4) continue; // no blob a reader could step over
        out.bytes(blob.data(), blob.size());
        mask |= 1u << i;
        ++count;
    }
    std::vector<uint8_t> bytes = std::move(out.data());
    store_le32(bytes.data() + 4, static_cast<uint32_t>(count));
    store_le32(bytes.data() + 8, mask);
    return bytes;
}

bool GameData::loadTeamInfoSlots(const void* blob, size_t size) {
    freeTeamInfoSlots();
    if (!blob || size < GAMEDATA_TEAMINFO_HEADER_SIZE) return false;
    ByteReader in(blob, size);
    in.i32(); // version
    int32_t count = in.i32();
    uint32_t mask = in.u32();
    in.skip(28);
    if (!in.ok() || count < 0) return false;

    bool ok = true;
    int slot = 0;
    for (int32_t b = 0; b < count; ++b) {
        int next = slot;
        while (next < GAMEDATA_MAX_TEAMINFO_SLOTS && !(mask >> next & 1u))
            ++next;
        if (next >= GAMEDATA_MAX_TEAMINFO_SLOTS) {
            ok = false; // more sets than marked slots
            break;
        }
        for (; slot < next; ++slot)
            teamInfoSlots.append(nullptr);
        Cup* cup = nullptr;
        BlobRead read = read_cup_blob(in, &cup);
        if (read != BlobRead::Read) ok = false;
        if (read == BlobRead::End || read == BlobRead::Broken) break;
        teamInfoSlots.append(cup); // a refused set leaves its slot empty
        ++slot;
    }
    return ok;
}

std::vector<uint8_t> GameData::serializeCups() {
    ByteWriter out;
    out.i32(0); // count, filled in below
    int32_t count = 0;
    for (int32_t i = 0; i < cups.count; ++i) {
        Cup* cup = static_cast<Cup*>(cups.itemAt(i));
        if (!cup) continue;
        std::vector<uint8_t> blob =
            g_gameDataCareer->writeCup(cup, g_gameDataCareer->cupVersion(cup));
        if (blob.size() < 4) continue;
        out.bytes(blob.data(), blob.size());
        ++count;
    }
    if (!heldCupsTail.empty()) {
        // The unread rest of a damaged entry goes back as it was, its own
        // trailer included.
        out.bytes(heldCupsTail.data(), heldCupsTail.size());
        count += heldCupsTailCount;
    } else {
        out.i32(kCupsTrailerVersion);
        out.i32(1);
        out.i32(hardCupOpened ? 1 : 0);
        for (int i = 0; i < GAMEDATA_CUPS_TRAILER_SIZE - 12; ++i)
            out.u8(0);
    }
    std::vector<uint8_t> bytes = std::move(out.data());
    store_le32(bytes.data(), static_cast<uint32_t>(count));
    return bytes;
}

bool GameData::loadCups(const void* blob, size_t size) {
    if (!blob) return false;
    ByteReader in(blob, size);
    int32_t count = in.i32();
    if (!in.ok()) return false;
    for (int32_t i = 0; i < count; ++i) {
        const uint8_t* at = in.cursor();
        const size_t left = in.remaining();
        Cup* cup = nullptr;
        BlobRead read = read_cup_blob(in, &cup);
        if (cup) addCup(cup);
        if (read == BlobRead::Broken) {
            // After a damaged blob the trailer cannot be found either; the
            // rest is kept for the next save to write back.
            if (left > 0) {
                heldCupsTail.assign(at, at + left);
                heldCupsTailCount = count - i;
                debug_log_line("Settings::loadGameData -> the rest of the cups could not be read, "
                               "it is kept as it was.");
            }
            return true;
        }
        if (read == BlobRead::End) break;
    }
    int32_t version = in.i32();
    int32_t first = in.i32();
    int32_t second = in.i32();
    if (in.ok() && version >= 0) {
        hardCupFlag = first ? 1 : 0;
        hardCupOpened = second ? 1 : 0;
    }
    return true;
}

bool GameData::saveGameData() {
    bool ok = false;
    if (!gameDataFile.empty()) {
        // A name of this save's own, as every atomic save has: two writers
        // never meet in one temporary file. A left-over ~game.dat of an
        // older save is still read at start (loadGameData).
        const std::string temp = atomic_temp_path(gameDataFile.c_str());
        DataFile out;
        if (out.createExclusive(temp.c_str()) == 0) {
            std::vector<uint8_t> cupsEntry = serializeCups();
            ok = out.writeEntry(GAMEDATA_CUPS_NAME, cupsEntry.data(),
                                static_cast<int32_t>(cupsEntry.size())) == 0;
            const bool ownProfiles =
                campaignManager && g_gameDataCareer->campaignProfileCount(campaignManager) > 0;
            if (ok && (ownProfiles || !heldProfileBlock.empty())) {
                // A block this program could not read goes back as it was
                // until profiles of its own take its place (its copy stays
                // in the damaged file kept aside, which the player was told of).
                std::vector<uint8_t> camp = ownProfiles
                                                ? g_gameDataCareer->writeCampaign(campaignManager)
                                                : heldProfileBlock;
                ok = camp.size() <= INT32_MAX &&
                     out.writeEntry(GAMEDATA_CAMP_NAME, camp.data(),
                                    static_cast<int32_t>(camp.size())) == 0;
                if (ok && ownProfiles && !heldProfileBlock.empty()) {
                    debug_log_line("Settings::saveGameData -> the unread profile block is "
                                   "replaced by this program's profiles.");
                    heldProfileBlock.clear();
                }
            }
            if (ok) {
                std::vector<uint8_t> teams = serializeTeamInfoSlots();
                ok = out.writeEntry(GAMEDATA_TEAMINFO_NAME, teams.data(),
                                    static_cast<int32_t>(teams.size())) == 0;
            }
            // The checksum, flush, sync and close; a full disk shows up here
            // at the latest.
            if (out.finish() != 0) ok = false;
            if (ok && atomic_replace_file(temp.c_str(), gameDataFile.c_str()) != 0) ok = false;
        }
        if (!ok) remove_failed_temp(temp);
        if (ok) writeEarlierGeneration();
    }
    if (!ok) {
        // Serialising the profiles cleared their change marks; this mark
        // makes the next commit try again.
        gameDataChanged = 1;
        return false;
    }
    for (int32_t i = 0; i < cups.count; ++i) {
        Cup* cup = static_cast<Cup*>(cups.itemAt(i));
        if (cup) g_gameDataCareer->setCupChanged(cup, false);
    }
    for (int32_t i = 0; i < teamInfoSlots.count; ++i) {
        Cup* cup = slot_cup(teamInfoSlots, i);
        if (cup) g_gameDataCareer->setCupChanged(cup, false);
    }
    if (campaignManager && g_gameDataCareer->campaignProfileCount(campaignManager) == 0)
        g_gameDataCareer->clearCampaignDirty(campaignManager);
    return true;
}

bool GameData::loadGameData() {
    freeCups();
    freeTeamInfoSlots();
    // Only ~game.dat there: a save of an older version was interrupted after
    // the old file went.
    if (!file_exists(gameDataFile.c_str()) && file_exists(gameDataTempFile.c_str()))
        atomic_replace_file(gameDataTempFile.c_str(), gameDataFile.c_str());
    const bool result = readGameDataFile();
    // The left-over ~game.dat has had its use (read above where it was
    // needed): it goes, so it is never taken for a newer save later.
    if (!gameDataTempFile.empty() && file_exists(gameDataTempFile.c_str()) &&
        platform::file_remove(gameDataTempFile.c_str()))
        debug_log_text_text("Removed the temporary file of an interrupted save: ",
                            gameDataTempFile.c_str());
    return result;
}

bool GameData::writeEarlierGeneration() {
    if (gameDataBackupFile.empty()) return false;
    std::vector<uint8_t> written;
    bool opened = false;
    if (!file_read_all(gameDataFile.c_str(), GAMEDATA_MAX_FILE_BYTES, &written, &opened) ||
        !opened || !whole_file_checksum_ok(written.data(), written.size()) ||
        atomic_write_file(gameDataBackupFile.c_str(), written.data(), written.size()) != 0) {
        debug_log_text_text("The earlier copy of the game data could not be written: ",
                            gameDataBackupFile.c_str());
        return false;
    }
    return true;
}

namespace {

// The earlier generation's bytes; empty when there is none or it cannot be read.
std::vector<uint8_t> read_earlier_generation(const std::string& path) {
    std::vector<uint8_t> bytes;
    bool opened = false;
    if (path.empty() || !file_read_all(path.c_str(), GAMEDATA_MAX_FILE_BYTES, &bytes, &opened) ||
        !opened)
        bytes.clear();
    return bytes;
}

} // namespace

bool GameData::readGameDataFile() {
    damage = GameDataDamage();
    std::vector<uint8_t> bytes;
    bool opened = false;
    bool readOk = file_read_all(gameDataFile.c_str(), GAMEDATA_MAX_FILE_BYTES, &bytes, &opened);
    if (!opened) {
        // Something that is no regular file (a FIFO, a device, a folder) is
        // refused without waiting on it, and said so.
        if (platform::path_exists(gameDataFile))
            debug_log_text_text("Refused game data, not a regular file: ", gameDataFile.c_str());
        debug_log_line("Settings::loadGameData -> no game data.");
        return false;
    }
    if (!readOk) {
        debug_log_line("Settings::loadGameData -> error in data!");
        // Too big or unreadable: moved aside whole under a dated name, so
        // the next commit does not write over it.
        damage.found = true;
        const std::string aside = damaged_aside_path(gameDataFile);
        if (platform::file_rename(gameDataFile.c_str(), aside.c_str())) {
            damage.keptAs = aside;
            debug_log_text_text("Damaged game data kept as ", aside.c_str());
        } else {
            debug_log_text_text("Damaged game data could not be kept as ", aside.c_str());
        }
        bytes.clear();
    } else if (bytes.empty()) {
        // An empty game.dat is no game data of a new player: a save was cut
        // short or the disk lost it.
        debug_log_line("Settings::loadGameData -> game.dat is empty.");
        keep_damaged_aside(gameDataFile, bytes, &damage);
    } else if (!whole_file_checksum_ok(bytes.data(), bytes.size())) {
        keep_damaged_aside(gameDataFile, bytes, &damage);
        // A save that was interrupted before its rename may have left a
        // sound copy behind.
        std::vector<uint8_t> left;
        bool leftOpened = false;
        if (file_read_all(gameDataTempFile.c_str(), GAMEDATA_MAX_FILE_BYTES, &left, &leftOpened) &&
            leftOpened && whole_file_checksum_ok(left.data(), left.size())) {
            debug_log_line("Settings::loadGameData -> read the left-over ~game.dat.");
            const GameDataDamage fileDamage = damage;
            const bool read = loadGameDataBytes(left.data(), left.size());
            damage = fileDamage;
            note_damage(gameDataFile, damage);
            return read;
        }
    }
    const std::vector<uint8_t> earlier = read_earlier_generation(gameDataBackupFile);
    const bool dataThere = !bytes.empty();
    const GameDataDamage fileDamage = damage;
    const bool result = loadGameDataBytes(dataThere ? bytes.data() : nullptr, bytes.size(),
                                          earlier.data(), earlier.size());
    damage.found = damage.found || fileDamage.found;
    damage.reported = fileDamage.reported;
    damage.keptAs = fileDamage.keptAs;
    if (damage.found && damage.keptAs.empty() && dataThere)
        keep_damaged_aside(gameDataFile, bytes, &damage);
    note_damage(gameDataFile, damage);
    // A profile whose challenge progress did not read starts it anew: the
    // file as it was is kept aside for it, once.
    bool profileNoted = false;
    for (const DamagedDataNote& n : damaged_data_notes())
        if (n.file == DamagedFile::Profile && n.path.empty()) profileNoted = true;
    if (profileNoted && dataThere) {
        GameDataDamage profileDamage;
        if (damage.keptAs.empty())
            keep_damaged_aside(gameDataFile, bytes, &profileDamage);
        else
            profileDamage = damage;
        damaged_data_fill_file(DamagedFile::Profile, gameDataFile, profileDamage.keptAs,
                               profileDamage.reported);
    }
    return result;
}

bool GameData::loadGameDataBytes(const void* data, size_t size) {
    return loadGameDataBytes(data, size, nullptr, 0);
}

bool GameData::loadGameDataBytes(const void* data, size_t size, const void* earlierData,
                                 size_t earlierSize) {
    freeCups();
    freeTeamInfoSlots();
    heldProfileBlock.clear();
    heldCupsTail.clear();
    heldCupsTailCount = 0;
    damage = GameDataDamage();
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const EntryScan now = scan_entries(bytes, size);
    if (!now.wholeOk) {
        debug_log_line("Settings::loadGameData -> error in data!");
        damage.found = bytes != nullptr;
    }
    EntryScan earlier;
    const bool withEarlier = earlierData && earlierSize > 0;
    if (withEarlier) earlier = scan_entries(static_cast<const uint8_t*>(earlierData), earlierSize);
    // Without game.dat's own bytes (empty, unreadable) every entry is
    // looked for in the earlier generation.
    const bool damagedFile = !now.wholeOk && (bytes || withEarlier);
    if (!bytes && !withEarlier) return false;
    EntryScan whole = now;
    whole.wholeOk = !damagedFile;

    bool result = false;
    const FoundEntry* cupsEntry = pick_entry(whole, now.cups, withEarlier ? &earlier.cups : nullptr,
                                             &damage.cups, GAMEDATA_CUPS_NAME);
    if (cupsEntry) result = loadCups(cupsEntry->data.data(), cupsEntry->data.size());

    const FoundEntry* teamsEntry =
        pick_entry(whole, now.teams, withEarlier ? &earlier.teams : nullptr, &damage.teams,
                   GAMEDATA_TEAMINFO_NAME);
    if (teamsEntry || now.teams.present) {
        bool read = teamsEntry && teamsEntry->data.size() >= GAMEDATA_TEAMINFO_HEADER_SIZE &&
                    loadTeamInfoSlots(teamsEntry->data.data(), teamsEntry->data.size());
        if (!read) debug_log_line("Deserializing of team info cups!");
    }

    const FoundEntry* campEntry = pick_entry(whole, now.camp, withEarlier ? &earlier.camp : nullptr,
                                             &damage.profiles, GAMEDATA_CAMP_NAME);
    if (campEntry || now.camp.present) {
        bool read = false;
        if (campEntry && campaignManager && campEntry->data.size() <= INT32_MAX) {
            int32_t available = static_cast<int32_t>(campEntry->data.size());
            read =
                g_gameDataCareer->readCampaign(campaignManager, campEntry->data.data(), &available);
            if (!read && damage.profiles == GameDataPart::PartlyRead && available >= 4) {
                // A damaged size word: the block is read as far as the entry holds.
                std::vector<uint8_t> patched = campEntry->data;
                store_le32(patched.data(), static_cast<uint32_t>(patched.size()));
                available = static_cast<int32_t>(patched.size());
                read = g_gameDataCareer->readCampaign(campaignManager, patched.data(), &available);
            }
        }
        if (!read) {
            debug_log_line("Deserializing of campaign failed!");
            if (campEntry && !campEntry->data.empty()) {
                // Refused whole (a newer program's block, or damaged past
                // reading): kept to be written back as it was.
                heldProfileBlock = campEntry->data;
                damage.profiles = GameDataPart::Kept;
            } else if (now.camp.present) {
                damage.profiles = GameDataPart::Lost;
            }
        }
    }
    for (GameDataPart part : {damage.cups, damage.profiles, damage.teams})
        if (part != GameDataPart::Sound) damage.found = true;
    // What was taken back or read out of a damaged entry is written whole by
    // the next commit.
    for (GameDataPart part : {damage.cups, damage.profiles, damage.teams})
        if (part == GameDataPart::TakenBack || part == GameDataPart::PartlyRead)
            gameDataChanged = 1;
    return result;
}
