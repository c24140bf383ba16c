// Writes cup blobs and game.dat files from the game's own writers, on a
// fixed seed: the seed corpora of the cup-blob and game-data fuzz targets
// and the golden game.dat of the tests.
// Usage: cup-seeds <cup_blob corpus> <game_data corpus> <golden game.dat>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "career/cups/cup_generation.h"
#include "core/charset.h"
#include "core/game_data.h"
#include "core/random.h"
#include "lake/lake_file.h"
#include "people/pussi.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened leaves the stream in a failed state, so the write does nothing and
// the result is false.
bool save(const std::string& path, const Bytes& content) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

// Puts the one-byte selector in front of the body; an empty body still gives a one-byte file.
Bytes with_selector(uint8_t selector, const Bytes& body) {
    Bytes out(body.size() + 1);
    out[0] = selector;
    std::copy(body.begin(), body.end(), out.begin() + 1);
    return out;
}

// Three lakes offering every game type, one of them the lake Peräjärvi.
int32_t seed_lakes(List* out, ThreadTask*) {
    // The names are Latin-1 bytes, \xe4 being the a with two dots, which is why each passes
    // through charset_latin1_to_game below.
    const char* names[] = {"Haukilahti", "Kivij\xe4rvi", "Per\xe4j\xe4rvi"};
    for (const char* n : names) {
        auto* e = new LakeListEntry;
        std::snprintf(e->displayName, sizeof e->displayName, "%s", n);
        charset_latin1_to_game(e->displayName);
        // Built after the conversion so that the file name carries the same converted bytes as the
        // display name. At most 60 bytes of the name are used before the suffix.
        std::snprintf(e->fileName, sizeof e->fileName, "%.60s.ves", e->displayName);
        // Game types count from 1 here, so element 0 is left as the constructor set it.
        for (int32_t t = 1; t <= 27; ++t)
            e->gameTypes[t] = 1;
        e->startPlaceCount = 2;
        e->version = 1.5;
        out->append(e);
    }
    return 0;
}

// A played cup of a type: generated, with two finished races of catches and
// the next race's prizes.
Cup* played_cup(int32_t type) {
    auto* cup = new Cup();
    cup->cupType = type;
    cup->difficulty = type % 3;
    std::snprintf(cup->name, sizeof cup->name, "Pelaaja %d", type);
    cup->addPlayer(cup->name, 5, true, 5, 100 + type, 2);
    cup->generatePlayers();
    // seed_lakes is passed in as the lake source, so the races are generated from the three fixed
    // lakes. Players are generated before this, and the results below need both.
    cup_generate_races(cup, nullptr, CupLakeSource{seed_lakes, nullptr});
    // The second test covers a cup with fewer than two races.
    for (int32_t r = 0; r < 2 && r < cup->raceCount(); ++r) {
        for (size_t i = 0; i < cup->players.size(); ++i) {
            CupRaceResult* result = cup->players[i]->result(r);
            // Players 4, 9, 14 and so on get state 1, the others 0, so both values occur once
            // there are five players.
            result->state[0] = i % 5 == 4 ? 1 : 0;
            // One to three catches by player index, each with different numbers. Player 4 gets
            // two: (5, 310) for f = 0 and (6, 317) for f = 1.
            for (size_t f = 0; f < i % 3 + 1; ++f)
                result->bags[0]->add_catch(static_cast<int32_t>(1 + (i + f) % 12),
                                           static_cast<int32_t>(150 + 40 * i + 7 * f), true);
        }
        cup->race(r)->finished = 1;
        cup->race(r)->prizesHandedOut = 1;
    }
    // cup_award_race_prizes takes no argument, so the cup is handed over through this global. It
    // must run after the two races are marked finished, and the pointer is cleared again so that
    // it does not outlast the call.
    g_currentCup = cup;
    cup_award_race_prizes();
    g_currentCup = nullptr;
    cup->changed = 1;
    return cup;
}

// Makes a cup of four named players in two teams: the first two get team name a and the last two
// b. addPlayer gives back an id, not a pointer, hence the lookup before the name can be set.
Cup* team_set(const char* a, const char* b) {
    auto* cup = new Cup();
    cup->teamFlag = 1;
    cup->cupType = 12;
    const char* names[] = {"Aino", "Eero", "Ilmari", "Kerttu"};
    for (int32_t i = 0; i < 4; ++i) {
        CupPlayer* p =
            cup->findPlayerById(cup->addPlayer(names[i], i < 2 ? 7 : 9, i == 0, 5, 0, 1));
        std::snprintf(p->teamName, sizeof p->teamName, "%s", i < 2 ? a : b);
    }
    return cup;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: cup-seeds <cup_blob corpus> <game_data corpus> <golden>\n");
        return 1;
    }
    const std::string blobs = argv[1], data = argv[2];
    // Must come before the first played_cup call, so that cup generation starts from the same
    // random state on each run. Changing the order of the cups below can change the files.
    pv_srand(1937);
    bool ok = true;
    GameData gameData;
    for (int32_t type = 0; type < CUP_TYPE_COUNT; ++type)
        gameData.addCup(played_cup(type));
    gameData.teamInfoSlots.append(team_set("Hauet", "Ahvenet"));
    // The null keeps slot 1 empty between two filled ones, so the serialized team sets include a
    // gap.
    gameData.teamInfoSlots.append(nullptr);
    gameData.teamInfoSlots.append(team_set("Lahnat", "Siiat"));
    gameData.hardCupOpened = 1;
    gameData.gameDataFile = argv[3];
    gameData.gameDataTempFile = std::string(argv[3]) + ".tmp";
    // The call stands to the left of ok here and in the lines below, so an earlier failure does
    // not skip the later writes.
    ok = gameData.saveGameData() && ok;

    // The cup-blob target: selector 0 a cup, 1 a cup player.
    Cup* standard = static_cast<Cup*>(gameData.cups.itemAt(0));
    // Index 13 is meant to be the cup of type 13, which relies on the loop above adding the cups
    // in type order from 0.
    Cup* perajarvi = static_cast<Cup*>(gameData.cups.itemAt(13));
    ok = save(blobs + "/cup_v1.bin", with_selector(0, standard->serialize(false, 1, 1))) && ok;
    ok = save(blobs + "/cup_v0.bin", with_selector(0, standard->serialize(false, 0, 2))) && ok;
    ok = save(blobs + "/cup_v10.bin", with_selector(0, perajarvi->serialize(true, 10, 1))) && ok;
    const CupPlayer* player = standard->players[0];
    ok = save(blobs + "/player_v10.bin", with_selector(1, player->serializeAs(true, 1))) && ok;
    ok = save(blobs + "/player_v1.bin", with_selector(1, player->serializeAs(false, 1))) && ok;
    Bytes v0 = player->serializeAs(false, 0);
    ok = save(blobs + "/player_empty_bags.bin", with_selector(1, v0)) && ok;

    // The game-data target: selector 1 a cups entry, 2 a team-info entry.
    ok = save(data + "/cups_of_every_type.bin", with_selector(1, gameData.serializeCups())) && ok;
    ok = save(data + "/team_sets_slots_0_2.bin",
              with_selector(2, gameData.serializeTeamInfoSlots())) &&
         ok;
    // One failed write anywhere makes the exit code 1, though the other files may still have been
    // written.
    return ok ? 0 : 1;
}
