// Fuzzes what the records exchange reads from another machine. The first
// input byte picks what the rest is:
//   0  an export description, parsed; one that parses must write out and
//      read back as the same description
//   1  a received records file, loaded and merged into a small database
//      (with bit 1 of the byte set, replacing by the game key)
// Besides crashes it traps on broken promises: a merge that loses or
// doubles an entry, or leaves a taken entry without its name or lake.
#include "fuzz_scratch_file.h"
#include "records/record_entry.h"
#include "records/records.h"
#include "records/records_merge.h"

#include <cstdint>
#include <vector>

namespace {

void fuzz_description(const uint8_t* data, size_t size) {
    ExportDescription d;
    if (!export_description_parse(data, size, &d)) return;
    const std::vector<uint8_t> bytes = d.serialize();
    ExportDescription back;
    if (!export_description_parse(bytes.data(), bytes.size(), &back)) __builtin_trap();
    if (back.digest != d.digest || back.salt != d.salt || back.items.size() != d.items.size())
        __builtin_trap();
    d.mapLocalProfiles({{1, "Pekka", "pekka@example.org"}, {2, "", ""}});
}

void fill_target(Records& db) {
    auto* lake = new LakeEntry();
    lake->name = "Iso lampi";
    db.lakes.append(lake);
    auto* name = new NameEntry();
    name->name = "Pekka";
    db.names.append(name);
    auto* fish = new FishEntry();
    fish->species = 1;
    fish->setWeight(900);
    db.fish.append(fish);
}

template <class F> void each_entry(List* list, F f) {
    for (ListNode* n = list->head->next; n != list->tail; n = n->next)
        f(static_cast<Entry*>(n->item));
}

void fuzz_merge(const uint8_t* data, size_t size, bool replaceByKey) {
    if (!write_scratch(data, size)) return;
    Records source(scratch_path().c_str());
    source.load(0.0, 1.0, nullptr, 0);
    Records target("unused.dat");
    fill_target(target);
    const int32_t before =
        source.fish.count + source.races.count + target.fish.count + target.races.count;
    target.merge(&source, replaceByKey ? 1 : 0, 0.0, nullptr, nullptr);
    const int32_t after =
        source.fish.count + source.races.count + target.fish.count + target.races.count;
    // Entries move; only a replace by key may delete the target's own.
    if (after > before || (!replaceByKey && after != before)) __builtin_trap();
    each_entry(&target.fish, [&](Entry* e) {
        if (!target.findName(e->nameId()) || !target.findLake(e->lakeId())) __builtin_trap();
    });
    each_entry(&target.races, [&](Entry* e) {
        if (!target.findName(e->nameId()) || !target.findLake(e->lakeId())) __builtin_trap();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size < 1 || size > (1 << 18)) return 0;
    if (data[0] % 2 == 0)
        fuzz_description(data + 1, size - 1);
    else
        fuzz_merge(data + 1, size - 1, (data[0] & 2) != 0);
    return 0;
}
