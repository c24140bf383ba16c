// The challenge's fixed contents: five level groups with 59 levels and the
// 25 prizes. A save carries states by position in these tables, so their
// order is part of the save format.

#include <cstdlib>
#include <cstring>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/random.h"

namespace {

// One level group, handed to the ChallengeLevelGroup constructor field by field. The row's
// position is the number that LevelRow::group refers to.
struct GroupRow {
    int32_t nameText, completionText;
    bool tournament;
};

// The text ids form one run: a group's name, four ids for each of its levels (introduction and
// three grades), then the completion text. The first group has name 712, ten levels on 713 to 752
// and completion 753; 754 announces a prize, and the next group starts at 755. The ids are written
// out in each table, so nothing recomputes them when a level moves.
const GroupRow kGroups[CHALLENGE_GROUP_COUNT] = {
    {712, 753, false}, {755, 796, false}, {798, 851, true}, {853, 906, true}, {908, 961, true},
};

// A grade: its task text, a colon, then goals separated by ';', each its
// type, optional parameters in brackets (par0, par1, ...) and an optional
// '#' with its HUD text. PONDS is five catch-area goals; CARP and TROUT
// species masks.
struct LevelRow {
    // The group number is an index into kGroups, 0 to 4. buildLevels picks rows by comparing it,
    // so a row with another number would not be built at all.
    int32_t group, introText;
    const char* lake;
    int32_t gameType, minutes, month, hour, startPlace;
    // Passed to addOpponents as three separate numbers. When all three are 0 buildLevels leaves
    // the call out; {0, 6, 8} still makes it, with 0 as the first number.
    int32_t opponents[3];
    // The strings are parsed by add_grade when the levels are built, so the compiler does not
    // check their grammar. The place in this array is the index into the level's goalSets.
    const char* grades[CHALLENGE_GRADES];
};

// The position counted from 1 is also the row number apply_extras switches on, so inserting or
// moving a row shifts the lure rows, forced tackle and fog onto other levels. The constant fixes
// the array size: with fewer rows than that, the rest would be filled with group 0 and null grade
// strings, which add_grade cannot parse.
const LevelRow kLevels[CHALLENGE_LEVEL_COUNT] = {
    {0,
     713,
     "Lehmilampi",
     0,
     60,
     3,
     10,
     0,
     {0, 0, 0},
     {"714: 14 #1397; 1", "715: 3 [1]", "716: 4 [2]"}},
    {0,
     717,
     "Lehmilampi",
     0,
     60,
     3,
     10,
     0,
     {0, 0, 0},
     {"718: 3 [1] #1398; 17", "719: 2 [250]", "720: 3 [5]"}},
    {0,
     721,
     "Lehmilampi",
     3,
     15,
     3,
     10,
     0,
     {0, 0, 0},
     {"722: 10 #1399; 11 #1400; 12 #1401; 13 #1402", "723: 9 [2]", "724: 8 [2]"}},
    {0,
     725,
     "Haapolahti",
     1,
     10,
     3,
     10,
     0,
     {2, 0, 0},
     {"726: 18; 16 [-1, 1]; 1", "727: 16 [2]", "728: 16 [1]"}},
    {0,
     729,
     "Haapolahti",
     25,
     10,
     3,
     10,
     0,
     {2, 0, 0},
     {"730: 18; 3 [5] #1409", "731: 16 [2]", "732: 16 [1]"}},
    {0, 733, "Meri", 0, 60, 3, 10, 0, {0, 0, 0}, {"734: 3 [3]", "735: 3 [6]", "736: 3 [9]"}},
    {0,
     737,
     "Venetjoen tekojärvi",
     1,
     10,
     3,
     10,
     0,
     {0, 0, 0},
     {"738: 14 #1403; 3 [3]", "739: 2 [500]", "740: 3 [1, 3]"}},
    {0, 741, "Savilahti", 1, 10, 3, 10, 0, {3, 0, 0}, {"742: 3 [5]", "743: 16 [2]", "744: 16 [1]"}},
    {0,
     745,
     "Niemisjärvet",
     7,
     15,
     3,
     10,
     0,
     {1, 2, 1},
     {"746: 0 [1]; 3 [1, 5]; 3 [1, 6]; 3 [1, 8]", "747: 2 [1000]", "748: 2 [1300]"}},
    {0,
     749,
     "Siika-valkeinen",
     1,
     15,
     3,
     10,
     0,
     {1, 2, 1},
     {"750: 3 [3, 12]", "751: 2 [400, -1, 12]", "752: 3 [6, 12]"}},
    {1,
     756,
     "Pieni Särkinen",
     1,
     30,
     3,
     10,
     0,
     {0, 0, 0},
     {"757: 15 [1] #1404; 15 [2] #1405; 15 [4] #1406; 15 [8] #1407; 15 [16] #1408", "758: 7 [2]",
      "759: 6 [0] #1410; 6 [1] #1411; 6 [2] #1412; 6 [3] #1413; 6 [4] #1414"}},
    {1,
     760,
     "Pieni Särkinen",
     6,
     15,
     3,
     10,
     0,
     {0, 0, 0},
     {"761: 4 [3]", "762: 4 [4]", "763: 4 [5]"}},
    {1,
     764,
     "Koivusaaren matalikko",
     3,
     15,
     3,
     10,
     0,
     {1, 2, 1},
     {"765: 3 [1]", "766: 3 [5]", "767: 3 [10]"}},
    {1,
     768,
     "Rautupuro",
     3,
     30,
     3,
     10,
     0,
     {0, 2, 2},
     {"769: 3 [1, 7]", "770: 3 [1, 7]; 3 [1, 11]", "771: 3 [1, 7]; 3 [1, 11]; 3 [1, 6]"}},
    {1,
     772,
     "Taivallampi",
     3,
     30,
     3,
     10,
     1,
     {2, 2, 2},
     {"773: 0 [2]; PONDS", "774: 0 [3]; PONDS", "775: 0 [4]; PONDS"}},
    {1,
     776,
     "Taivallampi",
     3,
     30,
     3,
     10,
     0,
     {2, 2, 2},
     {"777: 0 [3]; PONDS", "778: 0 [4]; PONDS", "779: 0 [5]; PONDS"}},
    {1,
     780,
     "Mäntylahti",
     3,
     30,
     10,
     10,
     0,
     {5, 3, 2},
     {"781: 16 [5]", "782: 16 [3]", "783: 16 [1]"}},
    {1,
     784,
     "Mäntylahti",
     3,
     30,
     3,
     10,
     0,
     {5, 3, 2},
     {"785: 16 [5]", "786: 16 [3]", "787: 16 [1]"}},
    {1,
     788,
     "Telkänlampi",
     4,
     15,
     3,
     10,
     0,
     {5, 3, 2},
     {"789: 3 [5]", "790: 3 [8]", "791: 3 [12]"}},
    {1,
     792,
     "Linlonlahti",
     11,
     15,
     2,
     22,
     0,
     {5, 3, 2},
     {"793: 3 [1, 26]", "794: 3 [3, 26]", "795: 3 [5, 26]"}},
    {2,
     799,
     "Lehmilampi",
     3,
     15,
     3,
     10,
     0,
     {3, 1, 0},
     {"800: 16 [3]", "801: 2 [-1, 1200]", "802: 2 [-1, 1600]"}},
    {2,
     803,
     "Mustalampi",
     15,
     15,
     3,
     10,
     0,
     {5, 1, 0},
     {"804: 16 [3]", "805: 2 [-1, 600, 1]", "806: 2 [-1, 900, 1]"}},
    {2,
     807,
     "Särkijärvi",
     1,
     15,
     3,
     12,
     0,
     {4, 2, 0},
     {"808: 16 [3]", "809: 2 [-1, 500]", "810: 2 [-1, 900]"}},
    {2,
     811,
     "Haukilahti",
     3,
     15,
     2,
     12,
     0,
     {3, 3, 0},
     {"812: 16 [3]", "813: 2 [-1, 650]", "814: 2 [-1, 1000]"}},
    {2,
     815,
     "Telkänlampi",
     3,
     15,
     3,
     13,
     0,
     {2, 4, 0},
     {"816: 16 [3]", "817: 2 [-1, 150]", "818: 2 [-1, 300]"}},
    {2,
     819,
     "Kolmisoppi",
     24,
     15,
     10,
     10,
     0,
     {2, 4, 0},
     {"820: 16 [3]", "821: 2 [-1, 500, -1, -1, 3]", "822: 2 [-1, 1000, -1, -1, 3]"}},
    {2,
     823,
     "Pitkälampi",
     1,
     15,
     3,
     12,
     0,
     {2, 4, 0},
     {"824: 16 [3]", "825: 2 [-1, 550]", "826: 2 [-1, 950]"}},
    {2,
     827,
     "Linlonlahti",
     3,
     30,
     3,
     10,
     0,
     {2, 4, 2},
     {"828: 16 [3]", "829: 2 [-1, 2500]", "830: 2 [-1, 4500]"}},
    {2,
     831,
     "Lahnalammet",
     21,
     30,
     10,
     10,
     0,
     {2, 4, 2},
     {"832: 16 [3]", "833: 2 [-1, 850, -1, CARP]", "834: 2 [-1, 1500, -1, CARP]"}},
    {2,
     835,
     "Vuontele",
     1,
     30,
     2,
     10,
     1,
     {4, 4, 4},
     {"836: 16 [3]", "837: 2 [-1, 2500]", "838: 2 [-1, 4500]"}},
    {2,
     839,
     "Pohjalampi",
     3,
     30,
     3,
     12,
     0,
     {4, 4, 4},
     {"840: 16 [3]", "841: 2 [-1, 1500]", "842: 2 [-1, 3000]"}},
    {2,
     843,
     "Kuopionlahti",
     1,
     30,
     2,
     10,
     0,
     {5, 5, 5},
     {"844: 16 [3]", "845: 2 [-1, 1500]", "846: 2 [-1, 2500]"}},
    {2,
     847,
     "Ullavanjärvi",
     3,
     30,
     3,
     12,
     2,
     {5, 5, 5},
     {"848: 16 [3]", "849: 2 [-1, 3500]", "850: 2 [-1, 5500]"}},
    {3,
     854,
     "Viitalampi",
     1,
     15,
     3,
     13,
     0,
     {2, 4, 2},
     {"855: 16 [3]", "856: 2 [-1, 800]", "857: 2 [-1, 2000]"}},
    {3,
     858,
     "Pieni Särkinen",
     21,
     30,
     3,
     12,
     0,
     {2, 4, 2},
     {"859: 16 [3]", "860: 2 [-1, 750, -1, CARP]", "861: 2 [-1, 1200, -1, CARP]"}},
    {3,
     862,
     "Niemisjärvet",
     7,
     30,
     3,
     10,
     0,
     {2, 4, 2},
     {"863: 16 [3]", "864: 2 [-1, 950, -1, TROUT]", "865: 2 [-1, 1850, -1, TROUT]"}},
    {3,
     866,
     "Savilahti",
     25,
     30,
     3,
     10,
     0,
     {2, 3, 3},
     {"867: 16 [3]", "868: 2 [-1, 1500]", "869: 2 [-1, 2500]"}},
    {3,
     870,
     "Kuikansalmi",
     15,
     15,
     10,
     12,
     0,
     {2, 3, 3},
     {"871: 16 [3]", "872: 2 [-1, 550, 1]", "873: 2 [-1, 1200, 1]"}},
    {3,
     874,
     "Iso-Ruuhijärvi",
     3,
     15,
     2,
     10,
     0,
     {2, 3, 3},
     {"875: 16 [3]", "876: 2 [-1, 1000]", "877: 2 [-1, 2200]"}},
    {3,
     878,
     "Haapolahti",
     4,
     30,
     3,
     12,
     0,
     {2, 4, 4},
     {"879: 16 [3]", "880: 3 [35]", "881: 3 [60]"}},
    {3,
     882,
     "Jormuanlahti",
     1,
     30,
     2,
     10,
     1,
     {5, 5, 6},
     {"883: 16 [3]", "884: 2 [-1, 1500]", "885: 2 [-1, 2800]"}},
    {3,
     886,
     "Venetjoen tekojärvi",
     15,
     30,
     10,
     10,
     0,
     {5, 5, 6},
     {"887: 16 [3]", "888: 2 [-1, 2000, 1]", "889: 2 [-1, 4500, 1]"}},
    {3,
     890,
     "Siika-valkeinen",
     3,
     30,
     10,
     10,
     0,
     {5, 6, 7},
     {"891: 16 [3]", "892: 2 [-1, 1800]", "893: 2 [-1, 4500]"}},
    {3,
     894,
     "Kivijoki",
     1,
     30,
     3,
     13,
     1,
     {5, 6, 7},
     {"895: 16 [3]", "896: 2 [-1, 1400]", "897: 2 [-1, 3000]"}},
    {3,
     898,
     "Muddusjärvi",
     24,
     30,
     3,
     10,
     0,
     {4, 6, 8},
     {"899: 16 [3]", "900: 2 [-1, 850, -1, -1, 3]", "901: 2 [-1, 1500, -1, -1, 3]"}},
    {3,
     902,
     "Saarijärvi",
     11,
     30,
     2,
     22,
     0,
     {4, 6, 10},
     {"903: 16 [3]", "904: 2 [-1, 2200, 26]", "905: 2 [-1, 4500, 26]"}},
    {4,
     909,
     "Siikakoski",
     1,
     15,
     3,
     13,
     0,
     {2, 2, 4},
     {"910: 16 [3]", "911: 2 [-1, 1500]", "912: 2 [-1, 2800]"}},
    {4,
     913,
     "Koivusaaren matalikko",
     3,
     30,
     3,
     10,
     0,
     {2, 2, 6},
     {"914: 16 [3]", "915: 2 [-1, 3500]", "916: 2 [-1, 5500]"}},
    {4,
     917,
     "Surrinlampi",
     23,
     15,
     3,
     12,
     0,
     {2, 2, 6},
     {"918: 16 [3]", "919: 2 [85, -1, -1, CARP]", "920: 2 [125, -1, -1, CARP]"}},
    {4,
     921,
     "Kortejärvi",
     3,
     30,
     10,
     10,
     0,
     {2, 4, 6},
     {"922: 16 [3]", "923: 2 [-1, 2500]", "924: 2 [-1, 4500]"}},
    {4,
     925,
     "Rautupuro",
     1,
     30,
     3,
     10,
     0,
     {2, 4, 8},
     {"926: 16 [3]", "927: 2 [-1, 4000]", "928: 2 [-1, 6500]"}},
    {4,
     929,
     "Vuolasniva",
     25,
     15,
     3,
     12,
     0,
     {2, 4, 8},
     {"930: 16 [3]", "931: 2 [-1, 1200, -1, -1, 5]", "932: 2 [-1, 1800, -1, -1, 5]"}},
    {4,
     933,
     "Iso-Söimi",
     1,
     30,
     10,
     10,
     0,
     {4, 10, 10},
     {"934: 16 [3]", "935: 2 [-1, 4000]", "936: 2 [-1, 7500]"}},
    {4,
     937,
     "Hossalaislammet",
     24,
     30,
     2,
     10,
     0,
     {0, 6, 8},
     {"938: 16 [3]", "939: 2 [-1, 2000, -1, -1, 3]", "940: 2 [-1, 3500, -1, -1, 3]"}},
    {4,
     941,
     "Korpipuro",
     1,
     30,
     3,
     13,
     0,
     {2, 4, 8},
     {"942: 16 [3]", "943: 2 [-1, 1000]", "944: 2 [-1, 2200]"}},
    {4,
     945,
     "Taivallampi",
     3,
     30,
     3,
     10,
     0,
     {6, 6, 14},
     {"946: 16 [3]", "947: 2 [-1, 3000]", "948: 2 [-1, 4200]"}},
    {4,
     949,
     "Meri",
     3,
     30,
     3,
     12,
     0,
     {6, 6, 14},
     {"950: 16 [3]", "951: 2 [-1, 6500]", "952: 2 [-1, 10000]"}},
    {4,
     953,
     "Metsälampi",
     1,
     30,
     3,
     10,
     0,
     {2, 10, 14},
     {"954: 16 [3]", "955: 2 [-1, 2800]", "956: 2 [-1, 4000]"}},
    {4,
     957,
     "Mäntylahti",
     21,
     30,
     2,
     10,
     0,
     {5, 10, 15},
     {"958: 16 [3]", "959: 2 [-1, 3000, -1, CARP]", "960: 2 [-1, 4500, -1, CARP]"}},
};

// Species 15..25, 29 and 30 (bit s-1 for species s).
constexpr int32_t kCarpMask = 0x31ffc000;
// Species 5..9.
constexpr int32_t kTroutMask = 0x1f0;

// add_grade makes one goal of type 5 from each row and stores the four numbers as par0 to par3.
// The first number is below the third and the second below the fourth in each row, as 4000 < 23481
// and 5000 < 18598 in the first.
const int32_t kPonds[5][4] = {
    {4000, 5000, 23481, 18598},    {23482, 17156, 41700, 32000}, {44086, 13000, 66586, 61686},
    {11117, 66200, 43000, 100000}, {49300, 74000, 72200, 91400},
};

// Steps over spaces only; a tab or line break in a grade string does not count as a blank. It
// stops at the terminating zero, so it may be called at the end of the string.
const char* skip_blanks(const char* p) {
    while (*p == ' ')
        ++p;
    return p;
}

// Reads one value at the cursor and moves the cursor behind it: a species mask for CARP or TROUT,
// otherwise a decimal number. From " 850, -1" it returns 850 and leaves the cursor on the comma.
// Where no number starts, strtol gives 0 and the cursor stays on that character, so the grade
// strings must hold a value wherever one is read.
int32_t read_value(const char** p) {
    const char* s = skip_blanks(*p);
    if (std::strncmp(s, "CARP", 4) == 0) {
        *p = s + 4;
        return kCarpMask;
    }
    if (std::strncmp(s, "TROUT", 5) == 0) {
        *p = s + 5;
        return kTroutMask;
    }
    char* end = nullptr;
    const long v = std::strtol(s, &end, 10);
    *p = end;
    return static_cast<int32_t>(v);
}

// Turns one grade string into goals on the set. "726: 18; 16 [-1, 1]; 1" gives text id 726 and
// three goals: type 18, type 16 with par0 = -1 and par1 = 1, and type 1. setParam and setGoalText
// take no goal number, so they have to follow the addGoal they belong to.
void add_grade(ChallengeGoalSet* set, const char* spec) {
    const char* p = spec;
    set->setTextId(read_value(&p));
    p = skip_blanks(p);
    if (*p == ':') ++p;
    // Moving p inside the condition drops the blanks in front of a goal, so a string ending in
    // spaces or in ';' ends the loop instead of adding an empty goal.
    while (*(p = skip_blanks(p))) {
        // PONDS has to be tested before read_value, which knows only CARP, TROUT and numbers.
        // "773: 0 [2]; PONDS" becomes six goals: type 0 with par0 = 2, then five of type 5, one
        // per row of kPonds.
        if (std::strncmp(p, "PONDS", 5) == 0) {
            p += 5;
            for (const int32_t* r : kPonds) {
                set->addGoal(5);
                for (int32_t i = 0; i < 4; ++i)
                    set->setParam(i, r[i]);
            }
        } else {
            set->addGoal(read_value(&p));
            p = skip_blanks(p);
            if (*p == '[') {
                ++p;
                // Parameters are stored by position, and -1 fills a place so that a later one
                // keeps its index: "2 [-1, 850, -1, CARP]" puts 850 in par1 and kCarpMask in par3.
                // The longest lists in kLevels have five values, so setParam must take indexes up
                // to 4.
                for (int32_t i = 0; *p && *p != ']'; ++i) {
                    set->setParam(i, read_value(&p));
                    p = skip_blanks(p);
                    if (*p == ',') ++p;
                }
                if (*p == ']') ++p;
            }
            p = skip_blanks(p);
            // The HUD text is looked for only behind the brackets, so the two cannot be swapped.
            // "718: 3 [1] #1398; 17" gives text 1398 to the goal of type 3 and none to the goal of
            // type 17.
            if (*p == '#') {
                ++p;
                set->setGoalText(read_value(&p));
            }
        }
        p = skip_blanks(p);
        if (*p == ';') ++p;
    }
}

// Clears all 16 flags, then sets first to last with both ends included, so 8 and 15 set the upper
// eight. The bounds are not checked and must stay within 0 to 15. A second call on the same row
// replaces the earlier range.
void lure_row(uint8_t row[16], int32_t first, int32_t last) {
    std::memset(row, 0, 16);
    for (int32_t i = first; i <= last; ++i)
        row[i] = 1;
}

// The rows' lure rows, forced tackle and race tweaks (row numbers from 1).
void apply_extras(int32_t row, ChallengeLevel* level) {
    // The braces clear all three rows, and the cases below depend on it: level row 9 passes g[0]
    // untouched as an empty row, and level row 20 passes two such rows.
    uint8_t g[3][16] = {};
    switch (row) {
    case 9:
        lure_row(g[1], 8, 15);
        lure_row(g[2], 2, 7);
        level->setLures(g[0], g[1], g[2]);
        break;
    case 10:
    case 11:
        lure_row(g[0], 0, 15);
        lure_row(g[2], 8, 15);
        level->setLures(g[0], g[1], g[2]);
        break;
    case 13:
        lure_row(g[1], 0, 15);
        lure_row(g[2], 6, 7);
        level->setLures(g[0], g[1], g[2]);
        break;
    case 20:
        lure_row(g[2], 0, 1);
        level->setLures(g[0], g[1], g[2]);
        break;
    // Rows from 21 on, which are the levels of the three tournament groups, get every flag set.
    // The remaining rows (1 to 8, 12 and 14 to 19) make no setLures call and keep what the new
    // level holds.
    default:
        if (row >= 21) {
            for (auto& r : g)
                lure_row(r, 0, 15);
            level->setLures(g[0], g[1], g[2]);
        }
        break;
    }
    // The race is looked up first, and the fog is left out when the level has no race 0.
    if (row == 8 && level->race->race(0)) level->race->race(0)->weather.fog = 1;
    // Row 10 forces index 8 of group 2 and has flags 8 to 15 set in its third row; row 13 below
    // forces index 8 of group 1 with its whole second row set. A change to those ranges should
    // keep the forced index inside them.
    if (row == 10 || row == 19) {
        level->forcedRod = 0;
        level->forcedLureGroup = 2;
        level->forcedLureIndex = 8;
    }
    if (row == 13) {
        level->forcedRod = 2;
        level->forcedLureGroup = 1;
        level->forcedLureIndex = 8;
    }
    if (row == 20) level->forcedDrillSize = 1;
}

// One prize. The rows come in two forms: threshold 0 with a rank and sometimes a number of group
// stars, or a threshold above 0 with rank 1 and no group stars. buildPrizes copies the numbers
// without checking them.
struct PrizeRow {
    int32_t threshold, rank, groupStars, kind, index, announcement, name;
};

// The star counts match the level table: 30 is ten levels times three grades, 39 is thirteen times
// three and 177 is 59 times three, so adding or removing a level upsets them. Name ids follow the
// index within a kind: index + 647 for kind 0 (49 gives 696) and index + 557 for kind 4 (8 gives
// 565). Announcements 753, 796, 851, 906 and 961 are also the groups' completion texts.
const PrizeRow kPrizes[CHALLENGE_PRIZE_COUNT] = {
    {0, 2, 0, 0, 49, 753, 696},   {0, 1, 30, 0, 46, 754, 693},  {0, 3, 0, 2, 0, 796, 691},
    {0, 2, 30, 0, 47, 797, 694},  {0, 4, 0, 3, 5, 851, 1279},   {0, 3, 39, 0, 50, 852, 697},
    {0, 5, 0, 0, 51, 906, 698},   {0, 4, 39, 0, 48, 907, 695},  {0, 6, 0, 2, 1, 961, 692},
    {0, 5, 39, 0, 52, 962, 699},  {10, 1, 0, 4, 8, 963, 565},   {20, 1, 0, 4, 2, 964, 559},
    {30, 1, 0, 4, 1, 965, 558},   {40, 1, 0, 4, 4, 966, 561},   {50, 1, 0, 4, 3, 967, 560},
    {60, 1, 0, 4, 7, 968, 564},   {70, 1, 0, 4, 10, 969, 567},  {80, 1, 0, 4, 11, 970, 568},
    {90, 1, 0, 4, 9, 971, 566},   {100, 1, 0, 0, 53, 972, 700}, {110, 1, 0, 4, 6, 973, 563},
    {120, 1, 0, 4, 5, 974, 562},  {135, 1, 0, 0, 56, 975, 703}, {160, 1, 0, 0, 55, 976, 702},
    {177, 1, 0, 0, 54, 977, 701},
};

} // namespace

// For each group the whole level table is scanned and the matching rows are added in table order.
// The groups list is not cleared first and must be empty: states are matched by position, and a
// second run would append every group again.
void ChallengeGame::buildLevels() {
    for (int32_t g = 0; g < CHALLENGE_GROUP_COUNT; ++g) {
        auto* group = new ChallengeLevelGroup(kGroups[g].nameText, kGroups[g].completionText,
                                              kGroups[g].tournament);
        groups.push_back(group);
        for (int32_t n = 0; n < CHALLENGE_LEVEL_COUNT; ++n) {
            const LevelRow& row = kLevels[n];
            if (row.group != g) continue;
            auto* level = new ChallengeLevel(row.introText);
            for (int32_t grade = 0; grade < CHALLENGE_GRADES; ++grade)
                add_grade(&level->goalSets[grade], row.grades[grade]);
            // random_int(10) gives 0 to 9, so the day lies between 10 and 19 and can differ from
            // one build to the next. One number is drawn per level, which also moves the random
            // sequence on.
            const int32_t day = 10 + random_int(10);
            level->setRace(row.startPlace, day, row.month, 0, row.hour, 0, row.gameType,
                           row.minutes, row.lake);
            if (row.opponents[0] || row.opponents[1] || row.opponents[2])
                level->addOpponents(row.opponents[0], row.opponents[1], row.opponents[2]);
            // n + 1 counts through the whole table, not within the group: the first level of the
            // third group is row 21. The call follows setRace because the fog tweak changes race 0
            // and does nothing without one.
            apply_extras(n + 1, level);
            group->addLevel(level);
        }
    }
    // Comes after the loop so that the groups already hold all their levels when the unlocks are
    // worked out.
    updateGroupUnlocks();
}

// Appends the prizes in table order, the order a save relies on. The list is not cleared first, so
// it has to be empty.
void ChallengeGame::buildPrizes() {
    for (const PrizeRow& r : kPrizes) {
        auto* p = new ChallengePrize();
        p->starThreshold = r.threshold;
        p->groupRankNeeded = r.rank;
        p->groupStarsNeeded = r.groupStars;
        p->kind = r.kind;
        p->index = r.index;
        p->announcementTextId = r.announcement;
        p->nameTextId = r.name;
        prizes.push_back(p);
    }
}
