/*
 * Checks the number derived from an id file, from a text and from the variable named by
 * MACHINE_ID_ENV, where 0 means that there is no id. Ids are written to files in a temporary
 * folder, and overrides live in small scopes of EnvOverride, so one block's value does not reach
 * the next.
 */
#include "platform/machine_id.h"

#include <gtest/gtest.h>

#include "temp_folder.h"

namespace {

TEST(MachineId, SameIdGivesSameNumberAndOthersDiffer) {
    TempFolder tmp;
    write_bytes(tmp.file("a"), "0123456789abcdef0123456789abcdef\n");
    write_bytes(tmp.file("a2"), "0123456789abcdef0123456789abcdef"); // no line end
    // Differs from the first id in its last digit only.
    write_bytes(tmp.file("b"), "0123456789abcdef0123456789abcdee\n");
    uint32_t a = platform::machine_id_from_file(tmp.file("a").c_str());
    EXPECT_NE(a, 0u);
    EXPECT_EQ(platform::machine_id_from_file(tmp.file("a2").c_str()), a);
    EXPECT_NE(platform::machine_id_from_file(tmp.file("b").c_str()), a);
    // The number is salted: it is not the plain 32-bit FNV-1a of the id.
    uint32_t plain = 2166136261u;
    for (char c : std::string("0123456789abcdef0123456789abcdef")) {
        // The cast keeps a byte of 0x80 or more from being sign-extended into the upper bits of
        // the hash.
        plain ^= static_cast<unsigned char>(c);
        // Unsigned overflow wraps modulo 2^32, which FNV-1a relies on.
        plain *= 16777619u;
    }
    EXPECT_NE(a, plain);
}

TEST(MachineId, MissingOrEmptyIdGivesZero) {
    TempFolder tmp;
    // A file with nothing but a line end counts as empty.
    write_bytes(tmp.file("empty"), "\n");
    EXPECT_EQ(platform::machine_id_from_file(tmp.file("missing").c_str()), 0u);
    EXPECT_EQ(platform::machine_id_from_file(tmp.file("empty").c_str()), 0u);
    EXPECT_EQ(platform::machine_id_from_file(nullptr), 0u);
}

} // namespace

namespace {

struct EnvOverride {
    explicit EnvOverride(const char* value) {
        if (value)
            setenv(platform::MACHINE_ID_ENV, value, 1);
        else
            unsetenv(platform::MACHINE_ID_ENV);
    }
    ~EnvOverride() { unsetenv(platform::MACHINE_ID_ENV); }
};

TEST(MachineId, EnvironmentOverrideGivesEachLocalClientItsOwnNumber) {
    // Read with the variable unset and compared only with the empty override later, so the test
    // assumes nothing about the id of the machine it runs on.
    uint32_t real;
    {
        EnvOverride none(nullptr);
        real = platform::machine_id();
    }
    {
        EnvOverride numeric("1234");
        EXPECT_EQ(platform::machine_id(), 1234u);
    }
    {
        EnvOverride hex("0x10");
        EXPECT_EQ(platform::machine_id(), 16u);
    }
    uint32_t a, b;
    {
        EnvOverride text("client-a");
        a = platform::machine_id();
    }
    {
        EnvOverride text("client-b");
        b = platform::machine_id();
    }
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    EXPECT_EQ(platform::machine_id_from_text("client-a"), a);
    {
        // An empty override, a zero or a number beyond 32 bits is no number.
        EnvOverride empty("");
        EXPECT_EQ(platform::machine_id(), real);
    }
    // As a number, "0" would equal the result for no id, and 0x100000000 is 2^32, one more than 32
    // bits hold and 0 if cut off. Both must still give a non-zero result.
    EXPECT_NE(platform::machine_id_from_text("0"), 0u);
    EXPECT_NE(platform::machine_id_from_text("0x100000000"), 0u);
    EXPECT_EQ(platform::machine_id_from_text(""), 0u);
}

} // namespace
