/*
 * Holds the remarks of the six voices as one constant table and decides whether a remark suits the
 * moment. speech_rules_for_voice() turns the rows of one voice into HumanSpeechRule objects, and
 * rejection() then tests such a rule against a SpeechSituation, giving SPEECH_FITS or a code for
 * the first group of conditions that failed. The small helpers above the table build its lists and
 * ranges, and those below it read them back, so both sides must agree on what stands for no limit.
 * The range of sound kinds of each voice is kept in a second table, which has to be kept in step
 * with the rows by hand.
 */
#include "people/speech_rules.h"

namespace {

// The block of sound kinds of each voice.
struct VoiceKinds {
    // Both ends belong to the voice: voice 0 owns kinds 19 to 42, and its rows use each of them.
    int32_t first, last;
};
// Indexed by voice number, so the order of the pairs matters. The ranges do not overlap, but they
// need not touch: kind 78 lies between voices 1 and 2 and belongs to neither.
constexpr VoiceKinds kVoiceKinds[SPEECH_VOICE_COUNT] = {
    {19, 42}, {43, 77}, {79, 105}, {106, 124}, {125, 153}, {154, 187},
};

// One rule of a voice: its remark and what differs from a new rule.
struct SpeechRow {
    // Index into kVoiceKinds and the key speech_rules_for_voice() picks rows by. The row's kind
    // has to lie in that voice's range.
    int32_t voice;
    // Not unique. A rule has a single weight range for all its species, so a remark that needs two
    // ranges takes two rows: kind 74 fits species 1, 15, 16 and 20 at 350 to 700 g, and species 3,
    // 5, 7 and 17 at 1000 to 15000 g.
    int32_t kind;
    // Unique only together with the voice: "kala_tuli_01" appears under voices 1, 2 and 3 with a
    // different kind each time.
    const char* recording; // the name of the remark's sound file
    // Rows name just the settings they change, and the others keep the defaults of SpeechSettings.
    // The language wants named members in the order of their declaration, so a new condition has
    // to go in its proper place in the row.
    SpeechSettings settings;
};

// One match in the list is enough and the order has no effect, as among_values() looks through the
// values one by one.
constexpr SpeechValues among(std::initializer_list<int32_t> list) {
    return speech_among(list);
}
// The leading 1 switches the weight test on. Both ends fit, so neighbouring ranges share their
// border: a fish of exactly 100 g suits the weight of both kind 140 (10 to 100 g) and kind 141
// (100 to 200 g).
constexpr SpeechCatch grams(int32_t low, int32_t high) {
    return {1, low, high};
}
// The -1 leaves the lower side open, and the value itself still fits: at_most(0) on the fish count
// accepts an empty bag and refuses one fish. Since -1 stands for no limit, at_most(-1) would limit
// nothing; the temperature rows use other values.
constexpr SpeechBounds at_most(int32_t value) {
    return {-1, value};
}
// The mirror of at_most(), with the upper side open. at_least(-10) accepts -10 and warmer and
// refuses -11; a limit of -1 cannot be expressed here either.
constexpr SpeechBounds at_least(int32_t value) {
    return {value, -1};
}
// Both ends fit. Kind 158 uses between(1, 3) for the fish count, so it suits one, two or three
// fish, but neither an empty bag nor a fourth fish.
constexpr SpeechBounds between(int32_t low, int32_t high) {
    return {low, high};
}

// Species of the remarks: 1 perch, 2 ruffe, 3 pike, 4 zander, 5 rainbow
// trout, 6 brown trout, 7 char, 12 whitefish, 13 vendace, 15 roach, 16 ide,
// 17 bream, 18 white bream, 20 orfe, 26 burbot. Bait kinds: 0 maggots,
// 1 blood worms.
const SpeechRow kRows[] = {
    // Voice 0: an old hand who talks to whoever sits near.
    {0, 19, "aija_tilittaa_01", {.minPeopleNear = 2}},
    {0, 20, "aija_tilittaa_02", {.minPeopleNear = 2}},
    {0, 21, "aurinko", {.cloudiness = among({2}), .minPeopleNear = 0}},
    {0, 22, "hernekeittoa", {.minPeopleNear = 2}},
    {0, 23, "kalojen_saikyttelija", {.minPeopleNear = 3, .minWalkingNear = 1, .uses = 2}},
    {0, 24, "Huumonen_tietaa_paikat", {.minPeopleNear = 2}},
    {0, 25, "kavele_hiljempaa", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {0, 26, "kello_on_paljon", {.minPeopleNear = 2, .remaining = at_most(600)}},
    {0, 27, "kyllahan_tuota_on", {.minPeopleNear = 2, .fishCount = at_least(3)}},
    {0,
     28,
     "mikapa_tasa_istuskellessa",
     {.cloudiness = among({1, 2}), .temperature = at_least(-10)}},
    {0, 29, "mukavaa_aikaa", {.minPeopleNear = 2}},
    {0, 30, "nalka_jai", {.minPeopleNear = 2, .remaining = at_most(1800)}},
    {0, 31, "Hauki_tuli_01", {.species = among({3}), .catchWeight = grams(700, 12000)}},
    {0, 32, "Kala_tuli_01", {.catchWeight = grams(100, 12000)}},
    {0, 33, "Kala_tuli_02", {.catchWeight = grams(300, 12000)}},
    {0, 34, "Kala_tuli_03", {.catchWeight = grams(100, 300)}},
    {0, 35, "Kiiski_tuli_01", {.species = among({2}), .catchWeight = grams(25, 500)}},
    {0, 36, "jooh", {.minPeopleNear = 2, .uses = 3}},
    {0, 37, "Huumonen_metassa", {.minPeopleNear = 3}},
    {0, 38, "mina_se_vaan_vetrin", {.minPeopleNear = 3, .minParticipants = 10, .quiet = 1}},
    {0, 39, "minun_kaloja", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {0, 40, "omat_apajas", {.minPeopleNear = 3, .minWalkingNear = 1}},
    {0, 41, "papparainen", {.minPeopleNear = 2}},
    {0, 42, "potunkeitto", {.minPeopleNear = 2, .temperature = at_most(-5)}},

    // Voice 1: a talker about the weather, the ice and the season.
    {1,
     43,
     "aurinko_sais_paistaa",
     {.cloudiness = among({0}), .minPeopleNear = 0, .temperature = at_most(-5)}},
    {1, 44, "eikohan_taa_ollu_tassa", {.fishCount = at_most(0)}},
    {1, 45, "ei_toukat_ela", {.minPeopleNear = 0, .temperature = at_most(-10)}},
    {1, 46, "ettis_omat_paikkansa", {.minPeopleNear = 3, .minWalkingNear = 1}},
    {1, 47, "iltasuunitelmia", {.minPeopleNear = 2, .remaining = at_most(900)}},
    {1, 48, "jainen_munkki_01", {.minPeopleNear = 2, .temperature = at_most(-8)}},
    {1, 49, "jainen_munkki_02", {.minPeopleNear = 2, .temperature = at_most(-3)}},
    {1, 50, "joko_lahdetaan_meneen", {.minPeopleNear = 2, .remaining = at_most(600)}},
    {1, 51, "joulu_02", {.date = at_most(223), .forComputer = 0, .quiet = 1}},
    {1, 52, "kantaakohan_taa_jaa", {.date = at_most(210)}},
    {1, 53, "kesan_kalastus_saa", {.minPeopleNear = 2, .temperature = at_most(-12)}},
    {1, 54, "nummelan_lempu_ja_ossu", {.minPeopleNear = 3}},
    {1, 55, "Rupu_tuu_tannepain", {.minPeopleNear = 2, .fishCount = at_least(3)}},
    {1, 56, "kohta_sataa_lunta", {.cloudiness = among({0}), .precipitation = among({0})}},
    {1, 57, "kylille", {.minPeopleNear = 3}},
    {1, 58, "nokun_ossu_sano", {.minPeopleNear = 2}},
    {1, 59, "paikanvaihto", {.uses = 2, .fishCount = at_most(0)}},
    {1, 60, "pitaiskohan_sita_lahtee_meneen", {.remaining = at_most(300)}},
    {1,
     61,
     "rantaa_sataa",
     {.cloudiness = among({0}), .precipitation = among({2, 1}), .temperature = at_least(-2)}},
    {1, 62, "taalla_mitaa_heikkoja_jaita_ole", {.minPeopleNear = 2, .date = at_most(230)}},
    {1, 63, "taidan_ottaa_kahvia", {.temperature = at_most(-6)}},
    {1, 64, "taitaa_olla_heikkoa", {.date = at_most(130), .temperature = at_least(-3)}},
    {1, 65, "tuijottaa", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {1, 66, "tulitullalei", {.fishCount = at_least(5), .quiet = 1}},
    {1, 67, "vakee_lappaa", {.minPeopleNear = 4, .minWalkingNear = 2}},
    {1, 68, "voittokulkua", {.bagWeight = at_least(3000), .fishCount = at_least(30)}},
    {1, 69, "ahven_on", {.species = among({1}), .catchWeight = grams(50, 400)}},
    {1, 70, "hauki_tuli", {.species = among({3}), .catchWeight = grams(600, 15000)}},
    {1, 71, "iso_ahven", {.species = among({1}), .catchWeight = grams(400, 1500)}},
    {1, 72, "kala_karkuun", {.catchWeight = grams(800, 15000), .gotAway = 1}},
    {1, 73, "kala_tuli_01", {.catchWeight = grams(100, 1000)}},
    {1, 74, "kala_tuli_02", {.species = among({1, 15, 16, 20}), .catchWeight = grams(350, 700)}},
    {1, 74, "kala_tuli_02", {.species = among({5, 3, 7, 17}), .catchWeight = grams(1000, 15000)}},
    {1, 75, "kala_tuli_03", {.catchWeight = grams(150, 800)}},
    {1, 76, "oho_lahti_viemaan", {.catchWeight = grams(800, 15000), .hooked = 1}},
    {1, 77, "taa_mikaan_hauki_oo", {.species = among({1, 2, 15}), .catchWeight = grams(20, 150)}},

    // Voice 2: an eastern speaker, friendly with the neighbours.
    {2, 79, "haluukko_hernekeittoo", {.minPeopleNear = 2}},
    {2, 80, "jainen_munkki", {.minPeopleNear = 2, .temperature = at_most(-8)}},
    {2, 81, "juuuu_kato", {.minPeopleNear = 2, .catchWeight = grams(600, 15000)}},
    {2, 82, "mie_en_saa_yhtaan", {.minPeopleNear = 2, .uses = 2, .fishCount = at_most(0)}},
    {2, 83, "mita", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {2, 84, "miten_siella", {.minPeopleNear = 2}},
    {2, 85, "moro", {.minPeopleNear = 2, .minWalkingNear = 1, .uses = 2}},
    {2, 86, "tuppu", {.minPeopleNear = 3}},
    {2, 87, "pakkanen_puree", {.temperature = at_most(-12)}},
    {2, 88, "pysy_loitompana", {.minPeopleNear = 3, .minWalkingNear = 1}},
    {2, 89, "tidititiitii", {.fishCount = at_least(1), .quiet = 1}},
    {2, 90, "Nupi_kuis_tyo", {.minPeopleNear = 2, .minParticipants = 4}},
    {2, 91, "tuleeko_kalaa", {.minPeopleNear = 2}},
    {2, 92, "tuu_tanne_vaan", {.minPeopleNear = 2, .fishCount = at_least(3)}},
    {2, 93, "ukko_seuraa", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {2, 94, "ylimaaraista_syotavaa", {.minPeopleNear = 2}},
    {2, 95, "Yska", {.uses = 2, .temperature = at_most(-5)}},
    {2, 96, "kala_tuli_01", {.species = among({1}), .catchWeight = grams(50, 300)}},
    {2, 97, "kala_tuli_02", {.species = among({1}), .catchWeight = grams(300, 1500)}},
    {2, 98, "kala_tuli_03", {.species = among({2}), .catchWeight = grams(25, 400)}},
    {2, 99, "kala_tuli_04", {.species = among({3, 4}), .catchWeight = grams(500, 15000)}},
    {2, 100, "kala_tuli_05", {.species = among({15, 17, 16, 20}), .catchWeight = grams(100, 800)}},
    {2,
     100,
     "kala_tuli_05",
     {.species = among({12, 13, 5, 6, 7}), .catchWeight = grams(100, 2500)}},
    {2, 101, "kala_tuli_06", {.catchWeight = grams(1000, 15000)}},
    {2, 102, "Nykii_01", {.catchWeight = grams(1, 15000), .hooked = 1}},
    {2, 103, "Nykii_02", {.catchWeight = grams(300, 15000), .hooked = 1}},
    {2, 104, "Nykii_03", {.catchWeight = grams(1000, 15000), .hooked = 1}},
    {2, 105, "oho", {.catchWeight = grams(1, 15000), .gotAway = 1}},

    // Voice 3: a woman's voice.
    {3, 106, "eilen_tuli_hauki", {.minPeopleNear = 2}},
    {3, 107, "ei_oo_toukkia", {.minPeopleNear = 2, .remaining = at_most(1200)}},
    {3, 108, "fillarilla", {.minPeopleNear = 2}},
    {3, 109, "elsu_jailla", {.minPeopleNear = 3}},
    {3, 110, "mita", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {3, 111, "paasiaisena_vetrilla", {.cloudiness = among({2}), .minPeopleNear = 2}},
    {3, 112, "pakko_lahtea", {.remaining = at_most(300)}},
    {3, 113, "paras_paikka", {.minPeopleNear = 2, .fishCount = at_least(5)}},
    {3, 114, "pitkasta_aikaa", {.minPeopleNear = 2, .minWalkingNear = 1}},
    {3, 115, "Varokki", {.minPeopleNear = 3, .minWalkingNear = 2}},
    {3, 116, "irtosi_01", {.catchWeight = grams(1, 15000), .gotAway = 1}},
    {3, 117, "kala_tuli_01", {.species = among({1, 2}), .catchWeight = grams(30, 300)}},
    {3, 117, "kala_tuli_01", {.species = among({15, 13, 12}), .catchWeight = grams(50, 600)}},
    {3, 118, "kala_tuli_02", {.catchWeight = grams(70, 300), .bagWeight = at_most(1500)}},
    {3, 119, "kala_tuli_03", {.catchWeight = grams(300, 1000)}},
    {3, 120, "kala_tuli_04", {.catchWeight = grams(1000, 15000)}},
    {3, 121, "kala_tuli_05", {.species = among({3, 4, 26}), .catchWeight = grams(500, 15000)}},
    {3, 122, "kala_tuli_06", {.species = among({1}), .catchWeight = grams(150, 700)}},
    {3, 123, "kala_tuli_07", {.catchWeight = grams(100, 15000), .fishCount = at_least(10)}},
    {3, 124, "Nykii_01", {.catchWeight = grams(1, 15000), .hooked = 1}},

    // Voice 4: a tackle enthusiast who names the lure that took the fish.
    {4, 125, "elo", {.minPeopleNear = 2}},
    {4, 126, "hologrammilla", {.species = among({1}), .catchWeight = grams(100, 1500)}},
    {4, 127, "mutkainen", {.species = among({3, 4}), .catchWeight = grams(300, 15000)}},
    {4, 128, "keltanen", {.species = among({1, 4}), .catchWeight = grams(50, 800)}},
    {4, 129, "kuparilla", {.species = among({1, 3}), .catchWeight = grams(200, 2000)}},
    {4, 130, "Matoruuti", {.baitKind = 0}},
    {4, 131, "messut", {.minPeopleNear = 3}},
    {4, 132, "Morrilla", {.species = among({1, 2, 15}), .catchWeight = grams(20, 400)}},
    {4, 133, "morrilla_pienia", {.catchWeight = grams(10, 100)}},
    {4, 134, "Oh_nyvi", {.catchWeight = grams(1, 15000), .hooked = 1}},
    {4, 135, "pista", {.minPeopleNear = 2, .fishCount = at_least(3)}},
    {4, 136, "tasurilla", {.species = among({12, 13, 15}), .catchWeight = grams(50, 600)}},
    {4, 137, "toukkia", {.baitKind = 0}},
    {4, 138, "tulee_hyvin", {.fishCount = at_least(10)}},
    {4, 139, "viherialla", {.species = among({1, 17}), .catchWeight = grams(100, 1200)}},
    {4, 140, "kala_01", {.catchWeight = grams(10, 100)}},
    {4, 141, "kala_02", {.catchWeight = grams(100, 200)}},
    {4, 142, "kala_03", {.catchWeight = grams(200, 300)}},
    {4, 143, "kala_04", {.catchWeight = grams(300, 500)}},
    {4, 144, "kala_05", {.catchWeight = grams(500, 800)}},
    {4, 145, "kala_06", {.catchWeight = grams(800, 1200)}},
    {4, 146, "kala_07", {.catchWeight = grams(1200, 2000)}},
    {4, 147, "kala_08", {.catchWeight = grams(2000, 15000)}},
    {4, 148, "kala_09", {.species = among({2}), .catchWeight = grams(30, 300)}},
    {4, 149, "kala_10", {.species = among({3}), .catchWeight = grams(700, 15000)}},
    {4, 150, "kala_11", {.species = among({15, 17, 18}), .catchWeight = grams(100, 2000)}},
    {4, 151, "kala_vei_01", {.lureStolen = 1}},
    {4, 152, "kala_vei_02", {.catchWeight = grams(1, 15000), .gotAway = 1}},
    {4, 153, "kiinni_01", {.catchWeight = grams(500, 15000), .hooked = 1}},

    // Voice 5: the joker of the lake, won as a career prize.
    {5, 154, "180_ahventa", {.fishCount = at_least(20)}},
    {5, 155, "elakelaiset", {.minPeopleNear = 3}},
    {5, 156, "hauki", {.species = among({3}), .catchWeight = grams(600, 15000)}},
    {5, 157, "haukotus", {.maxDaylight = 0.6}},
    {5, 158, "itatuuli", {.remaining = at_most(600), .fishCount = between(1, 3)}},
    {5, 159, "kahviavaillevalmis", {.remaining = at_most(300), .maxDaylight = 0.9}},
    {5, 160, "kalamiehen_pitaa", {.minPeopleNear = 2}},
    {5, 161, "kantriukko", {.minPeopleNear = 2}},
    {5, 162, "kasi_kay", {.minPeopleNear = 2}},
    {5, 163, "kiisket_syo", {.species = among({2}), .catchWeight = grams(20, 200)}},
    {5, 164, "koiranilma", {.cloudiness = among({0}), .precipitation = among({2, 1})}},
    {5, 165, "mane_siita_kauas", {.minPeopleNear = 3, .minWalkingNear = 1}},
    {5, 166, "muovikassista_katkes", {.catchWeight = grams(1, 1500), .gotAway = 1}},
    {5, 167, "muovipussi", {.minPeopleNear = 2}},
    {5, 168, "naapurinkoira", {.minPeopleNear = 2}},
    {5, 169, "nyt_ois_iso", {.catchWeight = grams(800, 15000), .hooked = 1}},
    {5, 170, "ny_nykkii", {.catchWeight = grams(1, 800), .hooked = 1}},
    {5, 171, "ny_on_iso", {.catchWeight = grams(1500, 15000)}},
    {5, 172, "paavia_jaalla", {.minPeopleNear = 3, .minParticipants = 10}},
    {5, 173, "pieru", {.minPeopleNear = 2, .uses = 2, .quiet = 1}},
    {5, 174, "pimee_tulee", {.forComputer = 0, .maxDaylight = 0.4, .baitKind = 1, .quiet = 1}},
    {5, 175, "putous", {.minPeopleNear = 2}},
    {5, 176, "rillin_kautta_kotiin", {.minPeopleNear = 2, .remaining = at_most(600)}},
    {5, 177, "royh", {.uses = 2}},
    {5, 178, "samasta_reiasta", {.catchWeight = grams(1, 15000), .fishCount = at_least(5)}},
    {5, 179, "seleka_kippee", {.remaining = at_most(1200)}},
    {5, 180, "siima_katkes", {.catchWeight = grams(1500, 15000), .gotAway = 1}},
    {5, 181, "sinne_meni_vetrit", {.lureStolen = 1}},
    {5, 182, "syva_ku_kaivo", {.forComputer = 0, .minDepth = 600, .quiet = 1}},
    {5, 183, "talla_saalla", {.precipitation = among({2})}},
    {5, 184, "toukan_vaihtoa", {.baitKind = 0}},
    {5, 185, "tuu_kahtoon", {.minPeopleNear = 2, .catchWeight = grams(1000, 15000)}},
    {5, 186, "vei_koko_toukan", {.minPeopleNear = 2, .forOthers = 0}},
    {5, 187, "yskintaa", {.temperature = at_most(-10)}},
};

// An empty list means no restriction, which is how a rule that names no species suits all of them.
bool among_values(const SpeechValues& allowed, int32_t value) {
    if (allowed.count <= 0) return true;
    // The second test keeps the loop inside the fixed array even if count were larger than it.
    for (int32_t i = 0; i < allowed.count && i < SPEECH_MAX_VALUES; ++i)
        if (allowed.values[i] == value) return true;
    return false;
}

bool outside(const SpeechBounds& b, int32_t value) {
    // Each side is tested only when it is not -1, so a pair of -1 and -1 accepts every value. With
    // at_most(600), 600 is inside and 601 outside.
    return (b.low != -1 && value < b.low) || (b.high != -1 && value > b.high);
}

// A flag of 0 or 1 must be the situation's; any other value fits both.
bool flag_differs(int32_t rule, int32_t situation) {
    // A rule of 1 demands the event and a rule of 0 forbids it. The situation is compared for
    // equality, so its flags must be exactly 0 or 1; a 2 would differ from both.
    return (rule == 0 || rule == 1) && rule != situation;
}

} // namespace

// The tests run in a fixed order and the first failure is returned, so the code names one reason
// even when several apply. A perch rule given a light pike reports the species, not the weight,
// because species is tested first. The rule itself is not changed, so its uses are not counted
// down here.
int32_t HumanSpeechRule::rejection(const SpeechSituation& s) const {
    const SpeechSettings& r = settings;
    // A rule with 0 uses left is refused, while a negative number passes this test. The depth
    // limits are inclusive: with minDepth 600, a depth of 600 passes and 599 does not.
    if (r.uses == 0 || s.depth < r.minDepth || s.depth > r.maxDepth)
        return SPEECH_REJECT_USES_OR_DEPTH;
    // Bait kind 0 is a real kind, so the open value is -1 and cannot be tested as false. Daylight
    // has an upper limit only, which suits remarks for dusk: kind 174 needs bait kind 1 and
    // daylight of at most 0.4.
    if ((r.baitKind != -1 && r.baitKind != s.baitKind) || s.daylight > r.maxDaylight)
        return SPEECH_REJECT_BAIT_OR_DAYLIGHT;
    // The speaker's own kind selects which of the two switches counts. Kind 182 has forComputer 0
    // and is refused for a computer speaker; kind 186 has forOthers 0 and is refused for everyone
    // else.
    if (s.computer ? !r.forComputer : !r.forOthers) return SPEECH_REJECT_SPEAKER_KIND;
    // Both lists must accept the weather. Kind 61 needs cloudiness 0 and also precipitation 1 or
    // 2.
    if (!among_values(r.cloudiness, s.cloudiness) ||
        !among_values(r.precipitation, s.precipitation))
        return SPEECH_REJECT_WEATHER;
    // These are minimums only, so a crowd larger than asked for still fits.
    if (s.peopleNear < r.minPeopleNear || s.participants < r.minParticipants ||
        s.walkingNear < r.minWalkingNear)
        return SPEECH_REJECT_PEOPLE;
    if (!among_values(r.species, s.species)) return SPEECH_REJECT_SPECIES;
    // The weight range also separates the two sorts of remark: with it on, the situation must have
    // a fish with a weight; with it off, there must be none.
    if (r.catchWeight.on) {
        // The last test refuses a situation without a weight even if a range started at 0 or
        // below. For the ranges in the table, which start at 1 g or more, the first test already
        // does so.
        if (s.weight < r.catchWeight.low || s.weight > r.catchWeight.high || s.weight <= 0)
            return SPEECH_REJECT_WEIGHT;
    } else if (s.weight > 0) {
        // Keeps idle talk out of a situation that has a fish: a remark about the weather is
        // refused as soon as s.weight is above 0.
        return SPEECH_REJECT_WEIGHT;
    }
    // All five ranges must hold, and one code covers them all. Kind 68 wants a bag of at least
    // 3000 g and at least 30 fish, so 4000 g in 29 fish is refused.
    if (outside(r.date, s.date) || outside(r.remaining, s.remaining) ||
        outside(r.temperature, s.temperature) || outside(r.bagWeight, s.bagWeight) ||
        outside(r.fishCount, s.fishCount))
        return SPEECH_REJECT_BOUNDS;
    // The events come on top of the weight. Kind 72 needs gotAway 1 and a fish of 800 to 15000 g,
    // so a lost fish of 500 g has already failed at the weight test.
    if (flag_differs(r.lureStolen, s.lureStolen) || flag_differs(r.gotAway, s.gotAway) ||
        flag_differs(r.hooked, s.hooked))
        return SPEECH_REJECT_EVENT;
    return SPEECH_FITS;
}

bool speech_voice_kinds(int32_t voice, int32_t* firstKind, int32_t* lastKind) {
    // Guards the array index below. For an unknown voice the out values are left as they were, so
    // the caller must look at the result before using them.
    if (voice < 0 || voice >= SPEECH_VOICE_COUNT) return false;
    // Either out pointer may be null when the caller wants only the other end. The last kind is
    // part of the range, so a loop over the kinds runs up to and including it.
    if (firstKind) *firstKind = kVoiceKinds[voice].first;
    if (lastKind) *lastKind = kVoiceKinds[voice].last;
    return true;
}

// Returns a new vector on each call, empty for a voice that has no rows.
std::vector<HumanSpeechRule> speech_rules_for_voice(int32_t voice) {
    std::vector<HumanSpeechRule> rules;
    // Scans the whole table and keeps its order. A kind with two rows gives two rules, so voice 1
    // gets 36 rules for its 35 kinds, and an index into the result is not the kind minus the first
    // kind.
    for (const SpeechRow& row : kRows)
        if (row.voice == voice) rules.emplace_back(row.kind, row.settings, row.recording);
    return rules;
}
