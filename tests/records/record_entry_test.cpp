/*
 * Writes entries of several kinds to bytes, reads them back and checks what survives, what is
 * refused and how entries compare and sort. The first byte of a record selects the entry type
 * through record_entry_for_tag; that entry then fills itself from the bytes and afterwards says
 * through isValid whether they were acceptable. Writing draws a random salt, so two records of one
 * entry may differ in their bytes, and the tests compare entries rather than bytes. Tests that
 * write records seed the generator first to stay repeatable.
 */
#include "records/record_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <strings.h>
#include <memory>

#include "core/list.h"
#include "core/random.h"
#include "core/text_table.h"
#include "lake/lake_file.h"
#include "record_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads a record into a fresh entry of its kind.
std::unique_ptr<Entry> read_back(const Bytes& record, int* version = nullptr) {
    // at() throws on an empty record instead of reading a tag that is not there. The return value
    // of deserialize is dropped, so callers have to look at isValid.
    std::unique_ptr<Entry> e(record_entry_for_tag(record.at(0)));
    int v = 0;
    e->deserialize(record.data(), record.size(), &v);
    if (version) *version = v;
    return e;
}

// One kind of record for the table-driven tests. make hands over a new entry that the caller must
// own, which is why fixtures returning a smart pointer are released.
struct KindCase {
    const char* name;
    std::function<Entry*()> make;
    size_t size; // expected record size
};

// Sizes are a fixed part plus what varies: the lake has 11 bytes and a name of 10, the race 64
// bytes and 7 for each of its two species.
const KindCase KINDS[] = {
    {"header", [] { return fixture_header("seed text"); }, 19 + 9},
    {"lake", [] { return fixture_lake(7, "Saarij\x84rvi").release(); }, 11 + 10},
    {"team", [] { return fixture_team(); }, 25 + 5 + 6 + (4 + 1) + (3 + 1)},
    {"name", [] { return fixture_name(3, "Pekka", 77).release(); }, 28 + 5 + 4},
    {"fish", [] { return fixture_fish(5, 1234, 2, 1).release(); }, 68},
    {"race", [] { return fixture_race(2, 1, 3600, 4000).release(); }, 64 + 7 * 2},
};

} // namespace

TEST(RecordEntry, EachKindWritesAndReadsBack) {
    pv_srand(11);
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<Entry> original(k.make());
        Bytes record = original->serialize(0);
        EXPECT_EQ(record.size(), k.size);
        int version = 0;
        std::unique_ptr<Entry> back = read_back(record, &version);
        ASSERT_TRUE(back->isValid());
        // Teams are written in version 3, the other kinds here in version 2.
        EXPECT_EQ(version, original->typeTag() == ENTRY_TAG_TEAM ? 3 : 2);
        EXPECT_EQ(back->typeTag(), original->typeTag());
        // Headers are compared by their own fields and skip the rest, the daily form included.
        if (original->typeTag() == ENTRY_TAG_HEADER) {
            auto* a = static_cast<RecordHeaderEntry*>(original.get());
            auto* b = static_cast<RecordHeaderEntry*>(back.get());
            EXPECT_EQ(a->identity1, b->identity1);
            EXPECT_EQ(a->identity2, b->identity2);
            EXPECT_EQ(a->text, b->text);
            continue;
        }
        EXPECT_TRUE(original->sameAs(back.get()));
        EXPECT_EQ(original->lakeId(), back->lakeId());
        EXPECT_EQ(original->nameId(), back->nameId());
        // A daily record carries the bit 0x40 and reads the same.
        Bytes daily = original->serialize(RECORD_DAILY_TAG_BIT);
        // Only the tag is compared byte for byte, as the second write may have drawn another salt.
        // Setting the bit turns a tag of '5', 0x35, into 0x75.
        EXPECT_EQ(daily[0], record[0] | RECORD_DAILY_TAG_BIT);
        EXPECT_TRUE(read_back(daily)->sameAs(original.get()));
    }
}

TEST(RecordEntry, EveryChangedByteDropsTheRecord) {
    pv_srand(12);
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.name);
        std::unique_ptr<Entry> original(k.make());
        Bytes record = original->serialize(0);
        for (size_t i = 0; i < record.size(); ++i) {
            SCOPED_TRACE(i);
            Bytes changed = record;
            changed[i] ^= 0x04;
            // The entry is made from the undamaged tag, so at i == 0 it meets a tag that is not
            // its own: 0x35 ^ 0x04 is 0x31. That gives -1, while damage behind the tag gives 0;
            // neither leaves a valid entry.
            std::unique_ptr<Entry> e(record_entry_for_tag(record[0]));
            int r = e->deserialize(changed.data(), changed.size(), nullptr);
            EXPECT_FALSE(e->isValid());
            EXPECT_EQ(r, i == 0 ? -1 : 0); // a changed tag is another kind's
        }
    }
}

TEST(RecordEntry, TwoWritesOfOneCatchAreTheSameEntry) {
    pv_srand(13);
    std::unique_ptr<FishEntry> fish(fixture_fish(5, 1234, 2, 1));
    Bytes a = fish->serialize(0);
    Bytes b;
    // Byte 4 holds the salt. One seed does not promise two different draws in a row, so the write
    // is repeated until the salts differ; otherwise the records could be equal.
    do
        b = fish->serialize(0);
    while (b[4] == a[4]); // another salt
    EXPECT_NE(a, b);
    std::unique_ptr<Entry> ra = read_back(a), rb = read_back(b);
    EXPECT_TRUE(ra->sameAs(rb.get()));
    // The ids differ between databases and are not compared.
    static_cast<FishEntry*>(rb.get())->lake = 99;
    EXPECT_TRUE(ra->sameAs(rb.get()));
    // One unit of weight, 1235 against 1234, is enough to make it another catch.
    static_cast<FishEntry*>(rb.get())->setWeight(1235);
    EXPECT_FALSE(ra->sameAs(rb.get()));
}

TEST(RecordEntry, FieldEdgesReadBackAsTheyShould) {
    pv_srand(14);
    // No rod: 0 in the high four bits, -1 back.
    std::unique_ptr<FishEntry> fish(fixture_fish(5, 1000, 1, 1));
    fish->rod = -1;
    Bytes record = fish->serialize(0);
    EXPECT_EQ(record[24] >> 4, 0);
    // The entry from read_back lives only until the end of this statement. Where several fields
    // are read, as with oldEntry below, a named owner has to keep it alive.
    EXPECT_EQ(static_cast<FishEntry*>(read_back(record).get())->rod, -1);

    // A competition without fish has no species items.
    RaceEntry race;
    // Just the fixed part, with none of the 7-byte species items.
    EXPECT_EQ(race.serialize(0).size(), 64u);

    // A lake name is cut at its first ';'.
    std::unique_ptr<LakeEntry> lake(fixture_lake(1, "Iso;lampi"));
    EXPECT_EQ(static_cast<LakeEntry*>(read_back(lake->serialize(0)).get())->name, "Iso");

    // Old network records carry no position.
    fish->gameVersion = 0.85f;
    fish->networkRole = 2;
    std::unique_ptr<Entry> oldEntry = read_back(fish->serialize(0));
    auto* old = static_cast<FishEntry*>(oldEntry.get());
    // -1 stands for an unknown position, whatever the fish held before it was written.
    EXPECT_EQ(old->positionX, -1);
    EXPECT_EQ(old->positionY, -1);

    // A team competition is never written and never reads back.
    TeamRaceEntry team;
    EXPECT_TRUE(team.serialize(0).empty());
}

TEST(RecordEntry, RacesKeepSpeciesWeightsOnlyWhenTheyAddUp) {
    pv_srand(15);
    std::unique_ptr<RaceEntry> race(fixture_race(2, 1, 1800, 3000));
    std::unique_ptr<Entry> backEntry = read_back(race->serialize(0));
    auto* back = static_cast<RaceEntry*>(backEntry.get());
    // 1000 + 2000 matches the total of 3000, so the split by species is kept.
    EXPECT_EQ(back->speciesWeight[1], 1000);
    EXPECT_EQ(back->speciesWeight[2], 2000);
    EXPECT_EQ(back->speciesCount(), 2);

    // Weights that do not add up to the total are cleared, counts stay.
    race->speciesWeight[2] = 1999;
    std::unique_ptr<Entry> uneven = read_back(race->serialize(0));
    auto* u = static_cast<RaceEntry*>(uneven.get());
    // 1000 + 1999 = 2999 misses the total of 3000. The mismatch costs only the species weights;
    // the record itself still counts as valid.
    EXPECT_TRUE(u->isValid());
    EXPECT_EQ(u->speciesWeight[1], 0);
    EXPECT_EQ(u->speciesCounts[2], 1);
}

// Records from elsewhere: lengths, counts and table values that do not fit.
TEST(RecordEntry, RecordsThatDoNotFitTheirChunkOrFieldsAreNotValid) {
    pv_srand(16);
    struct Case {
        const char* name;
        std::function<Bytes()> make;
    };
    const Case cases[] = {
        {"length past the chunk",
         [] {
             // The length field still states the full size, one byte more than the buffer now
             // holds.
             Bytes r = std::unique_ptr<Entry>(fixture_fish(5, 10, 1, 1))->serialize(0);
             r.resize(r.size() - 1);
             return r;
         }},
        {"text longer than its field",
         [] {
             // Byte 6 is the text length, and bytes 2 and 3 hold the record length, low byte
             // first, counted from byte 4. With 250 characters that is 7 + 250 = 257, stored as 1
             // and 1, for 261 bytes in all. The lengths agree with each other, so it is the text's
             // own limit that must refuse it.
             return fixture_rechecked(fixture_lake(1, "x").release(), [](Bytes& r) {
                 r[6] = 250;
                 r.resize(11 + 250, 0x5B);
                 r[2] = static_cast<uint8_t>((7 + 250) & 0xFF);
                 r[3] = static_cast<uint8_t>((7 + 250) >> 8);
             });
         }},
        {"text past the record",
         [] {
             return fixture_rechecked(fixture_name(1, "abc", 0).release(),
                                      [](Bytes& r) { r[6] = 100; });
         }},
        {"more than 20 members",
         [] {
             // A team of no members: the count byte stands after the two texts and the value.
             TeamEntry t;
             // The sum is offset 12, where the member count stands when both texts are empty; 21
             // is one above the limit.
             return fixture_rechecked(new TeamEntry(t),
                                      [](Bytes& r) { r[4 + 2 + 1 + 1 + 4] = 21; });
         }},
        {"species outside the table",
         [] {
             // Species 0 has a code of its own that decodes without trouble, so the refusal has to
             // come from the fish entry's check of the species.
             return fixture_rechecked(fixture_fish(5, 10, 1, 1).release(),
                                      [](Bytes& r) { r[5] = record_species_code(0); });
         }},
        {"lure group outside the catalogue",
         [] {
             return fixture_rechecked(fixture_fish(5, 10, 1, 1).release(),
                                      [](Bytes& r) { r[22] = 3; });
         }},
        {"length below the head", [] { return Bytes{'5', 2, 2, 0, 0, 0, 0, 0}; }},
        {"only a tag", [] { return Bytes{'5'}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes r = c.make();
        std::unique_ptr<Entry> e(record_entry_for_tag(r[0]));
        e->deserialize(r.data(), r.size(), nullptr);
        EXPECT_FALSE(e->isValid());
    }
}

TEST(RecordEntry, SortValueOrdersByWeightThenDateWellPast2032) {
    // Builds a fish from just the parts that matter for sorting. The date fields run day, month,
    // year, hour, minute; day and time are the same throughout.
    auto value = [](int weight, int year, int month, bool isNew) {
        FishEntry f;
        f.setWeight(weight);
        f.realDate = {15, month, year, 12, 30};
        if (isNew) f.flags = ENTRY_FLAG_NEW;
        return f.sortValue();
    };
    // Dates up to the end of the year range keep ordering later above earlier.
    EXPECT_LT(value(1000, 2031, 1, false), value(1000, 2032, 12, false));
    EXPECT_LT(value(1000, 2032, 6, false), value(1000, 2033, 1, false));
    EXPECT_LT(value(1000, 2100, 1, false), value(1000, 2199, 1, false));
    // The weight always decides first.
    EXPECT_LT(value(1000, 2199, 12, false), value(1001, 2000, 1, false));
    // At one date an entry without the new mark lies just above a new one.
    EXPECT_GT(value(1000, 2020, 5, false), value(1000, 2020, 5, true));
    // Up to mid-2032 the value is that of the 32-bit form.
    FishEntry f;
    f.setWeight(500);
    f.realDate = {1, 1, 2010, 0, 0};
    // Packs the date into fields of fixed size, 32 days to a month, so the number orders dates but
    // is not a true count of seconds.
    int64_t t = ((((12ll * 2010 + 1) * 32 + 1) * 24) * 60) * 60;
    // Doubling leaves the lowest bit free for the new mark, and the 1 is added because this fish
    // lacks it. Measured from the year 2000, the date gives 669254401, which fits 32 bits.
    int32_t v32 = static_cast<int32_t>(static_cast<uint32_t>(2 * t - 2ll * 2000 * 33177600) + 1);
    // The factor is 1 / 13271040000, the doubled span of 200 packed years. The date thus adds only
    // about 0.0504 here, far less than one unit of weight.
    EXPECT_DOUBLE_EQ(f.sortValue(), 500 + v32 * 7.535204475308642e-11);
}

TEST(RecordEntry, FishSortByTheirSpeciesNameInTheCurrentLanguage) {
    // The table is global and supplies the species names, so it is set up before the first nameKey
    // call and freed at the end.
    text_table_create();
    ASSERT_NE(g_textTable, nullptr);
    g_textTable->language = LANG_ENGLISH;
    List fish;
    for (int32_t species : {12, 1, 5, 30})
        fish.append(fixture_fish(species, 1000, 1, 1).release());
    for (int32_t i = 0; i < fish.count; ++i) {
        auto* e = static_cast<FishEntry*>(fish.itemAt(i));
        EXPECT_STREQ(e->nameKey(), species_name(e->species));
        // Empty names would compare as equal and let the order check below pass without proving
        // anything.
        EXPECT_STRNE(e->nameKey(), "");
    }
    // Both bounds are inclusive, hence count - 1.
    fish.quickSortByName(0, fish.count - 1);
    for (int32_t i = 1; i < fish.count; ++i)
        EXPECT_LE(strcasecmp(static_cast<Entry*>(fish.itemAt(i - 1))->nameKey(),
                             static_cast<Entry*>(fish.itemAt(i))->nameKey()),
                  0);
    // The list holds bare pointers released from their owners above, so each entry is deleted by
    // hand as it is popped.
    while (fish.count > 0)
        delete static_cast<Entry*>(fish.popBack());
    text_table_free();
}
