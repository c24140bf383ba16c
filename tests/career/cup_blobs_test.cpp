// The cup records' binary forms: round trips per record and version, and the
// bounded readers refusing blobs that reach outside themselves.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "career/cups/cup.h"
#include "core/byte_reader.h"
#include "people/pussi.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A cup of two races (one with prizes) and two players with catches.
void fill(Cup* cup) {
    std::snprintf(cup->name, sizeof cup->name, "Matti");
    cup->difficulty = 2;
    cup->cupType = 4;
    cup->raceLength = 30;
    CupRace* r = cup->addRace(5, 12, 0, 10, 30, "Kivij\xe4rvi", "kivijarvi.ves", 1.25, 3, 1);
    r->prizeCount = 2;
    r->prizes[0].kind = 0;
    r->prizes[0].group = 1;
    r->prizes[0].index = 8;
    r->prizes[0].firstPlacing = 1;
    r->prizes[0].lastPlacing = 2;
    r->prizes[1].rule = 1;
    r->prizes[1].active = 0;
    cup->addRace(9, 2, 0, 9, 0, "Haukilahti", "Haukilahti.ves", 2.0, 5, 0);
    const int32_t me = cup->addPlayer("Matti", 7, true, 6, 42, 2);
    cup->addPlayer("Olavi", 3, false, 9, 0, 4);
    CupPlayer* p = cup->findPlayerById(me);
    std::snprintf(p->teamName, sizeof p->teamName, "Hauet");
    std::snprintf(p->nationality, sizeof p->nationality, "FIN");
    // The pair -1 and 250 cannot share one byte: a signed byte ends at 127 and an unsigned one has
    // no negatives, so a slot written too narrowly shows up on reading.
    p->baits[0] = -1;
    p->baits[1] = 250;
    p->rods[2] = 0;
    p->equipment[0] = 7;
    p->equipment[1] = 0;
    p->selectedAuger = 1;
    p->skillBonus = 2;
    p->lures[40] = 1;
    // State 0 makes a result count; the 1 given to the second player below makes counts() false.
    p->result(0)->state[0] = 0;
    p->result(0)->bags[0]->add_catch(5, 640, true);
    p->result(0)->bags[0]->add_catch(9, 120, true);
    cup->players[1]->result(0)->state[0] = 1;
}

int32_t fish_in(const CupRaceResult* r) {
    return r->bags[0] ? r->bags[0]->counted.count : -1;
}

} // namespace

TEST(CupBlobs, FullFormKeepsEveryFieldAndReadsBackToTheSameBytes) {
    Cup cup;
    fill(&cup);
    const Bytes blob = cup.serialize(false, 1, 1);
    EXPECT_EQ(load_le32(blob.data()), blob.size());
    Cup back;
    // The size argument works both ways: it goes in as the bytes available and comes back as the
    // bytes consumed. The ten extra bytes tell the two apart.
    int32_t size = static_cast<int32_t>(blob.size()) + 10; // more available than used
    ASSERT_EQ(back.deserialize(blob.data(), &size), 0);
    EXPECT_EQ(size, static_cast<int32_t>(blob.size()));
    // Equal bytes alone would miss a field that both writer and reader leave out, so fields are
    // also checked one by one below.
    EXPECT_EQ(back.serialize(false, 1, 1), blob);
    EXPECT_EQ(back.changed, 0);
    EXPECT_EQ(back.cupType, 4);
    EXPECT_EQ(back.difficulty, 2);
    EXPECT_EQ(std::memcmp(back.randomTable, cup.randomTable, sizeof cup.randomTable), 0);
    // The two players took ids 1 and 2, so the next one is 3; a reader that started again at 1
    // would hand out an id already in use.
    EXPECT_EQ(back.nextId, 3);
    ASSERT_EQ(back.raceCount(), 2);
    const CupRace* r = back.race(0);
    EXPECT_EQ(r->day, 5);
    EXPECT_EQ(r->month, 12);
    EXPECT_EQ(r->minute, 30);
    EXPECT_EQ(r->gameType, 3);
    EXPECT_EQ(r->startPlace, 1);
    EXPECT_FLOAT_EQ(r->lakeVersion, 1.25f);
    EXPECT_STREQ(r->lakeFileName, "kivijarvi.ves");
    EXPECT_EQ(r->prizeCount, 2);
    EXPECT_EQ(r->prizes[0].index, 8);
    EXPECT_EQ(r->prizes[1].active, 0);
    EXPECT_EQ(r->weather.temperature, cup.race(0)->weather.temperature);
    const CupPlayer* p = back.players[0];
    EXPECT_EQ(p->skill, 6);
    EXPECT_EQ(p->skillBonus, 2);
    EXPECT_EQ(p->owner, 42);
    EXPECT_STREQ(p->nationality, "FIN");
    EXPECT_EQ(fish_in(p->result(0)), 2);
    EXPECT_EQ(p->result(0)->state[0], 0);
    EXPECT_FALSE(back.players[1]->result(0)->counts());
}

TEST(CupBlobs, CompactPlayerKeepsTackleAndNamesAndResetsTheSkill) {
    Cup cup;
    fill(&cup);
    const CupPlayer* p = cup.players[0];
    const Bytes blob = p->serializeAs(true, 1);
    EXPECT_EQ(load_le32(blob.data() + 4), 10u);
    CupPlayer back(0);
    // The 9 proves that reading sets the skill: the source has 6 and the compact form must give 5,
    // so neither a leftover nor a copied value passes.
    back.skill = 9;
    int32_t size = static_cast<int32_t>(blob.size());
    ASSERT_EQ(back.deserialize(blob.data(), &size), 0);
    EXPECT_EQ(std::memcmp(back.lures, p->lures, sizeof p->lures), 0);
    EXPECT_EQ(back.baits[0], -1);
    EXPECT_EQ(back.baits[1], 250);
    EXPECT_NE(back.rods[0], 0);
    EXPECT_EQ(back.rods[2], 0);
    EXPECT_EQ(back.equipment[0], 7);
    EXPECT_EQ(back.equipment[1], 0);
    EXPECT_EQ(back.clothes, 7);
    EXPECT_EQ(back.voice, 2);
    EXPECT_EQ(back.id, p->id);
    EXPECT_STREQ(back.name, "Matti");
    EXPECT_STREQ(back.teamName, "Hauet");
    EXPECT_STREQ(back.nationality, "FIN");
    EXPECT_EQ(back.owner, 42);
    EXPECT_EQ(back.selectedAuger, 1);
    EXPECT_EQ(back.skill, 5);
    EXPECT_EQ(back.skillBonus, 0);
    EXPECT_EQ(back.raceCount(), 2);
    EXPECT_EQ(fish_in(back.result(0)), 2);
}

TEST(CupBlobs, CupVersionsZeroAndTenReadAsStandardCupsAndOthersAreRefused) {
    Cup cup;
    fill(&cup);
    struct Case {
        int version;
        bool compact;
        int expected;
        int32_t type, converted;
    } cases[] = {
        {0, false, 0, 0, 0},  {1, false, 0, 4, 1},  {10, true, 0, 0, 0},   {2, false, -1, 0, 0},
        {5, false, -1, 0, 0}, {9, false, -1, 0, 0}, {11, false, -1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // Versions 0 and 1 are written in their own layouts and 10 through the compact flag. The
        // refused numbers start as a version 1 blob whose version word is then overwritten.
        Bytes blob = cup.serialize(c.compact, c.version < 2 ? c.version : 1, 1);
        store_le32(blob.data() + 4, static_cast<uint32_t>(c.version));
        Cup back;
        // The source cup's flag is 0. Starting from 1 separates a flag read from the blob from one
        // left untouched.
        back.teamFlag = 1;
        int32_t size = static_cast<int32_t>(blob.size());
        EXPECT_EQ(back.deserialize(blob.data(), &size), c.expected);
        // Even a refused blob reports its full length, which lets a caller step over it.
        EXPECT_EQ(size, static_cast<int32_t>(blob.size()));
        if (c.expected != 0) {
            // A refused cup holds on to the bytes it was given and serialize() returns them
            // unchanged, so loading and saving does not destroy a version this reader cannot use.
            EXPECT_TRUE(back.keepsRefusedBlob());
            EXPECT_EQ(back.serialize(false, 1, 1), blob);
            continue;
        }
        EXPECT_EQ(back.cupType, c.type);
        EXPECT_EQ(back.namesConverted, c.converted);
        // Version 1 carries the team flag; the others keep it.
        EXPECT_EQ(back.teamFlag, c.version == 1 ? 0 : 1);
        EXPECT_EQ(back.players.size(), 2u);
        EXPECT_EQ(back.raceCount(), 2);
    }
}

TEST(CupBlobs, OlderPlayerVersionZeroHasNoTeamAndUnknownVersionsAreRefused) {
    Cup cup;
    fill(&cup);
    const CupPlayer* p = cup.players[0];
    // Version 0: the version-1 form without the team and nationality fields.
    Bytes v1 = p->serializeAs(false, 1);
    // Offset of the name in a version 1 player. A field added ahead of the name would move it, and
    // the cuts below would land in the wrong place.
    const size_t nameAt = 378;
    // A string field is a 16-bit little-endian length, the text and a zero byte, and the length
    // counts all three: "Matti" gives 2 + 5 + 1 = 8, so the team field starts at 378 + 8 = 386.
    const size_t nameLength = v1[nameAt] | v1[nameAt + 1] << 8;
    const size_t teamAt = nameAt + nameLength;
    const size_t teamLength = v1[teamAt] | v1[teamAt + 1] << 8;
    const size_t nationLength = v1[teamAt + teamLength] | v1[teamAt + teamLength + 1] << 8;
    Bytes v0(v1.begin(), v1.begin() + static_cast<long>(teamAt));
    v0.insert(v0.end(), v1.begin() + static_cast<long>(teamAt + teamLength + nationLength),
              v1.end());
    // The cut blob is shorter, so its length word has to follow; the old one would claim 14 bytes
    // beyond the end, 8 for the team and 6 for the nationality.
    store_le32(v0.data(), static_cast<uint32_t>(v0.size()));
    store_le32(v0.data() + 4, 0);
    CupPlayer back(0);
    int32_t size = static_cast<int32_t>(v0.size());
    ASSERT_EQ(back.deserialize(v0.data(), &size), 0);
    EXPECT_STREQ(back.name, "Matti");
    EXPECT_STREQ(back.teamName, "");
    EXPECT_STREQ(back.nationality, "");
    EXPECT_EQ(back.skill, 6);
    EXPECT_EQ(fish_in(back.result(0)), 2);

    for (uint32_t version : {2u, 9u, 11u}) {
        Bytes other = v1;
        store_le32(other.data() + 4, version);
        CupPlayer refused(0);
        size = static_cast<int32_t>(other.size());
        EXPECT_EQ(refused.deserialize(other.data(), &size), -1) << version;
    }
}

TEST(CupBlobs, AnUnfinishedRaceWithThePrizeDropFlagLosesItsPrizes) {
    for (bool finished : {false, true}) {
        CupRace race;
        race.prizeCount = 3;
        race.prizeDrop = 1;
        // The two runs differ in this field alone, so whether 0 or 3 prizes come back depends on
        // it and not on the flag by itself.
        race.finished = finished ? 1 : 0;
        const Bytes blob = race.serialize();
        CupRace back;
        int32_t size = static_cast<int32_t>(blob.size());
        ASSERT_EQ(back.deserialize(blob.data(), &size), 0);
        EXPECT_EQ(back.prizeCount, finished ? 3 : 0);
    }
}

// Offsets in the full blob of fill(): the header, then the name field.
TEST(CupBlobs, BlobsReachingOutsideThemselvesAreRefused) {
    Cup cup;
    fill(&cup);
    const Bytes good = cup.serialize(false, 1, 1);
    const size_t nameAt = 20;
    // With "Matti" taking 8 bytes, the race count sits at 28 and the first race at 32. The string
    // lengths are read from the blob itself, so another name in fill() does not break the offsets.
    const size_t racesAt = nameAt + (good[nameAt] | good[nameAt + 1] << 8);
    const size_t firstRace = racesAt + 4;
    const size_t lakeNameAt = firstRace + 53;
    const size_t fileAt = lakeNameAt + (good[lakeNameAt] | good[lakeNameAt + 1] << 8);
    // Counted back from the end, where the 1584 table bytes are followed by 16 bytes starting with
    // the cup type. This saves adding up the races and players in between.
    const size_t tableAt = good.size() - 16 - 1584;
    auto set32 = [](size_t at, uint32_t v) {
        return [at, v](Bytes& b) { store_le32(b.data() + at, v); };
    };
    struct Case {
        const char* name;
        std::function<void(Bytes&)> change;
        int32_t available; // -1: the blob's length
        int expected = -1;
        int32_t races = 0; // a refused race is dropped, the cup read on
    } cases[] = {
        {"size below four", set32(0, 3), -1},
        {"size past the bytes given", set32(0, static_cast<uint32_t>(good.size() + 1)), -1},
        {"fewer bytes than the header", [](Bytes&) {}, 3},
        {"name length below three", [=](Bytes& b) { b[nameAt] = 2; }, -1},
        {"name without its terminator",
         [=](Bytes& b) { b[nameAt + (b[nameAt] | b[nameAt + 1] << 8) - 1] = 'x'; }, -1},
        {"name longer than the blob", [=](Bytes& b) { b[nameAt + 1] = 0xff; }, -1},
        {"race count beyond the bytes", set32(racesAt, 0x7fffffff), -1},
        {"race of size zero", set32(firstRace, 0), -1},
        {"lake file name with a folder", [=](Bytes& b) { std::memcpy(&b[fileAt + 2], "../x", 4); },
         -1, 0, 1},
        {"lake file name with a separator", [=](Bytes& b) { b[fileAt + 4] = '/'; }, -1, 0, 1},
        {"table count not 1584", set32(tableAt - 4, 1583), -1},
        {"table value above 100", [=](Bytes& b) { b[tableAt + 7] = 101; }, -1},
        {"cup type beyond 13", [=](Bytes& b) { b[b.size() - 16] = 14; }, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes blob = good;
        c.change(blob);
        Cup back;
        int32_t size = c.available >= 0 ? c.available : static_cast<int32_t>(blob.size());
        EXPECT_EQ(back.deserialize(blob.data(), &size), c.expected);
        // The table and the cup type lie behind the races and players in the blob, so refusing on
        // them must also leave out what was already read.
        EXPECT_EQ(back.players.size(), c.expected == 0 ? 2u : 0u);
        EXPECT_EQ(back.raceCount(), c.races);
        if (c.races) EXPECT_STREQ(back.race(0)->lakeFileName, "Haukilahti.ves");
    }
}

TEST(CupBlobs, CountsThatCannotFitAndSizeZeroStepsEndTheirLists) {
    // A prize list claiming 2^31 - 1 slots whose first slot has size 0.
    CupRace race;
    race.prizeCount = 1;
    Bytes blob = race.serialize();
    // The single prize slot takes the blob's last 33 bytes and the 4-byte count stands just before
    // it.
    const size_t countAt = blob.size() - 4 - 33;
    // 2147483647 slots of 33 bytes come to about 70.9 thousand million, far past 32 bits, so a
    // check that multiplied in 32 bits could wrap and let the count through.
    store_le32(blob.data() + countAt, 0x7fffffff);
    CupRace back;
    int32_t size = static_cast<int32_t>(blob.size());
    EXPECT_EQ(back.deserialize(blob.data(), &size), -1) << "more slots than bytes";
    store_le32(blob.data() + countAt, 1);
    // The slot's own length word is now 0. A reader stepping by it would stay in place, so the
    // list ends there, with no prizes and no error.
    store_le32(blob.data() + countAt + 4, 0);
    size = static_cast<int32_t>(blob.size());
    EXPECT_EQ(back.deserialize(blob.data(), &size), 0);
    EXPECT_EQ(back.prizeCount, 0);

    // A result with six bags, and a player whose race count outruns its bytes.
    CupRaceResult result;
    Bytes r = result.serialize(1);
    store_le32(r.data() + 8, 6);
    size = static_cast<int32_t>(r.size());
    EXPECT_EQ(result.deserialize(r.data(), &size), -1);
    CupPlayer player(3);
    Bytes p = player.serializeAs(false, 1);
    store_le32(p.data() + 8, 1000);
    size = static_cast<int32_t>(p.size());
    EXPECT_EQ(CupPlayer(0).deserialize(p.data(), &size), -1);
}
