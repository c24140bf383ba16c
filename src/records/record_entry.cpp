/*
 * Writes the entries of a records file as byte records and reads them back. All records share one
 * frame: begin_record writes tag, version and an empty length, the entry adds its body, and
 * finish_record fills in the length and appends the checksum. For reading, record_entry_for_tag
 * makes an empty object for the tag, and its deserialize passes the bytes through check_record
 * before it takes the fields in the order serialize wrote them. Success shows only in the entry's
 * valid flag, as deserialize returns 0 for good and damaged records alike and -1 for a foreign
 * tag.
 */
#include "records/record_entry.h"

#include <algorithm>
#include <cstring>

#include "core/byte_reader.h"
#include "core/random.h"
#include "core/text_table.h"

namespace {

// The display name of species 1..32 in the current language: the species'
// names stand in the text table from 1008 on.
const char* species_name(int32_t species) {
    // Species 1 uses text 1008 and species 32 text 1039; any other number falls back to text 0.
    return get_text(species >= 1 && species <= 32 ? 1008 + species - 1 : 0);
}

// Starts a record: tag, version and room for the int16 length.
void begin_record(ByteWriter& w, int32_t tag, uint8_t extraTagBits, uint8_t version) {
    // The daily bit is free in the tags '1' to '6', so it can be added without changing which
    // entry is meant: '5' is 0x35 and becomes 0x75 in a daily file.
    w.u8(static_cast<uint8_t>(tag) | extraTagBits);
    w.u8(version);
    w.u16(0);
}

// Fills in the length and appends the checksum.
std::vector<uint8_t> finish_record(ByteWriter& w) {
    // The length counts the frame's first four bytes and the body, but not the checksum. It has to
    // be filled in before the checksum is computed, which covers it. A fish has length 64 and
    // takes 68 bytes. The buffer is moved out, so the writer is finished after this.
    std::vector<uint8_t>& b = w.data();
    size_t length = b.size();
    b[2] = static_cast<uint8_t>(length & 0xFF);
    b[3] = static_cast<uint8_t>((length >> 8) & 0xFF);
    w.u32(record_checksum(b.data(), length));
    return std::move(b);
}

// Checks the tag, the length and the checksum of a record. -1 for a foreign
// tag; 0 for a damaged record; 1 when the body (length bytes) can be read.
int check_record(const uint8_t* record, size_t size, int32_t tag, int* version, size_t* length) {
    if (version) *version = 0;
    // The daily bit is ignored in the comparison, so both kinds of file are read by the same code.
    if (!record || size < 1 || (record[0] & ~RECORD_DAILY_TAG_BIT) != tag) return -1;
    if (size < 2) return 0;
    // Set as soon as the tag fits, so a caller learns the version even of a record that turns out
    // damaged.
    if (version) *version = static_cast<int8_t>(record[1]);
    // Four bytes of frame and four of checksum are the least a record can have.
    if (size < 8) return 0;
    int32_t n = static_cast<int16_t>(record[2] | record[3] << 8);
    // The length is read as signed, so 0x8000 and above come out negative and fail the lower
    // bound. Bytes after the checksum are allowed; the buffer may be longer than the record.
    if (n < 4 || static_cast<size_t>(n) + 4 > size) return 0;
    if (record_checksum(record, static_cast<size_t>(n)) != load_le32(record + n)) return 0;
    *length = static_cast<size_t>(n);
    return 1;
}

void put_i16(ByteWriter& w, int32_t v) {
    w.u16(static_cast<uint16_t>(v));
}

void put_i8(ByteWriter& w, int32_t v) {
    w.u8(static_cast<uint8_t>(v));
}

// Sign-extends, so the -1 used for absent values survives the trip through a byte as 0xFF.
int32_t get_i8(ByteReader& r) {
    return static_cast<int8_t>(r.u8());
}

// Six bytes, used for real dates and game times alike. get_date reads the same order, with the
// year unsigned.
void put_date(ByteWriter& w, const RecordDateTime& d) {
    put_i8(w, d.day);
    put_i8(w, d.month);
    w.u16(static_cast<uint16_t>(d.year));
    put_i8(w, d.hour);
    put_i8(w, d.minute);
}

RecordDateTime get_date(ByteReader& r) {
    RecordDateTime d;
    d.day = get_i8(r);
    d.month = get_i8(r);
    d.year = r.u16();
    d.hour = get_i8(r);
    d.minute = get_i8(r);
    return d;
}

// A length byte and the text's bytes XOR mask; at most 199 characters.
void put_text(ByteWriter& w, const std::string& text, uint8_t mask) {
    size_t n = std::min<size_t>(text.size(), RECORD_MAX_TEXT);
    w.u8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i)
        w.u8(static_cast<uint8_t>(text[i]) ^ mask);
}

// False (and the reader failed) when the text does not fit its field or the record.
bool get_text(ByteReader& r, std::string* out, uint8_t mask) {
    uint8_t n = r.u8();
    // The length is checked before any byte is taken, so a damaged one can't read past the record.
    // On failure the output text keeps its old value.
    if (n > RECORD_MAX_TEXT || !r.need(n)) return false;
    out->assign(reinterpret_cast<const char*>(r.cursor()), n);
    for (char& c : *out)
        c = static_cast<char>(static_cast<uint8_t>(c) ^ mask);
    r.skip(n);
    // A text ends at its first terminator, as the fixed text fields do.
    size_t zero = out->find('\0');
    if (zero != std::string::npos) out->resize(zero);
    return true;
}

// Versions are compared by their bits, so a NaN read from a file still equals its own copy, which
// == would deny.
uint32_t float_bits(float f) {
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Narrower than the code table: species 0 has a code but no name in the text table.
bool species_in_table(int32_t s) {
    return s >= 1 && s <= 32;
}

bool early_species_salt(float gameVersion) {
    return gameVersion >= RECORD_SPECIES_NUMBER_SALT_FROM &&
           gameVersion < RECORD_SPECIES_NUMBER_SALT_BELOW;
}

} // namespace

// Orders by weight first and by date within the same weight, a later date being higher. The factor
// makes one year worth 1/200 gram, so 500 g from January 2006 gives about 500.03. The doubling of
// t leaves an odd step free for the mark: of two otherwise equal entries, the one marked new sorts
// just below the other.
double record_sort_value(int32_t weight, const RecordDateTime& d, int32_t gameMinute,
                         bool newMark) {
    // The year comes from a file as any 16-bit number. Without the clamp, 65535 would add over 300
    // grams' worth to the order.
    int64_t year = std::clamp<int64_t>(d.year, 2000, 2200);
    int64_t t =
        ((((12 * year + d.month) * 32 + d.day) * 24 + d.hour) * 60 + d.minute) * 60 + gameMinute;
    // 33177600 is the number of steps in a year as counted above, 12 * 32 * 24 * 60 * 60, so the
    // value starts from the year 2000.
    int64_t v = 2 * t - int64_t{2} * 2000 * 33177600;
    if (!newMark) v += 1;
    return weight + static_cast<double>(v) * 7.535204475308642e-11;
}

// ---- header: tag '1', version 2
//  4 i32 identity 1 ^ mask, 8 i32 identity 2 ^ mask, 12 salt s (1..250),
//  13 text-present ^ s, 14 n, 15 n text bytes ^ s, then the checksum

RecordHeaderEntry::RecordHeaderEntry() {
    // Joins two draws into one number and scales it up. The product needs 64 bits, and the result
    // is capped at 2147483646. Every new header draws, even one whose identities deserialize is
    // about to replace, so creating one advances the random sequence.
    auto draw = [] {
        int64_t r = (static_cast<int64_t>(pv_rand()) << 15) | pv_rand();
        int64_t v = r * 2147483647 / (int64_t{1} << 30);
        return static_cast<int32_t>(std::min<int64_t>(v, 2147483646));
    };
    identity1 = draw();
    identity2 = draw();
}

std::vector<uint8_t> RecordHeaderEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_HEADER, extraTagBits, 2);
    w.u32(static_cast<uint32_t>(identity1) ^ RECORD_MASK_IDENTITY);
    w.u32(static_cast<uint32_t>(identity2) ^ RECORD_MASK_IDENTITY);
    // The text's mask is this salt, and it starts at 1 because 0 would leave the text readable.
    uint8_t s = static_cast<uint8_t>(random_int(250) + 1);
    w.u8(s);
    w.u8(static_cast<uint8_t>(textPresent) ^ s);
    // Only the low byte of the flag is stored, so only that byte decides whether the text goes
    // along. Otherwise an empty text is written, which keeps the layout the same.
    put_text(w, (textPresent & 0xFF) ? text : std::string(), s);
    return finish_record(w);
}

int RecordHeaderEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    // Cleared first, so an object that is reused does not stay valid when one of the early returns
    // is taken.
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_HEADER, version, &length);
    if (head != 1) return head;
    // The reader ends where the checksum begins, so a body that is too short makes it fail instead
    // of taking checksum bytes for fields. The skip passes the tag, version and length already
    // checked.
    ByteReader r(record, length);
    r.skip(4);
    identity1 = static_cast<int32_t>(r.u32() ^ RECORD_MASK_IDENTITY);
    identity2 = static_cast<int32_t>(r.u32() ^ RECORD_MASK_IDENTITY);
    uint8_t s = r.u8();
    textPresent = static_cast<uint8_t>(r.u8() ^ s);
    bool textOk = get_text(r, &text, s);
    setValid(textOk && r.ok());
    return 0;
}

// ---- lake: tag '2', version 2
//  4 i16 lake id, 6 n, 7 n name bytes ^ mask, then the checksum

std::vector<uint8_t> LakeEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_LAKE, extraTagBits, 2);
    put_i16(w, id);
    put_text(w, name, RECORD_MASK_LAKE_NAME);
    return finish_record(w);
}

int LakeEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_LAKE, version, &length);
    if (head != 1) return head;
    ByteReader r(record, length);
    r.skip(4);
    id = r.i16();
    bool textOk = get_text(r, &name, RECORD_MASK_LAKE_NAME);
    // The name ends before its first semicolon: "Lake;2" is read as "Lake". serialize writes the
    // name uncut.
    size_t semicolon = name.find(';');
    if (semicolon != std::string::npos) name.resize(semicolon);
    setValid(textOk && r.ok());
    return 0;
}

// The id is left out: two entries with the same name are the same lake even under different ids.
bool LakeEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    return name == static_cast<LakeEntry*>(other)->name;
}

// ---- team: tag '3', version 3
//  4 i16 team id, n1 + name ^ mask, n2 + second text ^ mask 2, i32 team
//  value, member count m (0..20), per member k + name ^ mask 3, i32 extra 2,
//  i32 extra 3, then the checksum

std::vector<uint8_t> TeamEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_TEAM, extraTagBits, 3);
    put_i16(w, id);
    put_text(w, name, RECORD_MASK_TEAM_NAME);
    put_text(w, second, RECORD_MASK_TEAM_SECOND);
    w.i32(teamValue);
    // The count byte and the loop use the same limited number, so the reader finds as many names
    // as the count promises, and members is not read past its end.
    int32_t m = std::clamp(memberCount, 0, TEAM_MAX_MEMBERS);
    w.u8(static_cast<uint8_t>(m));
    for (int32_t i = 0; i < m; ++i)
        put_text(w, members[i], RECORD_MASK_TEAM_MEMBER);
    w.i32(extra2);
    w.i32(extra3);
    return finish_record(w);
}

int TeamEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_TEAM, version, &length);
    if (head != 1) return head;
    ByteReader r(record, length);
    r.skip(4);
    id = r.i16();
    bool ok = get_text(r, &name, RECORD_MASK_TEAM_NAME);
    // After a failed text the remaining texts are skipped, and the numbers below are read from the
    // wrong place. They mean nothing then, and the entry stays invalid.
    ok = ok && get_text(r, &second, RECORD_MASK_TEAM_SECOND);
    teamValue = r.i32();
    int32_t m = r.u8();
    // A count above the limit makes the record invalid instead of being cut, because the names
    // that follow would overrun members.
    ok = ok && m <= TEAM_MAX_MEMBERS;
    memberCount = ok ? m : 0;
    for (int32_t i = 0; ok && i < m; ++i)
        ok = get_text(r, &members[i], RECORD_MASK_TEAM_MEMBER);
    extra2 = r.i32();
    extra3 = r.i32();
    // Records before version 3 have no meaning in these two values. The caller must pass version
    // for this to apply.
    if (version && *version < 3) extra2 = extra3 = 0;
    setValid(ok && r.ok());
    return 0;
}

// Members have to agree in order as well. The id and the two extra values do not count.
bool TeamEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    TeamEntry* o = static_cast<TeamEntry*>(other);
    if (memberCount != o->memberCount || name != o->name || second != o->second ||
        teamValue != o->teamValue)
        return false;
    // The counts are known to be equal here, so one limit serves both arrays.
    for (int32_t i = 0; i < std::clamp(memberCount, 0, TEAM_MAX_MEMBERS); ++i)
        if (members[i] != o->members[i]) return false;
    return true;
}

// ---- name: tag '4', version 2
//  4 i16 name id, n1 + name ^ mask, n2 + second text ^ mask 2, i32 extra 1,
//  i32 profile id, i32 extra 2, i32 extra 3, then the checksum

std::vector<uint8_t> NameEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_NAME, extraTagBits, 2);
    put_i16(w, id);
    put_text(w, name, RECORD_MASK_NAME);
    put_text(w, second, RECORD_MASK_NAME_SECOND);
    w.i32(extra1);
    w.i32(profileId);
    w.i32(extra2);
    w.i32(extra3);
    return finish_record(w);
}

int NameEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_NAME, version, &length);
    if (head != 1) return head;
    ByteReader r(record, length);
    r.skip(4);
    id = r.i16();
    bool ok = get_text(r, &name, RECORD_MASK_NAME);
    ok = ok && get_text(r, &second, RECORD_MASK_NAME_SECOND);
    extra1 = r.i32();
    profileId = r.i32();
    extra2 = r.i32();
    extra3 = r.i32();
    setValid(ok && r.ok());
    return 0;
}

// The profile id counts, so two players with the same name stay separate when their profiles
// differ. The name id and the extra values do not count.
bool NameEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    NameEntry* o = static_cast<NameEntry*>(other);
    return name == o->name && second == o->second && profileId == o->profileId;
}

// ---- fish: tag '5', version 2, 68 bytes
//  4 salt, 5 species code, 6 weight (salted), 10 i16 lake id, 12 i16 hole,
//  14 f32 lake-file version, 18 f32 game version, 22 lure group, 23 lure
//  index, 24 (rod + 1) << 4 | bait, 25 catch attribute, 26 real date
//  (day, month, u16 year, hour, minute), 32 game time, 38 i16 name id,
//  40 temperature, 41 cloudiness, 42 precipitation, 43 wind direction,
//  44 wind speed, 45 x ^ mask, 49 y ^ mask, 53 i16 third position value,
//  55 check value, 59 network role, 60 game key ^ mask, 64 checksum

int32_t FishEntry::weight() const {
    // The weight lies masked in memory, so code must go through this pair and not use the field
    // directly. The same XOR masks and unmasks.
    return static_cast<int32_t>(weightMasked_ ^ RECORD_MEMORY_MASK_FISH);
}

void FishEntry::setWeight(int32_t grams) {
    weightMasked_ = static_cast<uint32_t>(grams) ^ RECORD_MEMORY_MASK_FISH;
}

double FishEntry::sortValue() const {
    return record_sort_value(weight(), realDate, gameTime.minute, (flags & ENTRY_FLAG_NEW) != 0);
}

std::vector<uint8_t> FishEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_FISH, extraTagBits, 2);
    // Drawn anew on each call, so the same fish gives different bytes each time. Compare entries
    // with sameAs, not by their records.
    uint8_t s = record_draw_salt();
    int32_t grams = weight();
    w.u8(s);
    w.u8(record_species_code(species));
    w.u32(record_salted_store(grams, s));
    put_i16(w, lake);
    put_i16(w, holeIndex);
    w.f32(lakeVersion);
    w.f32(gameVersion);
    put_i8(w, lureGroup);
    put_i8(w, lureIndex);
    // Two values share a byte. The rod is stored one higher so that -1 fits: rod 1 with bait 3
    // gives 0x23, and no rod with bait 3 gives 0x03. Only rods up to 14 and baits up to 15
    // survive.
    w.u8(static_cast<uint8_t>(((rod + 1) & 0x0F) << 4 | (bait & 0x0F)));
    put_i8(w, catchAttribute);
    put_date(w, realDate);
    put_date(w, gameTime);
    put_i16(w, name);
    // The order of this list is part of the format and must match the one in deserialize.
    for (int32_t v : {temperature, cloudiness, precipitation, windDirection, windSpeed})
        put_i8(w, v);
    w.u32(static_cast<uint32_t>(positionX) ^ RECORD_MASK_POSITION_X);
    w.u32(static_cast<uint32_t>(positionY) ^ RECORD_MASK_POSITION_Y);
    put_i16(w, positionZ);
    w.u32(record_salted_check(grams, s));
    put_i8(w, networkRole);
    w.u32(static_cast<uint32_t>(gameKey) ^ RECORD_MASK_GAME_KEY);
    return finish_record(w);
}

int FishEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_FISH, version, &length);
    if (head != 1) return head;
    ByteReader r(record, length);
    r.skip(4);
    uint8_t s = r.u8();
    // An unknown code becomes -1, which the range check at the end turns into an invalid entry.
    species = record_species_from_code(r.u8());
    int32_t grams = record_salted_load(r.u32(), s);
    setWeight(grams);
    lake = r.i16();
    holeIndex = r.i16();
    lakeVersion = r.f32();
    gameVersion = r.f32();
    lureGroup = get_i8(r);
    lureIndex = get_i8(r);
    uint8_t tackle = r.u8();
    rod = (tackle >> 4) - 1;
    bait = tackle & 0x0F;
    catchAttribute = get_i8(r);
    realDate = get_date(r);
    gameTime = get_date(r);
    name = r.i16();
    for (int32_t* v : {&temperature, &cloudiness, &precipitation, &windDirection, &windSpeed})
        *v = get_i8(r);
    positionX = static_cast<int32_t>(r.u32() ^ RECORD_MASK_POSITION_X);
    positionY = static_cast<int32_t>(r.u32() ^ RECORD_MASK_POSITION_Y);
    positionZ = r.i16();
    uint32_t check = r.u32();
    networkRole = get_i8(r);
    gameKey = static_cast<int32_t>(r.u32() ^ RECORD_MASK_GAME_KEY);
    // Network catches of these earlier versions get -1 as their position. This has to wait until
    // the role has been read, which stands after the coordinates in the record.
    if (gameVersion < 0.858f && (networkRole == 1 || networkRole == 2)) {
        positionX = -1;
        positionY = -1;
    }
    // Species and lures index the tables of the viewer and the pictures.
    bool inRange = species_in_table(species) && lureGroup >= -1 && lureGroup <= 2 &&
                   lureIndex >= -1 && lureIndex <= 15;
    // Three things have to hold: the body was complete, both stored copies of the weight agree,
    // and the table indexes are in range. The fields are filled in either way, so check validity
    // before using them.
    setValid(r.ok() && check == record_salted_check(grams, s) && inRange);
    return 0;
}

const char* FishEntry::nameKey() {
    return species_name(species);
}

// Leaves out the lake id and the name id; a caller that cares about place or angler has to compare
// those itself. The valid flag and the new mark do not matter either.
bool FishEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    FishEntry* o = static_cast<FishEntry*>(other);
    return species == o->species && weight() == o->weight() &&
           float_bits(lakeVersion) == float_bits(o->lakeVersion) &&
           float_bits(gameVersion) == float_bits(o->gameVersion) && lureGroup == o->lureGroup &&
           lureIndex == o->lureIndex && bait == o->bait && catchAttribute == o->catchAttribute &&
           rod == o->rod && realDate.equals(o->realDate) && gameTime.equals(o->gameTime) &&
           temperature == o->temperature && cloudiness == o->cloudiness &&
           precipitation == o->precipitation && windDirection == o->windDirection &&
           windSpeed == o->windSpeed && positionX == o->positionX && positionY == o->positionY &&
           positionZ == o->positionZ && holeIndex == o->holeIndex &&
           networkRole == o->networkRole && gameKey == o->gameKey;
}

// ---- competition: tag '6', version 2, 64 + 7b bytes
//  4 salt, 5 start place (unsigned), 6 total (salted), 10 i16 fish count,
//  12 i16 lake id, 14 f32 lake-file version, 18 f32 game version, 22 i16
//  game length, 24 real date, 30 game start, 36 game end, 42 i16 name id,
//  44 temperature, 45 cloudiness, 46 precipitation, 47 wind direction,
//  48 wind speed, 49 check value, 53 game type, 54 network role, 55 game
//  key ^ mask, 59 b, 60 b items (species code, i16 count, species weight
//  salted with the code), then the checksum

int32_t RaceEntry::total() const {
    return static_cast<int32_t>(totalMasked_ ^ RECORD_MEMORY_MASK_RACE);
}

void RaceEntry::setTotal(int32_t grams) {
    totalMasked_ = static_cast<uint32_t>(grams) ^ RECORD_MEMORY_MASK_RACE;
}

// Counts the species with fish, starting at 1. serialize writes this number before its items, so
// its loop must pick species by the same test.
int32_t RaceEntry::speciesCount() const {
    int32_t n = 0;
    for (int32_t s = 1; s < RECORD_SPECIES_COUNT; ++s)
        if (speciesCounts[s] > 0) ++n;
    return n;
}

double RaceEntry::sortValue() const {
    return record_sort_value(total(), realDate, gameStart.minute, (flags & ENTRY_FLAG_NEW) != 0);
}

std::vector<uint8_t> RaceEntry::serialize(uint8_t extraTagBits) {
    ByteWriter w;
    begin_record(w, ENTRY_TAG_RACE, extraTagBits, 2);
    uint8_t s = record_draw_salt();
    int32_t grams = total();
    w.u8(s);
    w.u8(static_cast<uint8_t>(startPlace));
    w.u32(record_salted_store(grams, s));
    put_i16(w, fishCount);
    put_i16(w, lake);
    w.f32(lakeVersion);
    w.f32(gameVersion);
    put_i16(w, gameLength);
    put_date(w, realDate);
    put_date(w, gameStart);
    put_date(w, gameEnd);
    put_i16(w, name);
    for (int32_t v : {temperature, cloudiness, precipitation, windDirection, windSpeed})
        put_i8(w, v);
    w.u32(record_salted_check(grams, s));
    put_i8(w, gameType);
    put_i8(w, networkRole);
    w.u32(static_cast<uint32_t>(gameKey) ^ RECORD_MASK_GAME_KEY);
    w.u8(static_cast<uint8_t>(speciesCount()));
    // Depends on the version stored in the entry, not on the running program, so an entry from the
    // early range is written back with the salt its reader will expect.
    bool early = early_species_salt(gameVersion);
    for (int32_t sp = 1; sp < RECORD_SPECIES_COUNT; ++sp) {
        if (speciesCounts[sp] <= 0) continue;
        uint8_t code = record_species_code(sp);
        w.u8(code);
        put_i16(w, speciesCounts[sp]);
        // Each item takes 7 bytes, so a competition with three species has 64 + 21 = 85.
        w.u32(record_species_weight_store(speciesWeight[sp], s, early ? sp : code));
    }
    return finish_record(w);
}

int RaceEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_RACE, version, &length);
    if (head != 1) return head;
    // The record lists only species with fish, so values left from an earlier use of the object
    // would otherwise remain for the rest.
    std::fill(std::begin(speciesWeight), std::end(speciesWeight), 0);
    std::fill(std::begin(speciesCounts), std::end(speciesCounts), 0);
    ByteReader r(record, length);
    r.skip(4);
    uint8_t s = r.u8();
    // Read unsigned, unlike the other single-byte numbers here: a stored 200 stays 200 and does
    // not turn into -56.
    startPlace = r.u8();
    int32_t grams = record_salted_load(r.u32(), s);
    setTotal(grams);
    fishCount = r.i16();
    lake = r.i16();
    lakeVersion = r.f32();
    gameVersion = r.f32();
    gameLength = r.i16();
    realDate = get_date(r);
    gameStart = get_date(r);
    gameEnd = get_date(r);
    name = r.i16();
    for (int32_t* v : {&temperature, &cloudiness, &precipitation, &windDirection, &windSpeed})
        *v = get_i8(r);
    uint32_t check = r.u32();
    gameType = get_i8(r);
    networkRole = get_i8(r);
    gameKey = static_cast<int32_t>(r.u32() ^ RECORD_MASK_GAME_KEY);
    int32_t items = r.u8();
    bool early = early_species_salt(gameVersion);
    // The item count is not checked beforehand; the loop ends when the reader runs out, and the
    // entry is then invalid.
    for (int32_t i = 0; i < items && r.ok(); ++i) {
        uint8_t code = r.u8();
        int32_t count = r.i16();
        uint32_t stored = r.u32();
        int32_t sp = record_species_from_code(code);
        // Only species of the table with fish are items; others are skipped.
        if (!species_in_table(sp) || count <= 0) continue;
        // If a species appears twice, the later item replaces the earlier one.
        speciesCounts[sp] = count;
        speciesWeight[sp] = record_species_weight_load(stored, s, early ? sp : code);
    }
    // Summed in 64 bits, since 33 weights of 32 bits could overflow a 32-bit sum.
    int64_t sum = 0;
    for (int32_t w : speciesWeight)
        sum += w;
    // When the species weights do not add up to the total, all of them are dropped, but the counts
    // stay and the entry can still be valid. Zero weights beside positive counts thus mean that
    // the split is not known.
    if (sum != grams) std::fill(std::begin(speciesWeight), std::end(speciesWeight), 0);
    setValid(r.ok() && check == record_salted_check(grams, s));
    return 0;
}

// Leaves out the lake id, the name id and the game type. The counts and weights are compared for
// every species.
bool RaceEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    RaceEntry* o = static_cast<RaceEntry*>(other);
    return total() == o->total() && fishCount == o->fishCount &&
           std::equal(std::begin(speciesWeight), std::end(speciesWeight), o->speciesWeight) &&
           std::equal(std::begin(speciesCounts), std::end(speciesCounts), o->speciesCounts) &&
           startPlace == o->startPlace && float_bits(lakeVersion) == float_bits(o->lakeVersion) &&
           float_bits(gameVersion) == float_bits(o->gameVersion) && gameLength == o->gameLength &&
           realDate.equals(o->realDate) && gameStart.equals(o->gameStart) &&
           gameEnd.equals(o->gameEnd) && cloudiness == o->cloudiness &&
           precipitation == o->precipitation && windDirection == o->windDirection &&
           windSpeed == o->windSpeed && temperature == o->temperature &&
           networkRole == o->networkRole && gameKey == o->gameKey;
}

// ---- team competition: never stored

int32_t TeamRaceEntry::total() const {
    // The same scheme as for the other totals but with its own mask, so masked values can't be
    // exchanged between the classes.
    return static_cast<int32_t>(totalMasked_ ^ RECORD_MEMORY_MASK_TEAM_RACE);
}

void TeamRaceEntry::setTotal(int32_t grams) {
    totalMasked_ = static_cast<uint32_t>(grams) ^ RECORD_MEMORY_MASK_TEAM_RACE;
}

// Recognises the tag and reports the version but reads no body, so the entry stays invalid even
// when the frame is intact.
int TeamRaceEntry::deserialize(const uint8_t* record, size_t size, int* version) {
    setValid(false);
    size_t length = 0;
    int head = check_record(record, size, ENTRY_TAG_TEAM_RACE, version, &length);
    return head < 0 ? -1 : 0;
}

bool TeamRaceEntry::sameAs(Entry* other) {
    if (!other || other->typeTag() != typeTag()) return false;
    TeamRaceEntry* o = static_cast<TeamRaceEntry*>(other);
    return total() == o->total() && fishCount == o->fishCount && memberCount == o->memberCount &&
           std::equal(std::begin(memberValues), std::end(memberValues), o->memberValues) &&
           std::equal(std::begin(memberValues2), std::end(memberValues2), o->memberValues2) &&
           afterMembers == o->afterMembers &&
           float_bits(lakeVersion) == float_bits(o->lakeVersion) &&
           float_bits(gameVersion) == float_bits(o->gameVersion) && gameLength == o->gameLength &&
           realDate.equals(o->realDate) && gameStart.equals(o->gameStart) &&
           gameEnd.equals(o->gameEnd) &&
           std::equal(std::begin(weather), std::end(weather), o->weather) &&
           networkRole == o->networkRole && gameKey == o->gameKey;
}

// The caller owns the new object and gets nullptr for an unknown tag. The entry is empty until its
// deserialize has run on the same bytes.
Entry* record_entry_for_tag(uint8_t tag) {
    switch (tag & ~RECORD_DAILY_TAG_BIT) {
    case ENTRY_TAG_HEADER:
        return new RecordHeaderEntry();
    case ENTRY_TAG_LAKE:
        return new LakeEntry();
    case ENTRY_TAG_TEAM:
        return new TeamEntry();
    case ENTRY_TAG_NAME:
        return new NameEntry();
    case ENTRY_TAG_FISH:
        return new FishEntry();
    case ENTRY_TAG_RACE:
        return new RaceEntry();
    case ENTRY_TAG_TEAM_RACE:
        return new TeamRaceEntry();
    default:
        return nullptr;
    }
}
