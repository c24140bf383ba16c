// The speech rules: the tables of the six voices against their sound kinds
// and recordings, the quoted rows, the order in which a rule is rejected,
// the chances to speak with a fixed seed, uses running out, the timer and
// its ambient fallback. What a human says is read from the host's echo of
// its sounds, with every kind of the lake's emitters playing "sound"
// 10000 + kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "people/speech_rules.h"
#include "people_env.h"
#include "session/game.h"
#include "sound/sound_emitters.h"
#include "sound/sound_table.h"

namespace {

// Checks speech on two levels: rules are matched against hand-made situations that start from
// plain(), and a live speaker talks on the lake and game that SpeechTest sets up. For the live
// tests sound kind k has the one sound id 10000 + k and the fixture poses as the host, so a remark
// passes through the lake's emitters to note_play() and lands in g_played as its kind. Tests clear
// g_played before the calls they measure. Speaking is partly chance, so the tests either count
// over many calls and check a range or use a fish heavy enough to be certain.
std::vector<int32_t> g_played; // kinds echoed to the clients
std::vector<int32_t> g_playedNear;

// Takes the place of the network send and turns the id back into its kind, so 10031 is noted as
// 31. It records into globals because a plain function has no fixture at hand.
void note_play(int32_t, int32_t soundId, int32_t, int32_t, uint8_t, uint8_t, uint8_t nearRange,
               int32_t, int32_t, uint8_t, int32_t, double) {
    g_played.push_back(soundId - 10000);
    g_playedNear.push_back(nearRange);
}

class SpeechTest : public PeopleTest {
protected:
    // The base runs first, as person() needs the lake and the human list it prepares. The speaker
    // is on the lake before it enters the game, and speechEnabled must be set or speak() stays
    // silent.
    void SetUp() override {
        PeopleTest::SetUp();
        game = new Game();
        game->gameType = 1;
        game->boundLake = lk.get();
        // The clock counts hundredths of what a situation calls remaining: 3600 * 100 here gives
        // 3600 left.
        game->clock = 3600 * 100;
        lk->game = game;
        lk->soundEmitters.clearKinds();
        for (int32_t k = 0; k < SOUND_KIND_COUNT; ++k) {
            // With a single alternative there is no choice of sound, so the id names the kind
            // without doubt. The wait is 0 because tests ask for one kind thousands of times while
            // the game time stands still.
            lk->soundEmitters.alternatives[k][0] = 10000 + k;
            lk->soundEmitters.alternativeCount[k] = 1;
            lk->soundEmitters.echoed[k] = 1;
            lk->soundEmitters.waits[k] = 0;
        }
        g_soundEmitterNet.isHost = [] { return true; };
        g_soundEmitterNet.sendSoundPlay = note_play;
        g_played.clear();
        g_playedNear.clear();
        speaker = person(3000, 3000);
        speaker->game = game;
        game->addHuman(speaker, -1, nullptr);
        speaker->speechEnabled = 1;
    }
    // The order matters: the echo is unhooked first, then the humans leave while the lake and the
    // game both exist, then the game goes, and the base deletes the humans and the lake last.
    void TearDown() override {
        g_soundEmitterNet = SoundEmitterNet();
        for (human* h : made)
            h->leave_lake();
        // The test's registry frees the humans, not the game.
        for (ListNode* n = game->standings.head->next; n != game->standings.tail; n = n->next)
            static_cast<Player*>(n->item)->person = nullptr;
        lk->game = nullptr;
        delete game;
        game = nullptr;
        PeopleTest::TearDown();
    }
    // A list of one rule for the speaker.
    void only_rule(int32_t kind, const SpeechSettings& settings) {
        // Replaces the whole list, so a call to speak() can say this kind or nothing.
        speaker->speechRules = {HumanSpeechRule(kind, settings)};
    }
    static BiteResult fish(int32_t species, int32_t grams) {
        BiteResult b;
        b.species = species;
        b.setWeight(grams);
        return b;
    }
    // Owned by the fixture and deleted in TearDown(); the speaker belongs to made instead.
    Game* game = nullptr;
    human* speaker = nullptr;
};

// A situation that every new rule fits: a clear, dry noon, no catch.
SpeechSituation plain() {
    // Cases change single fields of this one. A date is month * 100 + day, so 315 is 15 March, and
    // peopleNear is 1 because the speaker counts itself.
    SpeechSituation s;
    s.participants = 1;
    s.peopleNear = 1;
    s.remaining = 3600;
    s.temperature = -5;
    s.date = 315;
    return s;
}

const HumanSpeechRule* rule_of(const std::vector<HumanSpeechRule>& rules, int32_t kind,
                               int which = 0) {
    // which goes down only when the kind matches, as && skips the decrement otherwise; which = 1
    // therefore finds the second rule of that kind. The pointer leads into the caller's vector and
    // is good for as long as that lives.
    for (const HumanSpeechRule& r : rules)
        if (r.soundKind == kind && which-- == 0) return &r;
    return nullptr;
}

TEST(SpeechRules, EveryVoiceSpeaksEachKindOfItsBlockInRisingOrder) {
    struct Case {
        int32_t voice, first, last, rules;
        std::vector<int32_t> shared;
    } cases[] = {
        {0, 19, 42, 24, {}},      {1, 43, 77, 36, {74}}, {2, 79, 105, 28, {100}},
        {3, 106, 124, 20, {117}}, {4, 125, 153, 29, {}}, {5, 154, 187, 34, {}},
    };
    // A set of emitters of its own with the default sounds, since this test has no lake and must
    // see the real recordings instead of the 10000 + k ids.
    SoundEmitters emitters;
    emitters.clearKinds();
    emitters.setDefaultKinds();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        int32_t first = 0, last = 0;
        ASSERT_TRUE(speech_voice_kinds(c.voice, &first, &last));
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
        const std::vector<HumanSpeechRule> rules = speech_rules_for_voice(c.voice);
        // The number of rules is the size of the block plus one for each shared kind: voice 1 has
        // 43 to 77, which is 35 kinds, and kind 74 twice, so 36.
        ASSERT_EQ(static_cast<int32_t>(rules.size()), c.rules);
        std::map<int32_t, int> perKind;
        for (size_t i = 0; i < rules.size(); ++i) {
            ++perKind[rules[i].soundKind];
            // Equal neighbours are allowed because the two rules of a shared kind stand side by
            // side.
            if (i > 0) EXPECT_LE(rules[i - 1].soundKind, rules[i].soundKind);
        }
        for (int32_t k = c.first; k <= c.last; ++k) {
            SCOPED_TRACE(k);
            const bool shared = std::count(c.shared.begin(), c.shared.end(), k) > 0;
            // A kind without a rule is put into the map as 0 by this lookup and fails here, so
            // gaps in the block are found.
            EXPECT_EQ(perKind[k], shared ? 2 : 1);
            // Each remark is one recording of the voice's own folder.
            ASSERT_EQ(emitters.alternativeCount[k], 1);
            const SoundTableRow* row = sound_table_row(emitters.alternatives[k][0]);
            ASSERT_NE(row, nullptr);
            // Folders count from 1 and voices from 0: voice 0 has talk/ss1/.
            const std::string folder = "talk/ss" + std::to_string(c.voice + 1) + "/";
            EXPECT_NE(std::string(row->fileName).find(folder), std::string::npos) << row->fileName;
        }
        // The loop above has entered each kind of the block, so a larger map can only mean a rule
        // with a kind outside it.
        EXPECT_EQ(perKind.size(), static_cast<size_t>(c.last - c.first + 1));
        // Every rule keeps to the ranges a situation can take.
        for (const HumanSpeechRule& r : rules) {
            const SpeechSettings& s = r.settings;
            SCOPED_TRACE(r.soundKind);
            // The row names the recording its kind plays.
            const SoundTableRow* file = sound_table_row(emitters.alternatives[r.soundKind][0]);
            ASSERT_NE(file, nullptr);
            EXPECT_NE(std::string(file->fileName).find(std::string("/") + r.recording + ".sfo"),
                      std::string::npos)
                << r.recording << " " << file->fileName;
            EXPECT_TRUE(s.uses >= 1 && s.uses <= 3);
            EXPECT_LE(s.catchWeight.low, s.catchWeight.high);
            EXPECT_LE(s.catchWeight.high, 15000);
            EXPECT_TRUE(s.baitKind >= -1 && s.baitKind <= 4);
            // An empty list passes, as there is no value to check.
            for (int32_t i = 0; i < s.cloudiness.count; ++i)
                EXPECT_TRUE(s.cloudiness.values[i] >= 0 && s.cloudiness.values[i] <= 2);
            for (int32_t i = 0; i < s.precipitation.count; ++i)
                EXPECT_TRUE(s.precipitation.values[i] >= 0 && s.precipitation.values[i] <= 2);
            for (int32_t i = 0; i < s.species.count; ++i)
                EXPECT_TRUE(s.species.values[i] >= 1 && s.species.values[i] <= 32);
            // A catch remark can be said: its range holds a positive weight.
            if (s.catchWeight.on) EXPECT_GE(s.catchWeight.high, 1);
        }
    }
    // Voices run from 0 to 5. For 6 the call must fail before it writes through the null pointers,
    // and an unknown voice gives an empty rule list.
    EXPECT_FALSE(speech_voice_kinds(6, nullptr, nullptr));
    EXPECT_TRUE(speech_rules_for_voice(-1).empty());
}

TEST(SpeechRules, QuotedRowsFitTheirSituations) {
    using Change = std::function<void(SpeechSituation&)>;
    // The inner function captures by value because it is called from the table long after species
    // and grams have gone out of scope.
    auto catchOf = [](int32_t species, int32_t grams) {
        return [=](SpeechSituation& s) {
            s.species = species;
            s.weight = grams;
        };
    };
    struct Case {
        // which picks between two rules of one kind: kind 74 of voice 1 takes species 15 in its
        // first rule and species 17 in its second.
        int32_t voice, kind, which;
        Change change;
        bool fits;
    } cases[] = {
        {0, 31, 0, catchOf(3, 700), true},
        {0, 31, 0, catchOf(3, 699), false},
        {0, 31, 0, catchOf(1, 700), false},
        {0, 31, 0, catchOf(3, 12000), true},
        {0, 35, 0, catchOf(2, 25), true},
        {0, 35, 0, catchOf(1, 100), false},
        {0, 34, 0, catchOf(1, 301), false},
        {0, 21, 0, [](SpeechSituation& s) { s.cloudiness = 1; }, false},
        {0, 21, 0, [](SpeechSituation&) {}, true},
        {0, 23, 0, [](SpeechSituation& s) { s.peopleNear = 3; }, false},
        {0, 23, 0,
         [](SpeechSituation& s) {
             // The same three people as in the case before, which was refused; one of them walking
             // is what makes the remark fit.
             s.peopleNear = 3;
             s.walkingNear = 1;
         },
         true},
        {0, 26, 0, [](SpeechSituation& s) { s.peopleNear = 2; }, false},
        {0, 26, 0,
         [](SpeechSituation& s) {
             // Two people near are refused with the 3600 left from plain() and accepted with 600.
             s.peopleNear = 2;
             s.remaining = 600;
         },
         true},
        {0, 38, 0,
         [](SpeechSituation& s) {
             s.peopleNear = 3;
             s.participants = 10;
         },
         true},
        {1, 43, 0, [](SpeechSituation& s) { s.cloudiness = 0; }, true},
        {1, 43, 0,
         [](SpeechSituation& s) {
             // The case before fits at the -5 of plain(), so one degree warmer crosses the upper
             // bound.
             s.cloudiness = 0;
             s.temperature = -4;
         },
         false},
        {1, 51, 0, [](SpeechSituation& s) { s.date = 223; }, true},
        {1, 51, 0, [](SpeechSituation& s) { s.date = 224; }, false},
        {1, 51, 0,
         [](SpeechSituation& s) {
             s.date = 101;
             s.computer = true;
         },
         false},
        {1, 61, 0,
         [](SpeechSituation& s) {
             s.cloudiness = 0;
             s.precipitation = 1;
             s.temperature = -2;
         },
         true},
        {1, 61, 0,
         [](SpeechSituation& s) {
             s.cloudiness = 0;
             s.precipitation = 0;
             s.temperature = 0;
         },
         false},
        {1, 68, 0,
         [](SpeechSituation& s) {
             // 30 fish of 3000 g together just reach the weight the rule asks for; the next case
             // is 1 g short.
             s.fishCount = 30;
             s.bagWeight = 3000;
         },
         true},
        {1, 68, 0,
         [](SpeechSituation& s) {
             s.fishCount = 30;
             s.bagWeight = 2999;
         },
         false},
        {1, 72, 0,
         [](SpeechSituation& s) {
             s.species = 3;
             s.weight = 800;
             // The flag decides here: the next case has the same 800 g of species 3 without it and
             // is refused.
             s.gotAway = 1;
         },
         true},
        {1, 72, 0, catchOf(3, 800), false},
        {1, 74, 0, catchOf(15, 500), true},
        {1, 74, 1, catchOf(17, 1000), true},
        {1, 74, 1, catchOf(15, 1000), false},
        {1, 76, 0,
         [](SpeechSituation& s) {
             s.species = 3;
             s.weight = 900;
             s.hooked = 1;
         },
         true},
        {3, 118, 0,
         [](SpeechSituation& s) {
             s.species = 1;
             s.weight = 100;
             s.bagWeight = 1501;
         },
         false},
        {4, 151, 0, [](SpeechSituation& s) { s.lureStolen = 1; }, true},
        {4, 151, 0, [](SpeechSituation&) {}, false},
        {5, 158, 0,
         [](SpeechSituation& s) {
             // Three fish are the most this rule takes; the next case differs by one fish and is
             // refused.
             s.fishCount = 3;
             s.remaining = 500;
         },
         true},
        {5, 158, 0,
         [](SpeechSituation& s) {
             s.fishCount = 4;
             s.remaining = 500;
         },
         false},
        {5, 159, 0,
         [](SpeechSituation& s) {
             s.remaining = 300;
             s.daylight = 0.91;
         },
         false},
        {5, 174, 0,
         [](SpeechSituation& s) {
             // Both the bait and the low daylight are needed, as the next case shows with the same
             // 0.4 and the bait of plain().
             s.baitKind = 1;
             s.daylight = 0.4;
         },
         true},
        {5, 174, 0, [](SpeechSituation& s) { s.daylight = 0.4; }, false},
        {5, 182, 0, [](SpeechSituation& s) { s.depth = 600; }, true},
        {5, 182, 0, [](SpeechSituation& s) { s.depth = 599; }, false},
        {5, 186, 0, [](SpeechSituation& s) { s.peopleNear = 2; }, false},
        {5, 186, 0,
         [](SpeechSituation& s) {
             // A computer fisherman may say this with two people near, while the case before
             // refuses it to others.
             s.peopleNear = 2;
             s.computer = true;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "voice " << c.voice << " kind " << c.kind);
        // Kept in a local so that the rule pointer below stays valid through the iteration.
        const std::vector<HumanSpeechRule> rules = speech_rules_for_voice(c.voice);
        const HumanSpeechRule* rule = rule_of(rules, c.kind, c.which);
        ASSERT_NE(rule, nullptr);
        SpeechSituation s = plain();
        c.change(s);
        EXPECT_EQ(rule->matches(s), c.fits) << "rejected at step " << rule->rejection(s);
    }
    // The quiet remarks are heard only near the speaker.
    EXPECT_EQ(rule_of(speech_rules_for_voice(0), 38)->settings.quiet, 1);
    EXPECT_EQ(rule_of(speech_rules_for_voice(0), 23)->settings.uses, 2);
}

// rejection() names the first step that fails, in the order uses or depth, bait or daylight,
// speaker kind, weather, people, species, weight, bounds, event. Cases named "before" break two
// steps at once and expect the earlier one, which pins the order; a new step has to be placed with
// these pairs in mind.
TEST(SpeechRules, TheFirstFailingStepRejects) {
    using Change = std::function<void(SpeechSettings&, SpeechSituation&)>;
    struct Case {
        const char* what;
        Change change;
        int32_t step;
    } cases[] = {
        {"fits", [](SpeechSettings&, SpeechSituation&) {}, SPEECH_FITS},
        {"said up, before a wrong bait",
         [](SpeechSettings& r, SpeechSituation&) {
             r.uses = 0;
             r.baitKind = 3;
         },
         SPEECH_REJECT_USES_OR_DEPTH},
        {"too shallow, before a wrong speaker",
         [](SpeechSettings& r, SpeechSituation& s) {
             // 499 is below 500 and the speaker is no computer fisherman either; depth is looked
             // at first.
             r.minDepth = 500;
             s.depth = 499;
             r.forOthers = 0;
         },
         SPEECH_REJECT_USES_OR_DEPTH},
        {"too deep",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.maxDepth = 300;
             s.depth = 301;
         },
         SPEECH_REJECT_USES_OR_DEPTH},
        {"another bait, before the weather",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.baitKind = 1;
             s.baitKind = 0;
             r.cloudiness = speech_among({0});
         },
         SPEECH_REJECT_BAIT_OR_DAYLIGHT},
        {"too light",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.maxDaylight = 0.5;
             s.daylight = 0.51;
         },
         SPEECH_REJECT_BAIT_OR_DAYLIGHT},
        {"not for a computer fisherman, before the people",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.forComputer = 0;
             s.computer = true;
             r.minPeopleNear = 5;
         },
         SPEECH_REJECT_SPEAKER_KIND},
        {"only for a computer fisherman",
         [](SpeechSettings& r, SpeechSituation&) { r.forOthers = 0; }, SPEECH_REJECT_SPEAKER_KIND},
        {"snow not allowed, before the people",
         [](SpeechSettings& r, SpeechSituation& s) {
             // Precipitation 2 isn't in {0}, and one participant is short of three as well, but
             // the weather comes first.
             r.precipitation = speech_among({0});
             s.precipitation = 2;
             r.minParticipants = 3;
         },
         SPEECH_REJECT_WEATHER},
        {"too few walking, before the species",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.minWalkingNear = 1;
             r.species = speech_among({3});
             s.species = 1;
         },
         SPEECH_REJECT_PEOPLE},
        {"another species, before the weight",
         [](SpeechSettings& r, SpeechSituation& s) {
             // The weight would fail too, as this rule has no catch range switched on; the species
             // is reported because it is tested first.
             r.species = speech_among({3, 4});
             s.species = 1;
             s.weight = 500;
         },
         SPEECH_REJECT_SPECIES},
        {"a catch for a remark without one",
         [](SpeechSettings&, SpeechSituation& s) {
             // One gram is enough to count as a catch, and a rule without a catch range refuses
             // any.
             s.species = 1;
             s.weight = 1;
         },
         SPEECH_REJECT_WEIGHT},
        {"no catch for a catch remark",
         [](SpeechSettings& r, SpeechSituation&) {
             // The three values are on, low and high. Even a low of 0 doesn't let a missing catch
             // through.
             r.catchWeight = {1, 0, 15000};
         },
         SPEECH_REJECT_WEIGHT},
        {"above the weight range, before the clock",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.catchWeight = {1, 100, 300};
             s.species = 1;
             s.weight = 301;
             // The 3600 left from plain() breaks this range too, but the 301 g over 300 is found
             // first.
             r.remaining = {-1, 10};
         },
         SPEECH_REJECT_WEIGHT},
        {"after the date",
         [](SpeechSettings& r, SpeechSituation& s) {
             // A low of -1 leaves the range open below, since no date is less; 211 is one past the
             // high end.
             r.date = {-1, 210};
             s.date = 211;
         },
         SPEECH_REJECT_BOUNDS},
        {"too cold, before the event",
         [](SpeechSettings& r, SpeechSituation& s) {
             // -4 lies under the low end of -3, and the hooked fish would fail the event step
             // later.
             r.temperature = {-3, -1};
             s.temperature = -4;
             s.hooked = 1;
         },
         SPEECH_REJECT_BOUNDS},
        {"too many fish",
         [](SpeechSettings& r, SpeechSituation& s) {
             r.fishCount = {1, 3};
             s.fishCount = 4;
         },
         SPEECH_REJECT_BOUNDS},
        {"a hooked fish for a plain remark",
         [](SpeechSettings&, SpeechSituation& s) { s.hooked = 1; }, SPEECH_REJECT_EVENT},
        {"no stolen lure for the stolen-lure remark",
         [](SpeechSettings& r, SpeechSituation&) { r.lureStolen = 1; }, SPEECH_REJECT_EVENT},
        {"a flag of 2 fits either way",
         [](SpeechSettings& r, SpeechSituation& s) {
             // 2 asks for nothing, while the default of hooked two cases up accepts just 0.
             r.gotAway = 2;
             s.gotAway = 1;
         },
         SPEECH_FITS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpeechSettings settings;
        SpeechSituation s = plain();
        c.change(settings, s);
        EXPECT_EQ(HumanSpeechRule(30, settings).rejection(s), c.step);
    }
}

TEST_F(SpeechTest, ChancesToSpeakFollowTheCatchWeight) {
    // One remark that never runs out and fits any catch, one for no catch.
    struct Case {
        bool withCatch;
        int32_t grams;
        // Bounds on a count, not exact figures. From 1700 g on all 2000 calls speak; 999 g lies
        // around 500, a quarter, and 1699 g or no catch around 1000, a half.
        int low, high; // speaking calls of 2000
    } cases[] = {
        {true, 1700, 2000, 2000}, {true, 15000, 2000, 2000}, {true, 400, 200, 310},
        {true, 999, 440, 560},    {true, 1699, 920, 1080},   {false, 0, 920, 1080},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grams);
        // Seeded anew for each case, so a count doesn't depend on the cases run before it.
        pv_srand(77);
        SpeechSettings settings;
        settings.uses = -1;
        // A catch needs a rule with its range on and a null bite one with it off; with the wrong
        // one the rule would never fit and the count would be 0.
        if (c.withCatch) settings.catchWeight = {1, 1, 15000};
        only_rule(32, settings);
        const BiteResult bite = fish(1, c.grams);
        int spoke = 0;
        for (int i = 0; i < 2000; ++i)
            if (speaker->speak(c.withCatch ? &bite : nullptr, 0, 0, 0, -1)) ++spoke;
        EXPECT_GE(spoke, c.low);
        EXPECT_LE(spoke, c.high);
    }
    // g_played holds the sounds of all cases here. It is checked for being non-empty first because
    // all_of is true for an empty list.
    EXPECT_FALSE(g_played.empty());
    EXPECT_TRUE(std::all_of(g_played.begin(), g_played.end(), [](int32_t k) { return k == 32; }));
    // Without a lake, a game or with speech off nothing is said.
    speaker->speechEnabled = 0;
    const BiteResult big = fish(3, 5000);
    EXPECT_FALSE(speaker->speak(&big, 0, 0, 0, -1));
}

TEST_F(SpeechTest, ARemarkIsSaidOnlyAsOftenAsItsUses) {
    // Voice 0 with a 1700 g pike: the pike remark and the two fish remarks
    // that fit it, each once; then none fits.
    speaker->voice = -1;
    // The voice was set to -1 just before because building for the voice already held keeps the
    // old list.
    speaker->build_speech_rules(0);
    // At 1700 g speaking is certain, so a silent call can only mean that no fitting remark has
    // uses left.
    const BiteResult pike = fish(3, 1700);
    std::multiset<int32_t> said;
    for (int i = 0; i < 10; ++i) {
        g_played.clear();
        if (speaker->speak(&pike, 0, 0, 0, -1)) {
            ASSERT_EQ(g_played.size(), 1u);
            said.insert(g_played[0]);
        }
    }
    // A multiset keeps repeats, so a remark said twice would show. Three of the ten calls speak
    // and the other seven find nothing.
    EXPECT_EQ(said, (std::multiset<int32_t>{31, 32, 33}));
    // The same voice again keeps the spent uses; another voice renews them.
    speaker->build_speech_rules(0);
    EXPECT_FALSE(speaker->speak(&pike, 0, 0, 0, -1));
    // The detour over voice 2 makes the next call a change of voice, which builds the list of
    // voice 0 with fresh uses.
    speaker->build_speech_rules(2);
    speaker->build_speech_rules(0);
    EXPECT_TRUE(speaker->speak(&pike, 0, 0, 0, -1));
}

TEST_F(SpeechTest, TheSituationComesFromTheGameTheLakeAndTheBag) {
    game->weather.cloudiness = 0;
    game->weather.precipitation = 1;
    game->weather.temperature = -14;
    // Month 2 and day 23 become the date 2 * 100 + 23 = 223 checked below.
    game->seasonMonth = 2;
    game->seasonDay = 23;
    game->clock = 599 * 100;
    speaker->fishingDepth = 640;
    speaker->controlKind = HUMAN_CONTROL_COMPUTER;
    speaker->bag.add_catch(1, 250, true);
    human* walker = person(3500, 3000);
    walker->game = game;
    game->addHuman(walker, -1, nullptr);
    // The switched move is taken up at the registry's tick, so the state is read after it; without
    // it the walker wouldn't count as walking.
    walker->switch_move(1);
    hier_anim_tick();
    ASSERT_EQ(human_animation_state(walker), 1);
    // About 8500 away from the speaker: it is one of the three participants but isn't among the
    // two people near.
    human* far = person(9000, 9000);
    far->game = game;
    game->addHuman(far, -1, nullptr);
    const BiteResult bite = fish(3, 800);
    const SpeechSituation s = speaker->speech_situation(&bite);
    EXPECT_EQ(s.cloudiness, 0);
    EXPECT_EQ(s.precipitation, 1);
    EXPECT_EQ(s.temperature, -14);
    EXPECT_EQ(s.date, 223);
    EXPECT_EQ(s.remaining, 599);
    EXPECT_EQ(s.peopleNear, 2);
    EXPECT_EQ(s.walkingNear, 1);
    EXPECT_EQ(s.participants, 3);
    EXPECT_EQ(s.depth, 640);
    EXPECT_TRUE(s.computer);
    EXPECT_EQ(s.fishCount, 1);
    EXPECT_EQ(s.bagWeight, 250);
    EXPECT_EQ(s.species, 3);
    EXPECT_EQ(s.weight, 800);
    const SpeechSituation none = speaker->speech_situation(nullptr);
    EXPECT_EQ(none.species, 0);
    // No catch is weight -1 and species 0, which keeps it apart from a catch of any weight.
    EXPECT_EQ(none.weight, -1);
}

TEST_F(SpeechTest, TheTimerSpeaksOrFallsBackToAnAmbientNoise) {
    struct Case {
        int32_t voice;
        int32_t ambient;
    } cases[] = {{0, 11}, {3, 12}, {5, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.voice);
        pv_srand(5);
        speaker->voice = c.voice;
        speaker->speechRules.clear(); // nothing fits: only the fallback
        g_played.clear();
        int rounds = 0;
        for (int i = 0; i < 40; ++i) {
            // Each round needs two ticks: one starts the timer with 20000 to just under 95000 ms,
            // the other finds it run out.
            speaker->idle_speech_tick(); // starts the timer
            ASSERT_NE(speaker->speechTimer, 0u);
            const int32_t left = g_gameTimer->remaining(speaker->speechTimer);
            EXPECT_GE(left, 20000);
            EXPECT_LT(left, 95000);
            // As long as the longest possible wait, so the timer has run out whatever it was set
            // to.
            g_gameTime += 95000;
            g_gameTimer->update(g_gameTime);
            speaker->idle_speech_tick(); // runs out: the fallback, the timer goes
            // 0 means that no timer runs, and the next round's first tick relies on that to start
            // a new one.
            EXPECT_EQ(speaker->speechTimer, 0u);
            ++rounds;
        }
        // About half the rounds make the voice's noise, never anything else.
        EXPECT_GE(static_cast<int>(g_played.size()), 10);
        // 40 rounds at about one half give some 20 noises; 10 to 30 leaves room for chance.
        EXPECT_LE(static_cast<int>(g_played.size()), 30);
        EXPECT_TRUE(std::all_of(g_played.begin(), g_played.end(),
                                [&](int32_t k) { return k == c.ambient; }));
    }
    // A fitting remark is said instead, and the speaker stops when it
    // stands up: the timer goes.
    only_rule(29, SpeechSettings{.uses = -1});
    g_played.clear();
    int said = 0;
    for (int i = 0; i < 20; ++i) {
        speaker->idle_speech_tick();
        g_gameTime += 95000;
        g_gameTimer->update(g_gameTime);
        speaker->idle_speech_tick();
        said += static_cast<int>(std::count(g_played.begin(), g_played.end(), 29));
        // Emptied after counting so that the next round doesn't count the same remark again.
        g_played.clear();
    }
    EXPECT_GE(said, 5);
    speaker->idle_speech_tick();
    ASSERT_NE(speaker->speechTimer, 0u);
    speaker->speechEnabled = 0;
    // No time has passed since the timer started, so it is the switched-off speech that removes it
    // and not its running out.
    speaker->idle_speech_tick();
    EXPECT_EQ(speaker->speechTimer, 0u);
}

TEST_F(SpeechTest, CatchesLostFishAndStolenLuresOfferSpeech) {
    // A fish that got away and a stolen lure are offered with their flags;
    // the remarks of voice 1 and 4 answer them.
    speaker->voice = -1;
    speaker->build_speech_rules(4);
    speaker->create_tackle_box(600);
    HumanBiteRecord* r = speaker->new_bite_record();
    r->bite.species = 1;
    r->bite.setWeight(400);
    bool stolenSaid = false;
    // Whether a call speaks is chance, so up to 40 tries are made and the first success ends them.
    for (int i = 0; i < 40 && !stolenSaid; ++i) {
        g_played.clear();
        speaker->on_lure_stolen(r);
        stolenSaid = std::count(g_played.begin(), g_played.end(), 151) > 0;
    }
    EXPECT_TRUE(stolenSaid);
    std::set<int32_t> escaped;
    for (int i = 0; i < 200; ++i) {
        g_played.clear();
        speaker->on_fish_got_away(r);
        escaped.insert(g_played.begin(), g_played.end());
    }
    // 200 tries make it practically certain that the remark is heard, and the set shows that no
    // other kind of voice 4 answers a lost fish, the stolen-lure remark 151 included.
    EXPECT_EQ(escaped, (std::set<int32_t>{152}));
    // With nothing fitting the events stay silent (no ambient noise), and
    // without a game nothing is said at all.
    g_played.clear();
    speaker->speechRules.clear();
    // With the rules cleared nothing can fit. The ambient noise belongs to idle_speech_tick(), so
    // these two events must leave g_played empty.
    for (int i = 0; i < 50; ++i) {
        speaker->on_fish_got_away(r);
        speaker->on_lure_stolen(r);
    }
    EXPECT_TRUE(g_played.empty());
    speaker->build_speech_rules(1);
    // Makes the next call build the list of voice 4 anew, with the uses spent above restored.
    speaker->voice = -1;
    speaker->build_speech_rules(4);
    speaker->game = nullptr;
    EXPECT_FALSE(speaker->speak(nullptr, 0, 1, 0, -1));
    // Put back before the landed fish below, which needs a game to be spoken about.
    speaker->game = game;
    // A landed fish goes through the same chance.
    g_played.clear();
    // Above 1700 g, so the remark is certain and a single call is enough to expect exactly one
    // sound.
    r->bite.setWeight(2500);
    speaker->add_catch(r, nullptr);
    ASSERT_EQ(g_played.size(), 1u);
    EXPECT_EQ(g_played[0], 147);
}

} // namespace
