// The binary forms of the cup records. Every reader walks its blob through
// one bounded reader: the blob's own size must be at least 4 and fit the
// bytes given, every count must fit the bytes left, and every text must fit
// its blob and end in its terminator, so that no field is read from outside
// the blob a caller handed in (the compact cup comes from a network host).

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "career/cups/cup.h"
#include "career/cups/cup_links.h"
#include "core/byte_reader.h"
#include "core/debug_log.h"

namespace {

constexpr int32_t kMinBlob = 4;
constexpr int32_t kResultHeader = 12;
constexpr int32_t kPlayerText = CUP_PLAYER_TEXT - 2; // 98 chars
constexpr int32_t kCupText = CUP_TEXT - 2;           // 198 chars
constexpr int32_t kMinTextField = 3;
// Bytes of a compact player without its three texts: 8 for size and version, 2 + 6 + 20 + 1 + 4 +
// 4 up to the id, then 5 for owner and auger. It is a lower bound for the count check; even empty
// texts add 3 bytes each.
constexpr int32_t kCompactPlayerFixed = 50;
constexpr int32_t kOldPlayerFixed = 394;
// 28 bytes of words, 3 flag bytes, 6 for date and time, 16 zeros and the 4-byte prize count. Texts
// and weather come on top, so this too is only a lower bound.
constexpr int32_t kRaceFixed = 57;
constexpr int32_t kWeatherBlock = 56;
constexpr int32_t kCupTrailer = 16;
constexpr int32_t kEmptyBagV10 = 12;

// The blob at `blob` of *size available bytes: its size field is at least 4
// and fits. On success the reader covers exactly the blob.
bool open_blob(const void* blob, int32_t* size, ByteReader* out) {
    if (!size) return false;
    // The available size is saved and *size zeroed before the checks, so a refused size field
    // reports 0 and the caller knows that it cannot step over the blob.
    const int32_t available = *size;
    *size = 0;
    if (!blob || available < kMinBlob) return false;
    // Taken as signed: a stored size of 0x80000000 or more turns negative and fails the minimum
    // check.
    const int32_t total = static_cast<int32_t>(load_le32(blob));
    if (total < kMinBlob || total > available) return false;
    *size = total;
    *out = ByteReader(blob, static_cast<size_t>(total));
    // Leaves the reader on the version or flags word, where the callers start.
    out->skip(4);
    return true;
}

// A text field: L >= 3, fits, ends in a zero; copies at most `limit` chars.
bool read_text(ByteReader& in, char* out, size_t outSize, size_t limit) {
    // L counts its own two bytes, so L - 2 bytes follow and the last of them is text[L - 3]. For
    // "abc" L is 6: four bytes follow and text[3] must be 0.
    const uint16_t length = in.u16();
    if (!in.ok() || length < kMinTextField || !in.need(length - 2u)) return false;
    const char* text = reinterpret_cast<const char*>(in.cursor());
    if (text[length - 3] != 0) return false;
    // strlen stays inside the field because the final zero was checked first. An earlier zero
    // shortens the text, and a long text is cut: 150 characters for a player name keep the first
    // 98.
    const size_t n = std::min({std::strlen(text), limit, outSize - 1});
    std::memcpy(out, text, n);
    out[n] = 0;
    // Skips the stored length, not the n characters copied, so that the next field lines up even
    // after a cut.
    return in.skip(length - 2u);
}

void write_text(ByteWriter& out, const char* text) {
    const size_t n = std::strlen(text);
    // The texts passed in come from the records' fixed arrays, at most 199 characters and a zero,
    // so L is at most 202 and fits 16 bits.
    out.u16(static_cast<uint16_t>(n + 3));
    out.bytes(text, n);
    out.u8(0);
}

// Writers of variable length put a zero word first and call this last, since the total is known
// only after the nested blobs are appended. The buffer must already hold those four bytes.
void patch_size(std::vector<uint8_t>* bytes) {
    store_le32(bytes->data(), static_cast<uint32_t>(bytes->size()));
}

// A lake file name is a plain name inside the lakes folder.
bool plain_file_name(const char* name) {
    // Refuses separators, a drive colon and any "..", even inside a name such as "a..b", because
    // the name comes from the blob.
    return !std::strchr(name, '/') && !std::strchr(name, '\\') && !std::strchr(name, ':') &&
           !std::strstr(name, "..");
}

// Each element needs at least `minimum` bytes, so a count cannot ask for
// more elements than the bytes left could hold.
bool count_fits(const ByteReader& in, int64_t count, int64_t minimum) {
    // The product is 64-bit, so a huge count cannot wrap to a small one. With 100 bytes left and a
    // minimum of 12, 8 elements pass (96) and 9 are refused (108).
    return count >= 0 && count * minimum <= static_cast<int64_t>(in.remaining());
}

// Gives a block even without a bag or without g_cupBagOps, because the reader of a result expects
// one block for each bag it counts.
std::vector<uint8_t> bag_block(pussi* bag, int bagFormat) {
    if (g_cupBagOps && bag) return g_cupBagOps->write(bag, bagFormat);
    // No bag: an empty version-10 block (size, version, no entries).
    ByteWriter w;
    w.i32(kEmptyBagV10);
    w.i32(10);
    w.i32(0);
    return w.data();
}

// The list must already have its final length, so the player calls setRaceCount first. One
// unreadable record fails the whole player.
bool read_results(ByteReader& in, std::vector<CupRaceResult*>& results) {
    for (CupRaceResult* r : results) {
        // Sizes travel as signed 32-bit values, so the bytes left are capped before the cast.
        int32_t used = static_cast<int32_t>(std::min<size_t>(in.remaining(), INT32_MAX));
        if (r->deserialize(in.cursor(), &used) != 0 || used <= 0) return false;
        in.skip(static_cast<uint64_t>(used));
    }
    return in.ok();
}

void append(ByteWriter& out, const std::vector<uint8_t>& blob) {
    out.bytes(blob.data(), blob.size());
}

} // namespace

// ---- CupRaceResult ----

std::vector<uint8_t> CupRaceResult::serialize(int bagFormat) const {
    ByteWriter out;
    // The count bounds both state and bags, which hold five entries each, so one clamp covers both
    // loops.
    const int32_t n = std::clamp(bagCount, 0, CUP_MAX_BAGS);
    out.i32(0);
    out.i32(flags);
    out.i32(n);
    for (int32_t i = 0; i < n; ++i)
        out.i32(state[i]);
    for (int32_t i = 0; i < n; ++i) {
        // Format 0 keeps the bag count but writes every bag as empty. With one bag the record is
        // 28 bytes: 12 of header, 4 of state and a 12-byte block.
        if (bagFormat == 0) {
            append(out, bag_block(nullptr, 1));
            continue;
        }
        append(out, bag_block(bags[i], bagFormat));
    }
    patch_size(&out.data());
    return out.data();
}

// Restores state words and bags only; points, bonus and placing are not in the blob and keep their
// values. After a failure the record may be half filled, while *size still tells the caller how
// far to step.
int CupRaceResult::deserialize(const void* blob, int32_t* size) {
    ByteReader in(nullptr, 0);
    if (!open_blob(blob, size, &in)) return -1;
    const int32_t flagWord = in.i32();
    const int32_t n = in.i32();
    if (!in.ok() || flagWord != 0 || n < 0 || n > CUP_MAX_BAGS) return -1;
    if (!count_fits(in, n, 4)) return -1;
    flags = 0;
    bagCount = n;
    for (int32_t i = 0; i < n; ++i)
        state[i] = in.i32();
    for (int32_t i = 0; i < n; ++i) {
        // A block has at least its size and version words. Its size must also fit the bytes left
        // before anything moves past it.
        if (in.remaining() < 8) return -1;
        const int32_t blockSize = static_cast<int32_t>(load_le32(in.cursor()));
        if (blockSize < 8 || static_cast<size_t>(blockSize) > in.remaining()) return -1;
        // A bag that exists is filled and the reader moves by what it used. Otherwise the block is
        // passed over by its own size, so that the next bag is still found.
        if (g_cupBagOps && bags[i]) {
            const int32_t used = g_cupBagOps->read(bags[i], in.cursor(), in.remaining());
            if (used <= 0) return -1;
            in.skip(static_cast<uint64_t>(used));
        } else {
            in.skip(static_cast<uint64_t>(blockSize));
        }
    }
    return in.ok() ? 0 : -1;
}

// ---- CupPlayer ----

std::vector<uint8_t> CupPlayer::serializeAs(bool compact, int bagFormat) const {
    ByteWriter out;
    out.i32(0);
    if (compact) {
        out.i32(CUP_PLAYER_VERSION_COMPACT);
        // One byte that the reader takes as signed, so the compact form carries 0 to 127 races.
        out.u8(static_cast<uint8_t>(raceCount()));
        out.u8(humanPlayer ? 1 : 0);
        // Packs each group of 16 lures into one word, lure j in bit j: owning lures 0 and 3 of a
        // group gives 9. Any non-zero flag comes back as 1.
        for (int32_t g = 0; g < 3; ++g) {
            uint16_t word = 0;
            for (int32_t j = 0; j < 16; ++j)
                if (lures[g * 16 + j]) word |= static_cast<uint16_t>(1u << j);
            out.u16(word);
        }
        // Amounts keep their low 16 bits. The -1 of a bait not owned is stored as 0xFFFF and the
        // reader's signed read makes it -1 again.
        for (int32_t b : baits)
            out.u16(static_cast<uint16_t>(b));
        uint8_t rodBits = 0;
        for (int32_t k = 0; k < CUP_RODS; ++k)
            if (rods[k]) rodBits |= static_cast<uint8_t>(1u << k);
        out.u8(rodBits);
        out.u8(static_cast<uint8_t>(equipment[0]));
        out.u8(static_cast<uint8_t>(equipment[1]));
        out.u8(static_cast<uint8_t>(clothes));
        out.u8(static_cast<uint8_t>(voice));
        out.i32(id);
        write_text(out, name);
        write_text(out, teamName);
        write_text(out, nationality);
        out.i32(owner);
        out.u8(static_cast<uint8_t>(selectedAuger));
    } else {
        // The player's own version is 1 here even inside a version 0 cup; the reader goes by this
        // word, not by the cup's.
        out.i32(1);
        out.i32(raceCount());
        out.u8(humanPlayer ? 1 : 0);
        out.bytes(lures, sizeof lures);
        for (int32_t v : baits)
            out.i32(v);
        for (int32_t v : rods)
            out.i32(v);
        for (int32_t v : equipment)
            out.i32(v);
        for (int32_t v : statistics)
            out.i32(v);
        out.i32(skill);
        out.i32(skillBonus);
        out.i32(clothes);
        out.i32(voice);
        out.i32(id);
        out.u8(flagByte);
        write_text(out, name);
        write_text(out, teamName);
        write_text(out, nationality);
        out.i32(owner);
        out.u8(static_cast<uint8_t>(selectedAuger));
        // Filler that the reader skips as 11 bytes. Both sides must agree, or the results after it
        // are read from the wrong place.
        for (int i = 0; i < 11; ++i)
            out.u8(0);
    }
    for (const CupRaceResult* r : results)
        append(out, r->serialize(bagFormat));
    patch_size(&out.data());
    return out.data();
}

// Overwrites fields as it goes, so after -1 the player is partly changed and should be dropped, as
// the cup reader does. The layout depends on the version word; the result records follow in the
// same way for all versions.
int CupPlayer::deserialize(const void* blob, int32_t* size) {
    ByteReader in(nullptr, 0);
    if (!open_blob(blob, size, &in)) return -1;
    const int32_t version = in.i32();
    if (!in.ok()) return -1;
    int32_t races = 0;
    if (version == CUP_PLAYER_VERSION_COMPACT) {
        races = static_cast<int8_t>(in.u8());
        humanPlayer = in.u8() ? 1 : 0;
        for (int32_t g = 0; g < 3; ++g) {
            const uint16_t word = in.u16();
            for (int32_t j = 0; j < 16; ++j)
                lures[g * 16 + j] = (word >> j) & 1u;
        }
        for (int32_t& b : baits)
            b = in.i16();
        const uint8_t rodBits = in.u8();
        // Ownership returns as -1, not as the stored value: bits 0 and 3 set (9) give rods -1, 0,
        // 0, -1. Code must test for non-zero.
        for (int32_t k = 0; k < CUP_RODS; ++k)
            rods[k] = (rodBits >> k) & 1u ? -1 : 0;
        equipment[0] = static_cast<int8_t>(in.u8());
        equipment[1] = static_cast<int8_t>(in.u8());
        clothes = in.u8();
        voice = static_cast<int8_t>(in.u8());
        id = in.i32();
        if (!read_text(in, name, sizeof name, kPlayerText) ||
            !read_text(in, teamName, sizeof teamName, kPlayerText) ||
            !read_text(in, nationality, sizeof nationality, kPlayerText))
            return -1;
        owner = in.i32();
        selectedAuger = static_cast<int8_t>(in.u8());
        // The compact form has no skill, so the default is set. Statistics and equipment slots
        // from 2 up are not in it either and stay untouched.
        skill = 5;
        skillBonus = 0;
    } else if (version == 0 || version == 1) {
        races = in.i32();
        humanPlayer = in.u8() ? 1 : 0;
        in.bytes(lures, sizeof lures);
        for (int32_t& v : baits)
            v = in.i32();
        for (int32_t& v : rods)
            v = in.i32();
        for (int32_t& v : equipment)
            v = in.i32();
        for (int32_t& v : statistics)
            v = in.i32();
        skill = in.i32();
        skillBonus = in.i32();
        clothes = in.i32();
        voice = in.i32();
        id = in.i32();
        flagByte = in.u8();
        if (!read_text(in, name, sizeof name, kPlayerText)) return -1;
        // Version 0 stores only the name, so both other texts are emptied rather than left from
        // earlier use.
        teamName[0] = nationality[0] = 0;
        if (version == 1 && (!read_text(in, teamName, sizeof teamName, kPlayerText) ||
                             !read_text(in, nationality, sizeof nationality, kPlayerText)))
            return -1;
        owner = in.i32();
        selectedAuger = in.u8();
        in.skip(11);
        blobVersion = version;
    } else {
        char line[64];
        std::snprintf(line, sizeof line, "%s %d", "Unknown cupplayer version:", version);
        debug_log_line(line);
        return -1;
    }
    // Checked before setRaceCount so that a false count cannot make it allocate records. A
    // negative count, possible from the signed byte of the compact form, is refused here too.
    if (!in.ok() || !count_fits(in, races, kResultHeader)) return -1;
    setRaceCount(races);
    return read_results(in, results) ? 0 : -1;
}

// ---- CupRacePrize ----

void CupRacePrize::serialize(std::vector<uint8_t>* out) const {
    ByteWriter w;
    w.i32(CUP_PRIZE_BLOB_SIZE);
    // The order must match the slot reads in CupRace::deserialize. The bytes are appended to the
    // caller's buffer, so they become part of the race's size.
    for (int32_t v : {version, kind, group, index, rule, firstPlacing, lastPlacing})
        w.i32(v);
    w.u8(active);
    out->insert(out->end(), w.data().begin(), w.data().end());
}

// ---- CupRace ----

std::vector<uint8_t> CupRace::serialize() const {
    ByteWriter out;
    out.i32(0);
    out.i32(flags);
    out.f32(lakeVersion);
    out.f32(reservedFloat);
    out.i32(gameType);
    out.i32(length);
    out.i32(startPlace);
    out.u8(finished);
    out.u8(prizeDrop);
    out.u8(prizesHandedOut);
    out.u8(static_cast<uint8_t>(day));
    out.u8(static_cast<uint8_t>(month));
    out.u16(static_cast<uint16_t>(year));
    out.u8(static_cast<uint8_t>(hour));
    out.u8(static_cast<uint8_t>(minute));
    for (int i = 0; i < 16; ++i)
        out.u8(0);
    write_text(out, lakeDisplayName);
    write_text(out, lakeFileName);
    int32_t weatherSize = 0;
    // The block belongs to the caller once returned, hence the delete[] after copying.
    uint8_t* block = weather.serialize(&weatherSize);
    out.bytes(block, static_cast<size_t>(weatherSize));
    delete[] block;
    const int32_t count = std::clamp(prizeCount, 0, CUP_PRIZE_SLOTS);
    out.i32(count);
    for (int32_t i = 0; i < count; ++i)
        prizes[i].serialize(&out.data());
    patch_size(&out.data());
    return out.data();
}

int CupRace::deserialize(const void* blob, int32_t* size) {
    ByteReader in(nullptr, 0);
    if (!open_blob(blob, size, &in)) return -1;
    // Only a flags word of 0 is accepted, and the member flags is not set from it.
    if (in.i32() != 0 || !in.ok()) return -1;
    lakeVersion = in.f32();
    reservedFloat = in.f32();
    gameType = in.i32();
    length = in.i32();
    startPlace = in.i32();
    finished = in.u8() ? 1 : 0;
    prizeDrop = in.u8() ? 1 : 0;
    prizesHandedOut = in.u8() ? 1 : 0;
    day = in.u8();
    month = in.u8();
    year = in.u16();
    hour = in.u8();
    minute = in.u8();
    in.skip(16);
    if (!read_text(in, lakeDisplayName, sizeof lakeDisplayName, kCupText) ||
        !read_text(in, lakeFileName, sizeof lakeFileName, kCupText))
        return -1;
    if (!plain_file_name(lakeFileName)) return -1;
    // The weather reports how many bytes it used; fewer than 56 counts as a failure, and otherwise
    // the prize count starts right after them.
    const int32_t weatherUsed = weather.deserialize(in.cursor(), in.remaining());
    if (weatherUsed < kWeatherBlock || !in.skip(static_cast<uint64_t>(weatherUsed))) return -1;
    const int32_t count = in.i32();
    if (!in.ok() || !count_fits(in, count, kMinBlob)) return -1;
    prizeCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        if (in.remaining() < kMinBlob) break;
        const int32_t slotSize = static_cast<int32_t>(load_le32(in.cursor()));
        // A slot of size 0 (or one that cannot fit) ends the prizes.
        if (slotSize < kMinBlob || static_cast<size_t>(slotSize) > in.remaining()) break;
        // Each slot gets its own reader and the outer one moves on by the slot's stated size. A
        // 40-byte slot thus has its last 7 bytes ignored, and a 20-byte slot is passed over
        // without disturbing the next.
        ByteReader slot(in.cursor(), static_cast<size_t>(slotSize));
        in.skip(static_cast<uint64_t>(slotSize));
        if (prizeCount >= CUP_PRIZE_SLOTS || slotSize < CUP_PRIZE_BLOB_SIZE) continue;
        slot.skip(4);
        if (slot.i32() != 0) continue;
        // prizeCount grows only for accepted slots, so refused ones leave no gap in the array.
        CupRacePrize& p = prizes[prizeCount++];
        p.version = 0;
        p.kind = slot.i32();
        p.group = slot.i32();
        p.index = slot.i32();
        p.rule = slot.i32();
        p.firstPlacing = slot.i32();
        p.lastPlacing = slot.i32();
        p.active = slot.u8();
    }
    // A race with prizeDrop set that is not finished starts without prizes, whatever the blob
    // listed.
    if (prizeDrop && !finished) prizeCount = 0;
    // Prizes cut short do not fail the race: *size was fixed at the start, so the caller still
    // finds the next one.
    return 0;
}

// ---- Cup ----

std::vector<uint8_t> Cup::serialize(bool compact, int version, int bagFormat) const {
    // The kept bytes win over all three arguments, so a refused cup comes back in its old form
    // even when a compact one is asked for.
    if (!refusedBlob.empty()) return refusedBlob;
    ByteWriter out;
    out.i32(0);
    out.i32(compact ? CUP_PLAYER_VERSION_COMPACT : version);
    out.f32(programVersion);
    out.i32(difficulty);
    out.i32(raceLength);
    write_text(out, name);
    out.i32(raceCount());
    for (const CupRace* r : races)
        append(out, r->serialize());
    out.i32(static_cast<int32_t>(players.size()));
    for (const CupPlayer* p : players)
        append(out, p->serializeAs(compact, bagFormat));
    // The compact form ends after the players. The full form adds the random table and 16 trailer
    // bytes, of which version 1 fills the first three.
    if (!compact) {
        out.i32(CUP_RANDOM_TABLE_SIZE);
        out.bytes(randomTable, sizeof randomTable);
        if (version == 1) {
            out.u8(static_cast<uint8_t>(cupType));
            out.u8(static_cast<uint8_t>(teamFlag));
            out.u8(static_cast<uint8_t>(namesConverted));
            for (int i = 0; i < kCupTrailer - 3; ++i)
                out.u8(0);
        } else {
            for (int i = 0; i < kCupTrailer; ++i)
                out.u8(0);
        }
    }
    patch_size(&out.data());
    return out.data();
}

namespace {

// Expects the reader on the version word. A race or player that fails but has a known size is left
// out and reading goes on; an unknown size ends the whole read.
int read_cup_body(Cup* cup, ByteReader& in) {
    const int32_t version = in.i32();
    if (!in.ok() || (version != 0 && version != 1 && version != CUP_PLAYER_VERSION_COMPACT))
        return -1;
    cup->programVersion = in.f32();
    cup->difficulty = in.i32();
    cup->raceLength = in.i32();
    if (!read_text(in, cup->name, sizeof cup->name, kCupText)) return -1;
    const int32_t raceCount = in.i32();
    if (!in.ok() || !count_fits(in, raceCount, kRaceFixed)) return -1;
    for (int32_t i = 0; i < raceCount; ++i) {
        int32_t used = static_cast<int32_t>(std::min<size_t>(in.remaining(), INT32_MAX));
        auto* r = new CupRace();
        const int read = r->deserialize(in.cursor(), &used);
        // A race whose size cannot be trusted hides everything after it.
        if (used <= 0) {
            delete r;
            return -1;
        }
        in.skip(static_cast<uint64_t>(used));
        if (read != 0) {
            delete r;
            continue;
        }
        cup->races.push_back(r);
    }
    const int32_t playerCount = in.i32();
    if (!in.ok() || !count_fits(in, playerCount, kCompactPlayerFixed)) return -1;
    int32_t largestId = 0;
    for (int32_t i = 0; i < playerCount; ++i) {
        int32_t used = static_cast<int32_t>(std::min<size_t>(in.remaining(), INT32_MAX));
        auto* p = new CupPlayer(0);
        const int read = p->deserialize(in.cursor(), &used);
        if (used <= 0) {
            delete p;
            return -1;
        }
        in.skip(static_cast<uint64_t>(used));
        if (read != 0) {
            delete p;
            continue;
        }
        largestId = std::max(largestId, p->id);
        cup->players.push_back(p);
    }
    // New ids start above the largest one kept: 3, 7 and 5 give 8, and a cup with no players gives
    // 1.
    cup->nextId = largestId + 1;
    if (version == 0 || version == 1) {
        const int32_t tableCount = in.i32();
        if (!in.ok() || tableCount != CUP_RANDOM_TABLE_SIZE) return -1;
        // Read into a local copy first, so a value above 100 refuses the blob without touching the
        // cup's own table.
        uint8_t table[CUP_RANDOM_TABLE_SIZE];
        if (!in.bytes(table, sizeof table)) return -1;
        for (uint8_t v : table)
            if (static_cast<int8_t>(v) < 0 || v > CUP_RANDOM_TABLE_MAX) return -1;
        std::memcpy(cup->randomTable, table, sizeof table);
    }
    if (version == 1) {
        uint8_t trailer[kCupTrailer];
        if (!in.bytes(trailer, sizeof trailer)) return -1;
        // Types run from 0 to 13; a higher byte refuses the whole cup.
        if (trailer[0] >= CUP_TYPE_COUNT) return -1;
        cup->cupType = trailer[0];
        cup->teamFlag = trailer[1] ? 1 : 0;
        cup->namesConverted = trailer[2] ? 1 : 0;
    } else {
        cup->cupType = CUP_TYPE_STANDARD;
        cup->namesConverted = 0;
    }
    return 0;
}

} // namespace

int Cup::deserialize(const void* blob, int32_t* size) {
    // The old refused bytes go first, or serialize would still return them after a good read. The
    // blob must therefore not point into refusedBlob.
    changed = 0;
    refusedBlob.clear();
    clearPlayers();
    clearRaces();
    ByteReader in(nullptr, 0);
    if (!open_blob(blob, size, &in)) return -1;
    if (read_cup_body(this, in) == 0) return 0;
    // Refused: what was read is dropped, the bytes are kept for the next save.
    clearPlayers();
    clearRaces();
    const uint8_t* bytes = static_cast<const uint8_t*>(blob);
    // *size is now the blob's own size, not the bytes available, so data after the cup is not
    // kept. When open_blob fails, nothing is kept and the cup just has no players or races.
    refusedBlob.assign(bytes, bytes + *size);
    return -1;
}
