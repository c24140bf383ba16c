// The challenge save and the account server's bit words.
//
// Save (little-endian 32-bit words): total size, version 3, format word 3,
// base A, base B, sync value, 0, 0, group count; per group its level count
// and per level five words: the best placing class, a filler, and one word
// per grade; then the prize count and a 0/1 shown word per prize; then the
// owner login's length with its terminator and the text. Level words are
// offset by a running base that starts at A and grows by B with every word:
// an achieved grade is the base plus kAchievedMark, an open one the base
// plus a random value below the mark. Version 2 lacks the sync value and
// the two zero words; version 1 also the placing and filler words.

#include <cstring>

#include "career/challenge/challenge_game.h"
#include "core/byte_reader.h"
#include "core/random.h"

namespace {

// Random words for open grades are drawn below this value, so once the base is subtracted they
// cannot equal it; equality alone decides achieved.
constexpr uint32_t kAchievedMark = 0x00c4e3b5;
constexpr int32_t kSaveVersion = 3;

uint32_t random_below(uint32_t n) {
    return static_cast<uint32_t>(random_int(static_cast<int>(n)));
}

// Yields the offset for each level word in turn: with value 100 and step 7, the words get 100,
// 107, 114. The unsigned arithmetic may wrap, and subtracting the same offset still restores the
// word. Saving and loading must call next() exactly once per level word, in the same order, or
// every later word decodes wrongly.
struct RunningBase {
    uint32_t value, step;
    uint32_t next() {
        const uint32_t v = value;
        value += step;
        return v;
    }
};

} // namespace

std::vector<uint8_t> ChallengeGame::save() const {
    ByteWriter w;
    const uint32_t baseA = random_below(1u << 30);
    // The added 1 keeps the step from being zero, so neighbouring words never share an offset.
    const uint32_t baseB = 1 + random_below(1u << 20);
    // Placeholder for the total size, filled in once everything is written.
    w.u32(0);
    w.i32(kSaveVersion);
    w.i32(3);
    w.u32(baseA);
    w.u32(baseB);
    w.i32(syncValue);
    w.u32(0);
    w.u32(0);
    w.i32(static_cast<int32_t>(groups.size()));
    RunningBase base{baseA, baseB};
    for (const ChallengeLevelGroup* g : groups) {
        w.i32(static_cast<int32_t>(g->levels.size()));
        for (const ChallengeLevel* l : g->levels) {
            w.u32(base.next() + static_cast<uint32_t>(l->bestPlacing));
            // The filler uses up a base step too, so load has to consume both its word and its
            // offset.
            w.u32(base.next() + random_below(kAchievedMark));
            for (const ChallengeGoalSet& s : l->goalSets)
                w.u32(base.next() + (s.achieved ? kAchievedMark : random_below(kAchievedMark)));
        }
    }
    w.i32(static_cast<int32_t>(prizes.size()));
    for (const ChallengePrize* p : prizes)
        w.u32(p->shown ? 1 : 0);
    // The length counts the terminator, so an empty login is stored as length 1 and a single zero
    // byte.
    w.i32(static_cast<int32_t>(ownerLogin.size() + 1));
    w.bytes(ownerLogin.c_str(), ownerLogin.size() + 1);
    std::vector<uint8_t>& out = w.data();
    store_le32(out.data(), static_cast<uint32_t>(out.size()));
    return std::move(out);
}

// Starts from freshly built tables and lays the saved states over them by position. Groups, levels
// and prizes beyond the current tables are read and dropped; those the save lacks keep their built
// state.
bool ChallengeGame::load(const void* data, int32_t* availableLength, int32_t* versionOut) {
    rebuild();
    if (availableLength && *availableLength != -1 && *availableLength < 4) {
        *availableLength = 0;
        return false;
    }
    if (!data) return false;
    const uint32_t stored = load_le32(data);
    // The upper limit keeps the size positive when it is returned as a signed length.
    if (stored < 4 || stored > 0x7fffffff) {
        if (availableLength) *availableLength = 0;
        return false;
    }
    if (availableLength && *availableLength != -1 &&
        static_cast<uint32_t>(*availableLength) < stored)
        return false;
    if (availableLength) *availableLength = static_cast<int32_t>(stored);

    // Every count below is bounded by the stored size.
    ByteReader r(data, stored);
    r.skip(4);
    const int32_t version = r.i32();
    const int32_t format = r.i32();
    if (versionOut) *versionOut = version;
    if (!r.ok() || format > 3) return false;
    // Braced initialisers are evaluated left to right, so base A is read before base B.
    RunningBase base{r.u32(), r.u32()};
    if (version >= 3) {
        const int32_t sync = r.i32();
        r.skip(8);
        if (r.ok()) syncValue = sync;
    }
    const int32_t groupCount = r.i32();
    if (!r.ok() || groupCount < 0) return false;
    const int32_t wordsPerLevel = version <= 1 ? 3 : 5;
    for (int32_t g = 0; g < groupCount; ++g) {
        const int32_t levelCount = r.i32();
        // The whole group's words are checked here, which lets the loops below read without
        // testing again. The product is 64-bit, so a huge level count cannot overflow past the
        // check.
        if (!r.ok() || levelCount < 0 ||
            !r.need(static_cast<uint64_t>(levelCount) * wordsPerLevel * 4))
            return false;
        // Null for a surplus group; its words are still read to keep the reader and the running
        // base in step.
        ChallengeLevelGroup* group = g < static_cast<int32_t>(groups.size()) ? groups[g] : nullptr;
        for (int32_t n = 0; n < levelCount; ++n) {
            ChallengeLevel* level = group && n < static_cast<int32_t>(group->levels.size())
                                        ? group->levels[n]
                                        : nullptr;
            if (wordsPerLevel == 5) {
                const uint32_t placing = r.u32() - base.next();
                r.u32();
                base.next();
                // A placing is taken only in a tournament group and only when lower, hence better:
                // with a base of 1000, the word 1002 decodes to 2 and replaces 256.
                if (level && group->tournament && placing >= 1 &&
                    placing < static_cast<uint32_t>(level->bestPlacing) &&
                    (placing <= 3 || placing == CHALLENGE_NO_PLACING)) {
                    level->bestPlacing = static_cast<int32_t>(placing);
                    level->goalSets[1].changed = 1;
                }
            }
            for (int32_t s = 0; s < CHALLENGE_GRADES; ++s) {
                const bool achieved = r.u32() - base.next() == kAchievedMark;
                if (!level) continue;
                ChallengeGoalSet& set = level->goalSets[s];
                // Compared before the overwrite, so only a state that differs from the built one
                // is marked changed.
                if ((set.achieved != 0) != achieved) set.changed = 1;
                set.achieved = achieved ? 1 : 0;
                // Single goals are not saved; all ten slots follow their set.
                for (ChallengeGoal& goal : set.goals)
                    goal.done = set.achieved;
            }
        }
    }
    const int32_t prizeCount = r.i32();
    if (!r.ok() || prizeCount < 0 || !r.need(static_cast<uint64_t>(prizeCount) * 4)) return false;
    for (int32_t i = 0; i < prizeCount; ++i) {
        const uint8_t shown = r.u32() != 0 ? 1 : 0;
        if (i >= static_cast<int32_t>(prizes.size())) continue;
        if (prizes[i]->shown != shown) prizes[i]->changed = 1;
        prizes[i]->shown = shown;
    }
    if (r.remaining() > 3) {
        const int32_t length = r.i32();
        // The last byte must be the terminator, which keeps the string read below inside the
        // buffer.
        if (length > 0 && r.need(static_cast<uint64_t>(length)) && r.cursor()[length - 1] == 0) {
            ownerLogin.assign(reinterpret_cast<const char*>(r.cursor()));
        }
    }
    // Unlocks are not in the save, so they are derived again from the restored states.
    updateAllUnlocks();
    return true;
}

// ---- server bit words ----

bool ChallengeGame::packMedalBits(uint32_t words[CHALLENGE_BIT_WORDS]) const {
    // The two words per group are addressed by group position, so the layout needs exactly this
    // many groups.
    if (groups.size() != CHALLENGE_GROUP_COUNT || !words) return false;
    std::memset(words, 0, sizeof(uint32_t) * CHALLENGE_BIT_WORDS);
    for (int32_t g = 0; g < CHALLENGE_GROUP_COUNT; ++g) {
        int32_t j = 0;
        for (const ChallengeLevel* l : groups[g]->levels)
            for (const ChallengeGoalSet& s : l->goalSets) {
                // Bits count through the grades of each level in turn: grade 1 of level 12 is bit
                // 37, which lands in the group's second word at bit 5. The limit of 64 keeps a
                // long group out of the next group's words.
                if (j < 64 && s.achieved) words[g * 2 + j / 32] |= 1u << (j % 32);
                ++j;
            }
    }
    return true;
}

// Merges rather than replaces: a set bit grants a grade, while a clear bit never takes one away.
// Returns true only if a grade was gained.
bool ChallengeGame::applyMedalBits(const uint32_t words[CHALLENGE_BIT_WORDS]) {
    if (groups.size() != CHALLENGE_GROUP_COUNT || !words) return false;
    bool changedAny = false;
    for (int32_t g = 0; g < CHALLENGE_GROUP_COUNT; ++g) {
        int32_t j = 0;
        for (ChallengeLevel* l : groups[g]->levels)
            for (ChallengeGoalSet& s : l->goalSets) {
                if (j < 64 && (words[g * 2 + j / 32] >> (j % 32) & 1u) && !s.achieved) {
                    s.achieved = 1;
                    s.changed = 1;
                    changedAny = true;
                }
                ++j;
            }
    }
    updateAllUnlocks();
    return changedAny;
}

bool ChallengeGame::packGradeBits(uint32_t words[CHALLENGE_BIT_WORDS]) const {
    if (groups.size() != CHALLENGE_GROUP_COUNT || !words) return false;
    std::memset(words, 0, sizeof(uint32_t) * CHALLENGE_BIT_WORDS);
    for (int32_t g = 0; g < CHALLENGE_GROUP_COUNT; ++g) {
        if (!groups[g]->tournament) continue;
        int32_t j = 0;
        for (const ChallengeLevel* l : groups[g]->levels) {
            // Each level has three bits and sets at most one, better placings higher: first place
            // on level 2 gives bit 6 + 2 = 8.
            const int32_t bit = l->bestPlacing == 3   ? 0
                                : l->bestPlacing == 2 ? 1
                                : l->bestPlacing == 1 ? 2
                                                      : -1;
            if (bit >= 0 && j + bit < 64) words[g * 2 + (j + bit) / 32] |= 1u << ((j + bit) % 32);
            j += 3;
        }
    }
    return true;
}

bool ChallengeGame::applyGradeBits(const uint32_t words[CHALLENGE_BIT_WORDS]) {
    if (groups.size() != CHALLENGE_GROUP_COUNT || !words) return false;
    bool changedAny = false;
    for (int32_t g = 0; g < CHALLENGE_GROUP_COUNT; ++g) {
        if (!groups[g]->tournament) continue;
        int32_t j = 0;
        for (ChallengeLevel* l : groups[g]->levels) {
            int32_t cls = CHALLENGE_NO_PLACING;
            for (int32_t b = 0; b < 3; ++b) {
                const int32_t bit = j + b;
                // Later bits override earlier ones, so the best placing wins: with bits 0 and 2
                // set, cls goes from 3 to 1. With none set it stays 256 and improves nothing.
                if (bit < 64 && (words[g * 2 + bit / 32] >> (bit % 32) & 1u)) cls = 3 - b;
            }
            if (cls < l->bestPlacing) {
                l->bestPlacing = cls;
                l->goalSets[1].changed = 1;
                changedAny = true;
            }
            j += 3;
        }
    }
    if (changedAny) updateAllUnlocks();
    return changedAny;
}
