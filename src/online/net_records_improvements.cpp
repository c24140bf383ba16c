/*
 * Turns comma-separated record values into entries, packs entries into a binary block, unpacks
 * such a block and lays the entries out as panel lines. The two parse functions fill one entry
 * each and touch no object. buildMessage and readMessage mirror each other field by field, so a
 * change to one needs the same change to the other. readMessage replaces everything the object
 * held and leaves it empty when it refuses a block, while formatPanel only reads the lists.
 */
#include "online/net_records_improvements.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "core/byte_reader.h"
#include "core/text_table.h"

namespace {

// The scope headings take three consecutive texts, 993 to 995, because formatPanel adds the scope
// 0..2 to TEXT_SCOPE_FIRST.
constexpr int32_t TEXT_CHANGES = 991, TEXT_NO_IMPROVEMENT = 992, TEXT_SCOPE_FIRST = 993,
                  TEXT_TOTAL_WEIGHT = 996, TEXT_ALL_LAKES = 997, TEXT_RANK = 998,
                  TEXT_MINUTES = 1445;

// The comma-separated whole numbers of a value; false for anything else.
bool numbers(const std::string& value, std::vector<long long>* out) {
    // Parts already read stay in the list after a failure, so callers must look at the result
    // before using it.
    out->clear();
    size_t at = 0;
    for (;;) {
        const size_t comma = value.find(',', at);
        const std::string part =
            value.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const char* begin = part.c_str();
        while (*begin == ' ')
            ++begin;
        char* end = nullptr;
        errno = 0;
        const long long n = std::strtoll(begin, &end, 10);
        while (end && *end == ' ')
            ++end;
        // An empty part leaves end at begin, so "", "1,,2" and "1," are all refused, as is text
        // after a number ("12x"). Spaces around a number pass. The range test makes the callers'
        // casts to int32_t lossless.
        if (end == begin || !end || *end || errno == ERANGE || n < INT32_MIN || n > INT32_MAX)
            return false;
        out->push_back(n);
        if (comma == std::string::npos) return true;
        at = comma + 1;
    }
}

void add_line(std::vector<std::string>* out, const char* text) {
    std::string line = text ? text : "";
    // The cut comes last, on the finished line, so a long lake or species name costs the end of
    // its line.
    if (line.size() > RECORD_PANEL_LINE_LIMIT) line.resize(RECORD_PANEL_LINE_LIMIT);
    out->push_back(line);
}

std::string entry_line(const RecordImprovement& e) {
    char line[160];
    // An old rank of 0 means there was no earlier place, so the old value and rank are left out.
    // Otherwise 1500 g at rank 2 after 1200 g at rank 3 gives "1500 g (1200 g) - ... 2. (3.)",
    // with the rank text in the gap.
    if (e.oldRank == 0)
        std::snprintf(line, sizeof line, "%d g - %s %d.", e.newValue, get_text(TEXT_RANK),
                      e.newRank);
    else
        std::snprintf(line, sizeof line, "%d g (%d g) - %s %d. (%d.)", e.newValue, e.oldValue,
                      get_text(TEXT_RANK), e.newRank, e.oldRank);
    return line;
}

std::string species_text(int32_t species, const char* (*speciesName)(int32_t)) {
    // A missing function and a null name both fall back to the species number.
    const char* name = speciesName ? speciesName(species) : nullptr;
    return name ? name : std::to_string(species);
}

} // namespace

bool record_improvement_parse(const std::string& value, RecordImprovement* out) {
    std::vector<long long> n;
    // The seven numbers fill the struct in its declaration order: "0,1,5,1200,1500,3,2" is scope
    // 0, area 1, subject 5, values 1200 and 1500, ranks 3 and 2. On failure *out is not touched.
    if (!numbers(value, &n) || n.size() != 7) return false;
    *out = {static_cast<int32_t>(n[0]), static_cast<int32_t>(n[1]), static_cast<int32_t>(n[2]),
            static_cast<int32_t>(n[3]), static_cast<int32_t>(n[4]), static_cast<int32_t>(n[5]),
            static_cast<int32_t>(n[6])};
    return true;
}

bool record_rank_parse(const std::string& value, RecordRankTriple* out) {
    std::vector<long long> n;
    if (!numbers(value, &n) || n.size() != 3) return false;
    out->kind = static_cast<uint8_t>(n[0]);
    out->first = static_cast<int32_t>(n[1]);
    out->second = static_cast<int32_t>(n[2]);
    return true;
}

std::vector<uint8_t> NetRecordsImprovements::buildMessage() const {
    // The size covers the header too: one fish and one total give 24 + 19 + 20 = 63 bytes.
    // readMessage refuses a block whose size is below what its counts need.
    const size_t size = RECORD_IMPROVEMENTS_HEADER + RECORD_IMPROVEMENT_FISH_SIZE * fish.size() +
                        RECORD_IMPROVEMENT_TOTAL_SIZE * totals.size() +
                        RECORD_IMPROVEMENT_RANK_SIZE * ranks.size();
    ByteWriter w;
    w.u32(static_cast<uint32_t>(size));
    // The version; readMessage takes nothing but 0 here.
    w.u32(0);
    w.u16(headerValue);
    // The counts go out as fish, totals, ranks, and the entries follow in that same order; the
    // reader has no other way to tell them apart.
    w.u16(static_cast<uint16_t>(fish.size()));
    w.u16(static_cast<uint16_t>(totals.size()));
    w.u16(static_cast<uint16_t>(ranks.size()));
    w.u64(0);
    auto values = [&w](const RecordImprovement& e) {
        w.i32(e.oldValue);
        w.i32(e.newValue);
        w.i32(e.oldRank);
        w.i32(e.newRank);
    };
    for (const RecordImprovement& e : fish) {
        w.u8(static_cast<uint8_t>(e.scope));
        w.u8(static_cast<uint8_t>(e.area));
        w.u8(static_cast<uint8_t>(e.subject));
        values(e);
    }
    for (const RecordImprovement& e : totals) {
        w.u8(static_cast<uint8_t>(e.scope));
        w.u8(static_cast<uint8_t>(e.area));
        // A total's subject takes two bytes where a fish's takes one, which is the one byte
        // between their entry sizes.
        w.u16(static_cast<uint16_t>(e.subject));
        values(e);
    }
    for (const RecordRankTriple& r : ranks) {
        w.u8(r.kind);
        w.i32(r.first);
        w.i32(r.second);
    }
    return w.data();
}

bool NetRecordsImprovements::readMessage(const uint8_t* data, int64_t available, size_t* consumed) {
    // Clearing first means that a refused block never leaves entries of an earlier one behind.
    clear();
    if (consumed) *consumed = 0;
    if (!data || (available >= 0 && available < static_cast<int64_t>(RECORD_IMPROVEMENTS_HEADER)))
        return false;
    ByteReader head(data, RECORD_IMPROVEMENTS_HEADER);
    const uint32_t size = head.u32();
    const uint32_t version = head.u32();
    const uint16_t header = head.u16();
    // The three initialisers run from left to right, so each count is read from its own place in
    // the header.
    const uint64_t f = head.u16(), t = head.u16(), r = head.u16();
    const uint64_t needed = RECORD_IMPROVEMENTS_HEADER + RECORD_IMPROVEMENT_FISH_SIZE * f +
                            RECORD_IMPROVEMENT_TOTAL_SIZE * t + RECORD_IMPROVEMENT_RANK_SIZE * r;
    // A size larger than needed is accepted: the surplus at the end is ignored but still counted
    // in *consumed. A block of size 70 with one fish and one total needs 63 bytes and consumes 70.
    if (version != 0 || size < needed) return false;
    if (f > RECORD_IMPROVEMENT_FISH_LIMIT || t > RECORD_IMPROVEMENT_TOTAL_LIMIT ||
        r > RECORD_IMPROVEMENT_RANK_LIMIT)
        return false;
    if (available >= 0 && static_cast<uint64_t>(available) < size) return false;
    ByteReader in(data, size);
    in.skip(RECORD_IMPROVEMENTS_HEADER);
    auto values = [&in](RecordImprovement* e) {
        e->oldValue = in.i32();
        e->newValue = in.i32();
        e->oldRank = in.i32();
        e->newRank = in.i32();
    };
    for (uint64_t i = 0; i < f; ++i) {
        RecordImprovement e;
        e.scope = in.u8();
        e.area = in.u8();
        e.subject = in.u8();
        values(&e);
        fish.push_back(e);
    }
    for (uint64_t i = 0; i < t; ++i) {
        RecordImprovement e;
        e.scope = in.u8();
        e.area = in.u8();
        e.subject = in.u16();
        values(&e);
        totals.push_back(e);
    }
    for (uint64_t i = 0; i < r; ++i) {
        RecordRankTriple e;
        e.kind = in.u8();
        e.first = in.i32();
        e.second = in.i32();
        ranks.push_back(e);
    }
    // One check after all the reads is enough, because a failure discards everything read so far.
    if (!in.ok()) {
        clear();
        return false;
    }
    // Set only once the block is accepted, so a refused one leaves the header value at 0.
    headerValue = header;
    if (consumed) *consumed = size;
    return true;
}

void NetRecordsImprovements::formatPanel(std::vector<std::string>* out, const char* lakeName,
                                         const char* (*speciesName)(int32_t)) const {
    if (!out) return;
    const char* lake = lakeName ? lakeName : "";
    // The lines are collected apart from *out, because the heading depends on whether any scope
    // had something to show.
    std::vector<std::string> body;
    char line[200];
    for (int32_t scope = 0; scope < 3; ++scope) {
        std::vector<const RecordImprovement*> here, everywhere;
        for (const RecordImprovement& e : fish)
            if (e.scope == scope) (e.area == 1 ? here : everywhere).push_back(&e);
        // The first matching total of each area wins; later duplicates are not shown.
        const RecordImprovement *totalHere = nullptr, *totalAll = nullptr;
        for (const RecordImprovement& e : totals) {
            if (e.scope != scope) continue;
            if (e.area == 1 && !totalHere) totalHere = &e;
            if (e.area == 0 && !totalAll) totalAll = &e;
        }
        if (here.empty() && everywhere.empty() && !totalHere && !totalAll) continue;
        if (!body.empty()) add_line(&body, "");
        add_line(&body, get_text(TEXT_SCOPE_FIRST + scope));
        add_line(&body, "----------------------------------");
        for (const RecordImprovement* e : here) {
            const std::string species = species_text(e->subject, speciesName);
            std::snprintf(line, sizeof line, "%s (%s):", species.c_str(), lake);
            add_line(&body, line);
            add_line(&body, entry_line(*e).c_str());
            // The all-lakes entry of the same species goes directly below the lake's own entry;
            // the break keeps it to the first match.
            for (const RecordImprovement* a : everywhere) {
                if (a->subject != e->subject) continue;
                std::snprintf(line, sizeof line, "%s (%s):", species.c_str(),
                              get_text(TEXT_ALL_LAKES));
                add_line(&body, line);
                add_line(&body, entry_line(*a).c_str());
                break;
            }
        }
        if (!here.empty()) add_line(&body, "");
        // The lake's total comes before the one for all lakes. The subject is the length in
        // minutes here, so it is printed as a number and not looked up as a species.
        for (const RecordImprovement* e : {totalHere, totalAll}) {
            if (!e) continue;
            std::snprintf(line, sizeof line, "%s, %d %s (%s):", get_text(TEXT_TOTAL_WEIGHT),
                          e->subject, get_text(TEXT_MINUTES),
                          e == totalHere ? lake : get_text(TEXT_ALL_LAKES));
            add_line(&body, line);
            add_line(&body, entry_line(*e).c_str());
        }
        if (totalHere || totalAll) add_line(&body, "");
    }
    if (body.empty()) {
        std::snprintf(line, sizeof line, "%s (%s)", get_text(TEXT_NO_IMPROVEMENT), lake);
        add_line(out, line);
        add_line(out, "");
        return;
    }
    // The lines are appended, so whatever the caller already had in *out stays above the panel.
    add_line(out, get_text(TEXT_CHANGES));
    add_line(out, "");
    out->insert(out->end(), body.begin(), body.end());
}

void NetRecordsImprovements::clear() {
    totals.clear();
    fish.clear();
    ranks.clear();
    headerValue = 0;
}
