// Fuzzes the game.dat loader. The first input byte picks what the rest is:
//   0  a whole game.dat (header, entries, whole-file checksum)
//   1  a "GAMEDATA_CUPS" entry
//   2  a "GAMEDATA_TEAMINFO" entry
//   3  the three entries' contents, wrapped into a game.dat with right
//      checksums, so the entry readers are reached past the checksum test:
//      u16 cups length, the cups bytes, u16 team-info length, its bytes, and
//      the rest as the profile block
//   4  two whole game.dat files, game.dat and its earlier generation: u16
//      length of the first, its bytes, the rest as the second
// The entry readers alone run far faster in fuzz_cup_blob and fuzz_campaign;
// this target keeps the whole file with the profiles' challenge saves.
// Besides crashes it traps on broken promises: more than 32 team-info slots,
// a container with a readable cups entry that does not count as read,
// saved cups and slots that do not read back to the same bytes, or a cup
// whose counts, texts, table or ids are out of their limits.
#include "career/cups/cup.h"
#include "core/byte_reader.h"
#include "core/damaged_data.h"
#include "core/data_file.h"
#include "core/game_data.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void add_entry(ByteWriter& w, const char* name, const uint8_t* data, size_t size) {
    w.u8('<');
    w.bytes(name, std::strlen(name));
    w.u8('>');
    w.i32(static_cast<int32_t>(size));
    w.bytes(data, size);
    w.u32(datafile_checksum_kind2(data, static_cast<int64_t>(size)));
}

// The three parts as a game.dat; entries of length 0 are left out.
Bytes wrap(const uint8_t* data, size_t size, bool* hasCups) {
    ByteReader in(data, size);
    ByteWriter w;
    std::string header = "Pro Vetrki datafile v002\nfuzz_game_data";
    header.resize(DATAFILE_HEADER_SIZE - 1, ' ');
    header += "\n";
    w.bytes(header.data(), header.size());
    const char* names[] = {GAMEDATA_CUPS_NAME, GAMEDATA_TEAMINFO_NAME, GAMEDATA_CAMP_NAME};
    *hasCups = false;
    for (int part = 0; part < 3; ++part) {
        size_t n = part < 2 ? in.u16() : in.remaining();
        if (!in.ok()) break;
        if (n > in.remaining()) n = in.remaining();
        if (n > 0) add_entry(w, names[part], in.cursor(), n);
        if (part == 0 && n >= 4) *hasCups = true;
        in.skip(n);
    }
    w.u32(datafile_checksum_kind2(w.data().data(), static_cast<int64_t>(w.size())));
    return w.data();
}

// What every cup holds after a read: counts in their limits, texts ending
// inside their fields, table values 0..100, the next id above every id.
void check_cup(Cup* cup) {
    if (!cup) return;
    if (!std::memchr(cup->name, 0, sizeof cup->name)) __builtin_trap();
    for (uint8_t v : cup->randomTable)
        if (v > CUP_RANDOM_TABLE_MAX) __builtin_trap();
    if (cup->cupType < 0 || cup->cupType >= CUP_TYPE_COUNT) __builtin_trap();
    for (CupRace* r : cup->races) {
        if (r->prizeCount < 0 || r->prizeCount > CUP_PRIZE_SLOTS) __builtin_trap();
        if (!std::memchr(r->lakeFileName, 0, sizeof r->lakeFileName)) __builtin_trap();
        if (std::strstr(r->lakeFileName, "..") || std::strchr(r->lakeFileName, '/'))
            __builtin_trap();
    }
    for (CupPlayer* p : cup->players) {
        if (p->id >= cup->nextId) __builtin_trap();
        if (!std::memchr(p->name, 0, sizeof p->name) ||
            !std::memchr(p->teamName, 0, sizeof p->teamName) ||
            !std::memchr(p->nationality, 0, sizeof p->nationality))
            __builtin_trap();
        for (CupRaceResult* r : p->results)
            if (r->bagCount < 0 || r->bagCount > CUP_MAX_BAGS) __builtin_trap();
    }
}

bool keeps_refused(List& cups) {
    for (int32_t i = 0; i < cups.count; ++i) {
        Cup* cup = static_cast<Cup*>(cups.itemAt(i));
        if (cup && cup->keepsRefusedBlob()) return true;
    }
    return false;
}

void check_state(GameData& data) {
    if (data.teamInfoSlots.count > GAMEDATA_MAX_TEAMINFO_SLOTS) __builtin_trap();
    for (int32_t i = 0; i < data.cups.count; ++i)
        check_cup(static_cast<Cup*>(data.cups.itemAt(i)));
    for (int32_t i = 0; i < data.teamInfoSlots.count; ++i)
        check_cup(static_cast<Cup*>(data.teamInfoSlots.itemAt(i)));

    // Saved sets read back; a set kept as refused bytes is refused again.
    Bytes teams = data.serializeTeamInfoSlots();
    GameData again;
    if (!again.loadTeamInfoSlots(teams.data(), teams.size()) && !keeps_refused(data.teamInfoSlots))
        __builtin_trap();
    if (again.serializeTeamInfoSlots() != teams) __builtin_trap();

    Bytes cups = data.serializeCups();
    GameData cupsAgain;
    if (!cupsAgain.loadCups(cups.data(), cups.size())) __builtin_trap();
    cupsAgain.hardCupOpened = data.hardCupOpened;
    if (cupsAgain.serializeCups() != cups) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size < 1 || size > (1 << 20)) return 0;
    const uint8_t* body = data + 1;
    size_t n = size - 1;
    GameData gameData;
    switch (data[0] % 5) {
    case 0:
        gameData.loadGameDataBytes(body, n);
        break;
    case 1:
        gameData.loadCups(body, n);
        break;
    case 2:
        gameData.loadTeamInfoSlots(body, n);
        break;
    case 4: {
        ByteReader in(body, n);
        size_t first = in.u16();
        if (!in.ok()) break;
        if (first > in.remaining()) first = in.remaining();
        gameData.loadGameDataBytes(in.cursor(), first, in.cursor() + first, in.remaining() - first);
        break;
    }
    default: {
        bool hasCups = false;
        Bytes file = wrap(body, n, &hasCups);
        bool read = gameData.loadGameDataBytes(file.data(), file.size());
        if (read != hasCups) __builtin_trap();
        break;
    }
    }
    check_state(gameData);
    // A profile whose challenge save did not read leaves a note for the player.
    damaged_data_take();
    return 0;
}
