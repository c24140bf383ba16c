/*
 * Checks the number coding used in records: species codes, salted values with their checks, random
 * salts and the checksum. A stored value comes back only through the matching load with the same
 * salt, and a species weight needs the same factor too. The ranges are swept in full where they
 * are small enough.
 */
#include "records/record_codec.h"

#include <gtest/gtest.h>

#include <set>

#include "core/random.h"

TEST(RecordCodec, EverySpeciesHasItsOwnCodeAndComesBack) {
    std::set<int> codes;
    for (int s = 0; s <= 32; ++s) {
        SCOPED_TRACE(s);
        uint8_t code = record_species_code(s);
        // insert() reports false for a code already used by an earlier species.
        EXPECT_TRUE(codes.insert(code).second);
        EXPECT_EQ(record_species_from_code(code), s);
    }
    // Codes of no species read back as none.
    int none = 0;
    for (int c = 0; c < 256; ++c)
        if (!codes.count(c)) {
            EXPECT_EQ(record_species_from_code(static_cast<uint8_t>(c)), -1);
            ++none;
        }
    // 33 species, 0 to 32, leave 223 of the 256 byte values without a meaning.
    EXPECT_EQ(none, 256 - 33);
}

TEST(RecordCodec, SaltedNumbersRoundTripAndTheirChecksBelongOnlyToThem) {
    const int32_t values[] = {0, 1, 250, 12345, 999999, -1, INT32_MAX, INT32_MIN};
    for (int salt = 11; salt <= 249; ++salt) {
        // These are the salts record_draw_salt can give: 11 to 249 without multiples of ten, 239 -
        // 23 = 216 values.
        if (salt % 10 == 0) continue;
        for (int32_t v : values) {
            SCOPED_TRACE(testing::Message() << salt << " " << v);
            uint8_t s = static_cast<uint8_t>(salt);
            EXPECT_EQ(record_salted_load(record_salted_store(v, s), s), v);
            // The next value, wrapping at the top without an int overflow.
            const int32_t next = static_cast<int32_t>(static_cast<uint32_t>(v) + 1u);
            EXPECT_NE(record_salted_check(v, s), record_salted_check(next, s));
            for (int32_t factor : {1, 7, 32, 211})
                EXPECT_EQ(record_species_weight_load(record_species_weight_store(v, s, factor), s,
                                                     factor),
                          v);
        }
    }
    // The stored form depends on the salt, so two writes of one weight differ.
    EXPECT_NE(record_salted_store(5000, 11), record_salted_store(5000, 12));
}

TEST(RecordCodec, SaltsStayInTheirRangeAndAvoidMultiplesOfTen) {
    pv_srand(7);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int s = record_draw_salt();
        ASSERT_GE(s, 11);
        ASSERT_LE(s, 249);
        ASSERT_NE(s % 10, 0);
        seen.insert(s);
    }
    // Nearly all of the 216 possible salts must turn up; the fixed seed makes the draws
    // repeatable.
    EXPECT_GT(seen.size(), 200u);
}

TEST(RecordCodec, ChecksumIsTheXorOfLittleEndianWords) {
    const uint8_t bytes[] = {0x01, 0x02, 0x03, 0x04, 0x10, 0x20, 0x30, 0x40, 0xAA};
    EXPECT_EQ(record_checksum(bytes, 8), 0x04030201u ^ 0x40302010u);
    // A last word that is not full counts as if padded with zero bytes: 0x44332211 ^ 0xAA =
    // 0x443322BB.
    EXPECT_EQ(record_checksum(bytes, 9), 0x04030201u ^ 0x40302010u ^ 0xAAu);
    EXPECT_EQ(record_checksum(bytes, 0), 0u);
}
