/*
 * Converts species and weights between their plain and stored forms and computes the checksum that
 * closes a record. Both species tables are built at compile time from one formula, so they can't
 * drift apart. Each load function undoes its store function and needs the same salt, and for
 * species weights the same factor.
 */
#include "records/record_codec.h"

#include <array>

#include "core/random.h"

namespace {

// code = species x 73 + 41 (mod 256): 73 is odd, so every species has its own code.
constexpr std::array<uint8_t, 33> make_codes() {
    // Species 3 gives 3 * 73 + 41 = 260, which wraps to 4.
    std::array<uint8_t, 33> codes{};
    for (int s = 0; s < 33; ++s)
        codes[s] = static_cast<uint8_t>((s * 73 + 41) & 0xFF);
    return codes;
}

constexpr std::array<int8_t, 256> make_reverse() {
    std::array<int8_t, 256> reverse{};
    // Codes that belong to no species keep -1, so a reader can tell them apart.
    for (int8_t& r : reverse)
        r = -1;
    constexpr std::array<uint8_t, 33> codes = make_codes();
    for (int s = 0; s < 33; ++s)
        reverse[codes[s]] = static_cast<int8_t>(s);
    return reverse;
}

constexpr std::array<uint8_t, 33> SPECIES_CODES = make_codes();
constexpr std::array<int8_t, 256> SPECIES_FROM_CODE = make_reverse();

constexpr uint32_t SALTED_MASK = 0x6D4E2B19u;
constexpr uint32_t CHECK_MASK = 0x1F3E5C7Au;
constexpr uint32_t SPECIES_WEIGHT_MASK = 0x52C7A3E5u;

} // namespace

uint8_t record_species_code(int32_t species) {
    if (species < 0 || species > 32) return 0;
    return SPECIES_CODES[static_cast<size_t>(species)];
}

int32_t record_species_from_code(uint8_t code) {
    return SPECIES_FROM_CODE[code];
}

uint8_t record_draw_salt() {
    int s = random_int(240) + 10;
    // Moves a multiple of 10 up by one: 240 becomes 241.
    if (s % 10 == 0) ++s;
    return static_cast<uint8_t>(s);
}

// Unsigned arithmetic: every combination wraps the same way on both sides.
uint32_t record_salted_store(int32_t value, uint8_t salt) {
    return (static_cast<uint32_t>(value) + salt * 1009u) ^ SALTED_MASK;
}

int32_t record_salted_load(uint32_t stored, uint8_t salt) {
    // Undoes the store in reverse order: first the mask, then the salt.
    return static_cast<int32_t>((stored ^ SALTED_MASK) - salt * 1009u);
}

uint32_t record_salted_check(int32_t value, uint8_t salt) {
    // Not meant to be undone: a reader recomputes it from the loaded number and compares.
    return ((static_cast<uint32_t>(value) ^ (salt * 0x01010101u)) + salt * 7u) ^ CHECK_MASK;
}

uint32_t record_species_weight_store(int32_t weight, uint8_t salt, int32_t factor) {
    return (static_cast<uint32_t>(weight) + salt * static_cast<uint32_t>(factor + 3) * 31u) ^
           SPECIES_WEIGHT_MASK;
}

int32_t record_species_weight_load(uint32_t stored, uint8_t salt, int32_t factor) {
    return static_cast<int32_t>((stored ^ SPECIES_WEIGHT_MASK) -
                                salt * static_cast<uint32_t>(factor + 3) * 31u);
}

uint32_t record_checksum(const uint8_t* data, size_t length) {
    uint32_t sum = 0;
    for (size_t i = 0; i < length; ++i)
        sum ^= static_cast<uint32_t>(data[i]) << (8 * (i % 4));
    return sum;
}
