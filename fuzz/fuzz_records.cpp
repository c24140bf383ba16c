// Fuzzes the records readers. The first input byte picks what the rest is:
//   0  a whole records.dat, loaded by Records::load (then the repairs)
//   1  a whole daily records file, loaded by DailyRecords::load
//   2  one record for Entry::deserialize of the kind named by the second
//      byte (0..6), its checksum made right so the field readers are reached
// Besides crashes it traps on broken promises: more entries than the input
// could hold, a kept entry that is not valid, a kept fish or lure outside
// its table, a text longer than its field, a team of more than 20 members,
// or a kept entry whose record does not read back as the same entry.
#include "core/byte_reader.h"
#include "fuzz_scratch_file.h"
#include "records/record_codec.h"
#include "records/record_entry.h"
#include "records/records.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

const uint8_t TAGS[7] = {'1', '2', '3', '4', '5', '6', '7'};

void check_entry(Entry* e, bool checkRoundTrip) {
    if (!e->isValid()) __builtin_trap();
    switch (e->typeTag()) {
    case ENTRY_TAG_LAKE:
        if (static_cast<LakeEntry*>(e)->name.size() > RECORD_MAX_TEXT) __builtin_trap();
        break;
    case ENTRY_TAG_NAME: {
        auto* n = static_cast<NameEntry*>(e);
        if (n->name.size() > RECORD_MAX_TEXT || n->second.size() > RECORD_MAX_TEXT)
            __builtin_trap();
        break;
    }
    case ENTRY_TAG_TEAM: {
        auto* t = static_cast<TeamEntry*>(e);
        if (t->memberCount < 0 || t->memberCount > TEAM_MAX_MEMBERS) __builtin_trap();
        for (const std::string& m : t->members)
            if (m.size() > RECORD_MAX_TEXT) __builtin_trap();
        break;
    }
    case ENTRY_TAG_FISH: {
        auto* f = static_cast<FishEntry*>(e);
        if (f->species < 1 || f->species > 32 || f->lureGroup < -1 || f->lureGroup > 2 ||
            f->lureIndex < -1 || f->lureIndex > 15 || f->bait < 0 || f->bait > 15 || f->rod < -1 ||
            f->rod > 14)
            __builtin_trap();
        break;
    }
    default:
        break;
    }
    if (!checkRoundTrip || e->typeTag() == ENTRY_TAG_HEADER) return;
    Bytes again = e->serialize(0);
    std::unique_ptr<Entry> back(record_entry_for_tag(again.at(0)));
    back->deserialize(again.data(), again.size(), nullptr);
    if (!back->isValid() || !back->sameAs(e)) __builtin_trap();
}

void check_database(Records& db, size_t inputSize) {
    int64_t entries = db.fish.count + db.races.count + db.teamRaces.count + db.names.count +
                      db.teams.count + db.lakes.count;
    // Every record takes at least 8 bytes, and its chunk 10 more.
    if (entries * 18 > static_cast<int64_t>(inputSize)) __builtin_trap();
    for (List* list : {&db.fish, &db.races, &db.teamRaces, &db.names, &db.teams, &db.lakes})
        for (ListNode* n = list->head->next; n != list->tail; n = n->next)
            check_entry(static_cast<Entry*>(n->item), true);
}

void fuzz_file(const uint8_t* data, size_t size, bool daily) {
    if (!write_scratch(data, size)) return;
    const char* path = scratch_path().c_str();
    std::unique_ptr<Records> db(daily ? new DailyRecords(path) : new Records(path));
    db->load(0.0, 1.0, nullptr, 0);
    check_database(*db, size);
    // The repairs that a load with fix-ups runs, without its save.
    db->applyFixups();
    db->mergeDuplicateLakes();
    db->pruneToBestLists();
    check_database(*db, size);
}

void fuzz_record(const uint8_t* data, size_t size) {
    if (size < 1) return;
    uint8_t kind = data[0] % 7;
    Bytes r(data + 1, data + size);
    if (r.size() < 4) r.resize(4, 0);
    r[0] = TAGS[kind] | (r[0] & RECORD_DAILY_TAG_BIT);
    size_t n = static_cast<size_t>(r[2] | r[3] << 8);
    if (n >= 4 && n + 4 <= r.size()) store_le32(r.data() + n, record_checksum(r.data(), n));
    std::unique_ptr<Entry> e(record_entry_for_tag(r[0]));
    int version = 0;
    int result = e->deserialize(r.data(), r.size(), &version);
    if (result != 0) __builtin_trap();
    if (e->isValid()) check_entry(e.get(), true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size < 1 || size > (1 << 18)) return 0;
    switch (data[0] % 3) {
    case 0:
        fuzz_file(data + 1, size - 1, false);
        break;
    case 1:
        fuzz_file(data + 1, size - 1, true);
        break;
    default:
        fuzz_record(data + 1, size - 1);
        break;
    }
    return 0;
}
