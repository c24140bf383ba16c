/*
 * Fills the per-move tables of lengths, successors, disabled parts and keys, and answers what a
 * slot's values are at a given moment. The tables come either from a text script, where an import
 * recurses through read_script_at with a growing depth, or one move at a time from a binary
 * record. scaled_length and values_at apply timeScale and valueScale on reading, so the stored
 * keys stay unscaled. New scales wait in the pending arrays until apply_pending_scales copies them
 * over.
 */
#include "render/hier_moves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "core/byte_reader.h"
#include "core/text_utils.h"
#include "render/hier_script_reader.h"

namespace {

// The number of a tag line: the integer after the first "="; false when the
// line has no "=" or no ">" after it.
bool tag_number(const std::string& line, int32_t* number) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos || line.find('>', eq + 1) == std::string::npos) return false;
    *number = hier_parse_int(line.c_str() + eq + 1);
    return true;
}

// The part numbers of a "<DISABLE=" or "<FORCEADVPOLY=" list: after the first
// "=", separated by ",", up to ">"; empty tokens and tokens beginning with
// "-" are skipped; only 0..39 are kept.
std::vector<int32_t> part_list(const std::string& line) {
    std::vector<int32_t> out;
    const size_t eq = line.find('=');
    if (eq == std::string::npos) return out;
    size_t end = line.find('>', eq + 1);
    if (end == std::string::npos) end = line.size();
    size_t i = eq + 1;
    // The last token ends at end, which puts i past it and stops the loop. The list 3,-1,40,7
    // yields 3 and 7.
    while (i <= end) {
        size_t comma = line.find(',', i);
        if (comma == std::string::npos || comma > end) comma = end;
        const std::string token = line.substr(i, comma - i);
        if (!token.empty() && token[0] != '-') {
            const int32_t n = hier_parse_int(token.c_str());
            if (n >= 0 && n < HIER_MAX_PARTS) out.push_back(n);
        }
        i = comma + 1;
    }
    return out;
}

// Four integers separated by blanks or tabs (more are ignored); false for
// fewer, or for a number longer than 10 characters.
bool parse_key(const std::string& line, HierKey* key) {
    const std::vector<std::string> words = hier_line_words(line);
    if (words.size() < 4) return false;
    int32_t n[4];
    for (int i = 0; i < 4; ++i) {
        if (words[static_cast<size_t>(i)].size() > 10) return false;
        n[i] = hier_parse_int(words[static_cast<size_t>(i)].c_str());
    }
    // Keys are int16 fields: larger numbers keep their low 16 bits.
    key->time = static_cast<int16_t>(n[0]);
    // As an example of the narrowing, 40000 is stored as -25536.
    for (int i = 0; i < 3; ++i)
        key->v[i] = static_cast<int16_t>(n[i + 1]);
    return true;
}

} // namespace

// Truncates toward zero, so 2.9 gives 2 and -2.9 gives -2. The limits are tested first because
// converting a double outside the int32 range is undefined; NaN gives 0.
int32_t hier_scaled_int(double v, double scale) {
    const double r = v * scale;
    if (std::isnan(r)) return 0;
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(r);
}

// Creates the move's keys on first access, so use it for writing and find for a look that must not
// allocate. The move is not range-checked here; callers do that.
HierKeyTable::Slot* HierKeyTable::operator[](int32_t move) {
    std::unique_ptr<MoveKeys>& keys = moves_[move];
    if (!keys) keys = std::make_unique<MoveKeys>();
    return keys->slots;
}

// Reading a move that has no keys returns one shared empty table instead of allocating, so the
// result is never null.
const HierKeyTable::Slot* HierKeyTable::operator[](int32_t move) const {
    static const MoveKeys kNone;
    const MoveKeys* keys = moves_[move].get();
    return keys ? keys->slots : kNone.slots;
}

HierKeyTable::Slot* HierKeyTable::find(int32_t move) {
    return moves_[move] ? moves_[move]->slots : nullptr;
}

// Frees the storage, so slot pointers obtained earlier are no longer valid.
void HierKeyTable::clear() {
    for (std::unique_ptr<MoveKeys>& keys : moves_)
        keys.reset();
}

Hier_moves::Hier_moves() {
    clear();
    for (int32_t m = 0; m < HIER_MAX_MOVES; ++m) {
        timeScale[m] = valueScale[m] = 1.0f;
        pendingTimeScale[m] = pendingValueScale[m] = 1.0f;
        continueFlag[m] = 1;
    }
}

// Leaves the scales, the pending scales, continueFlag and forcedParts as they are. The constructor
// therefore sets the scales and flags itself, and they outlive a failed script.
void Hier_moves::clear() {
    std::memset(nextMove, 0, sizeof nextMove);
    std::memset(length, 0, sizeof length);
    keys.clear();
    std::memset(keyCount, 0, sizeof keyCount);
    std::memset(name, 0, sizeof name);
    std::memset(disabled, 0, sizeof disabled);
    moveCount = 0;
}

int Hier_moves::read_script(const char* path, int32_t parts) {
    return read_script_at(path, parts, 0);
}

int Hier_moves::read_lines(const std::vector<std::string>& lines, int32_t parts) {
    return read_lines_at(lines, parts, 0);
}

// An unreadable file returns -1 with the tables untouched, but when the file was an import, the
// importing call then clears them.
int Hier_moves::read_script_at(const char* path, int32_t parts, int depth) {
    partCount = std::clamp(parts, 0, HIER_MAX_PARTS);
    std::vector<std::string> lines;
    if (!hier_script_lines(path, &lines)) return -1;
    return read_lines_at(lines, parts, depth);
}

// Reads in two stages: forced parts or an import up to the STARTMOVES line, then moves until
// ENDMOVES. The tables are not cleared first, so a script is laid over what is already there. A
// negative number or a bad key line clears everything and returns -1, while a tag without a
// complete number is skipped.
int Hier_moves::read_lines_at(const std::vector<std::string>& lines, int32_t parts, int depth) {
    partCount = std::clamp(parts, 0, HIER_MAX_PARTS);
    auto fail = [&]() {
        clear();
        return -1;
    };

    int32_t current = -1;
    int32_t slot = 0;
    keyCounter = 0;
    size_t i = 0;
    bool started = false;

    // Before "<STARTMOVES>": forced parts and imports.
    for (; i < lines.size() && !started; ++i) {
        const std::string& line = lines[i];
        if (line.starts_with("<FORCEADVPOLY")) {
            if (line.find('=') == std::string::npos) return 0; // read as if the file ended
            for (int32_t n : part_list(line))
                forcedParts.push_back(n);
        } else if (line.starts_with("<IMPORTMOVES>")) {
            if (depth >= HIER_MAX_IMPORT_DEPTH || i + 1 >= lines.size()) return fail();
            std::string other = lines[i + 1];
            // Trimmed in place: the text then ends at the first terminator.
            text_trim(other.data(), true, TEXT_TRIM_DEFAULT_SET);
            // The import replaces the rest of this script: lines after it are not read. The depth
            // limit ends files that import each other.
            if (read_script_at(other.c_str(), partCount, depth + 1) != 0) return fail();
            return 0;
        } else if (line.starts_with("<STARTMOVES>")) {
            started = true;
        }
    }
    if (!started) return 0;

    for (; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const bool inMove = current >= 0 && current < HIER_MAX_MOVES;
        int32_t n = 0;
        if (line.starts_with("<ENDMOVES>")) break;
        if (line.starts_with("<FUNCTION")) {
            if (!tag_number(line, &n)) continue;
            if (n < 0 || n >= HIER_MAX_MOVES) return fail();
            current = n;
            // The name is the text after the second equals sign, cut so that the zeroed field
            // keeps its terminator.
            const size_t first = line.find('=');
            const size_t second = line.find('=', first + 1);
            std::string text;
            if (second != std::string::npos) {
                size_t end = line.find('>', second + 1);
                if (end == std::string::npos) end = line.size();
                text = line.substr(second + 1, end - second - 1);
            }
            std::memset(name[current], 0, HIER_MOVE_NAME_SIZE);
            std::memcpy(name[current], text.data(),
                        std::min<size_t>(text.size(), HIER_MOVE_NAME_SIZE - 1));
        } else if (line.starts_with("<PART")) {
            if (!tag_number(line, &n)) continue;
            if (n < 0) return fail();
            keyCounter = 0;
            // Numbers beyond the parts share the slot after them, which animate reads as the
            // position track: with 5 parts, both 5 and 9 select slot 5.
            slot = n > partCount ? partCount : n;
        } else if (line.starts_with("<LENGTH")) {
            if (!tag_number(line, &n)) continue;
            if (n < 0) return fail();
            if (inMove) length[current] = n;
        } else if (line.starts_with("<NEXT")) {
            if (!tag_number(line, &n)) continue;
            if (n < 0) return fail();
            if (inMove) nextMove[current] = n;
        } else if (line.starts_with("<DISABLE")) {
            if (!inMove) continue;
            for (int32_t p : part_list(line))
                disabled[current][p] = 1;
        } else if (line.empty() || line[0] == '<' || line[0] == '*' || line[0] == '/') {
            continue;
        } else {
            HierKey key;
            if (!parse_key(line, &key)) return fail();
            // Keys outside a move or beyond the slot's room are dropped.
            if (inMove && keyCounter < HIER_MAX_KEYS) {
                keys[current][slot][keyCounter] = key;
                // The count only grows: a slot given 3 keys and later 2 in the same move still has
                // 3, the third being the old one.
                if (keyCount[current][slot] < keyCounter + 1)
                    keyCount[current][slot] = static_cast<uint8_t>(keyCounter + 1);
            }
            if (keyCounter < INT32_MAX) ++keyCounter;
        }
    }
    // Taken from the last FUNCTION line read, not the highest, so a script has to list its moves
    // in rising order for all of them to count.
    moveCount = current + 1;
    return 0;
}

int Hier_moves::find_move(const char* text) const {
    if (!text) return -1;
    for (int32_t m = 0; m < moveCount && m < HIER_MAX_MOVES; ++m)
        if (std::strcmp(name[m], text) == 0) return m;
    return -1;
}

// Rewrites the stored times for good, unlike timeScale. Truncation adds up: a time of 5 scaled by
// 0.5 becomes 2, and scaling by 2 then gives 4.
void Hier_moves::scale_move(float factor, int32_t move) {
    if (move < 0 || move >= HIER_MAX_MOVES) return;
    // A move without keys has only zero times, which stay zero.
    if (HierKeyTable::Slot* slots = keys.find(move))
        for (int32_t s = 0; s < HIER_KEY_SLOTS; ++s)
            for (HierKey& key : slots[s]) {
                // Key times are int16 fields: the product is held in their range.
                const int32_t t = hier_scaled_int(key.time, factor);
                key.time = static_cast<int16_t>(std::clamp(t, -32768, 32767));
            }
    length[move] = hier_scaled_int(length[move], factor);
}

// Decodes the whole record into locals and writes the tables only at the end, so a refused record
// leaves the move as it was. The first four bytes are skipped unread.
bool Hier_moves::set_move_from_message(int32_t move, const uint8_t* record, int64_t recordLength) {
    if (move < 0 || move >= HIER_MAX_MOVES || !record || recordLength <= 15) return false;
    ByteReader in(record, static_cast<size_t>(recordLength));
    in.skip(4);
    const int32_t p = in.i32();
    const int32_t k = in.i32();
    const int32_t n = in.i32();
    if (!in.ok() || p < 0 || k < 0 || n < 0) return false;
    // p x (k x 8 + 1) + n + 36 bytes, compared without forming the product
    // (it can pass the 64-bit range).
    const int64_t room = recordLength - HIER_MOVE_RECORD_HEADER - n;
    const int64_t perSlot = int64_t{k} * 8 + 1;
    if (room < 0 || (p > 0 && perSlot > room / p)) return false;

    const int32_t next = in.i32();
    const int32_t len = in.i32();
    const int32_t cont = in.i32();
    const float ts = in.f32();
    const float vs = in.f32();
    if (!in.ok()) return false;

    // The record has room for everything below: the reads cannot fail.
    uint8_t flags[HIER_MAX_PARTS] = {};
    for (int32_t s = 0; s < p; ++s) {
        const uint8_t f = in.u8();
        if (s < HIER_MAX_PARTS) flags[s] = f != 0;
    }
    HierKey read[HIER_KEY_SLOTS][HIER_MAX_KEYS] = {};
    for (int32_t s = 0; s < p; ++s) {
        // Surplus slots, and surplus keys below, must still be skipped over, or the name would be
        // read from the wrong place.
        if (s >= HIER_KEY_SLOTS) {
            in.skip(uint64_t(k) * 8 * uint64_t(p - s));
            break;
        }
        for (int32_t j = 0; j < k; ++j) {
            if (j >= HIER_MAX_KEYS) {
                in.skip(uint64_t(k - j) * 8);
                break;
            }
            HierKey& key = read[s][j];
            key.time = in.i16();
            for (int16_t& v : key.v)
                v = in.i16();
        }
    }
    char text[HIER_MOVE_NAME_SIZE] = {};
    const int32_t kept = std::min(n, HIER_MOVE_NAME_SIZE - 1);
    in.bytes(text, static_cast<uint64_t>(kept));
    text[kept] = '\0';
    if (!in.ok()) return false;

    nextMove[move] = next;
    length[move] = len;
    continueFlag[move] = cont != 0;
    timeScale[move] = ts;
    valueScale[move] = vs;
    std::memcpy(disabled[move], flags, sizeof flags);
    const int32_t keysKept = std::min(k, HIER_MAX_KEYS);
    // Every slot is overwritten, including those the record lacks, so no key of the previous move
    // remains.
    for (int32_t s = 0; s < HIER_KEY_SLOTS; ++s) {
        std::memcpy(keys[move][s], read[s], sizeof read[s]);
        keyCount[move][s] = static_cast<uint8_t>(s < p ? keysKept : 0);
    }
    std::memcpy(name[move], text, sizeof text);
    if (moveCount < move + 1) moveCount = move + 1;
    return true;
}

// Copies the values of all moves, so a scale that set_move_from_message wrote directly is replaced
// by that move's pending one.
void Hier_moves::apply_pending_scales() {
    if (!pendingScalesFlag) return;
    for (int32_t m = 0; m < HIER_MAX_MOVES; ++m) {
        timeScale[m] = pendingTimeScale[m];
        valueScale[m] = pendingValueScale[m];
    }
    pendingScalesFlag = 0;
}

void Hier_moves::set_pending_scales(int32_t move, float ts, float vs) {
    if (move < 0 || move >= HIER_MAX_MOVES) return;
    pendingTimeScale[move] = ts;
    pendingValueScale[move] = vs;
    pendingScalesFlag = 1;
}

// Shares its rounding with the key times in values_at: a length of 250 at scale 1.5 is 375.
int32_t Hier_moves::scaled_length(int32_t move) const {
    if (move < 0 || move >= HIER_MAX_MOVES) return 0;
    return hier_scaled_int(length[move], timeScale[move]);
}

// Finds the keys on either side of the moment and blends them linearly. With values 0 at time 0
// and 90 at time 100, moment 25 gives 22.5; a time scale of 2 moves that result to moment 50.
// Before the first key its values hold, and a slot without keys gives zeros. The search expects
// keys in rising time order.
void Hier_moves::values_at(int32_t move, int32_t slot, int32_t at, float out[3]) const {
    out[0] = out[1] = out[2] = 0.0f;
    if (move < 0 || move >= HIER_MAX_MOVES || slot < 0 || slot >= HIER_KEY_SLOTS) return;
    const int32_t n = std::min<int32_t>(keyCount[move][slot], HIER_MAX_KEYS);
    if (n == 0) return;
    const HierKey* k = keys[move][slot];
    const double ts = timeScale[move];
    const double s = valueScale[move];
    int32_t after = n; // the first key whose time exceeds the moment
    for (int32_t j = 0; j < n; ++j)
        if (hier_scaled_int(k[j].time, ts) > at) {
            after = j;
            break;
        }
    // A value scale that is not a number (a received record may carry one)
    // poses zeros rather than poisoning the matrices.
    auto finite = [](double v) { return std::isfinite(v) ? static_cast<float>(v) : 0.0f; };
    auto hold = [&](const HierKey& key) {
        for (int i = 0; i < 3; ++i)
            out[i] = finite(key.v[i] * s);
    };
    if (after == 0) return hold(k[0]);
    if (after == n) {
        // Past every key: the latest key in time holds.
        int32_t latest = 0;
        for (int32_t j = 1; j < n; ++j)
            if (hier_scaled_int(k[j].time, ts) >= hier_scaled_int(k[latest].time, ts)) latest = j;
        return hold(k[latest]);
    }
    const HierKey& a = k[after - 1];
    const HierKey& b = k[after];
    // Widened to 64 bits because scaled times may sit at either int32 limit, where their
    // difference would overflow.
    const int64_t t0 = hier_scaled_int(a.time, ts);
    const int64_t t1 = hier_scaled_int(b.time, ts);
    int64_t d = t1 - t0;
    if (d == 0) d = 1;
    const double f = static_cast<double>(int64_t{at} - t0) / static_cast<double>(d);
    // Angles get no shortest-way treatment: halfway from 350 to 10 is 180.
    for (int i = 0; i < 3; ++i) {
        const double va = a.v[i] * s;
        const double vb = b.v[i] * s;
        out[i] = finite(va + (vb - va) * f);
    }
}
