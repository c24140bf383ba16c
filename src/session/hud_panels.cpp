// The HUD's standing displays: the info pane (date, temperature, wind and
// sky), the pages the main pane turns through whenever no message holds
// it, the wide screens' catch list in the pane set, the bot chat step and
// the pointer test over the panes.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "career/challenge/challenge_game.h"
#include "career/cups/cup.h"
#include "core/calendar.h"
#include "core/game_clock.h"
#include "core/input.h"
#include "core/text_table.h"
#include "core/timer.h"
#include "lake/game_area.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "lake/weather.h"
#include "online/net_records_improvements.h"
#include "people/human.h"
#include "render/font.h"
#include "render/render_state.h"
#include "session/game.h"
#include "session/game_hud.h"

namespace {

constexpr uint32_t INFO_NARROW_COLOUR = 0x2A696B;
constexpr uint32_t SPACER_GREY = 0xA0A0A0;
// Used by the narrow info pane, which turns to its next value after this time. The wide pane shows
// its values together and has no timed turn.
constexpr uint32_t INFO_TURN_MS = 25000;
constexpr int NARROW_PER_PAGE = 4;
// Two columns of three rows. writeWideCatchList fills the panes by those fixed numbers, so a
// change here has to go with its loops.
constexpr int WIDE_PER_PAGE = 6;
// Twelve hours. A catch list with one page or none has nothing to turn to, so its timed refresh is
// pushed out of the way.
constexpr int32_t NO_TIMED_REFRESH_MS = 43200000;

uint32_t now() {
    return g_gameTime.load();
}

font* large() {
    return hud_large_font();
}

// The edges themselves do not count: with x = 10 and w = 5 the columns 11 to 14 are inside, 10 and
// 15 are not.
bool inside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return px > x && px < x + w && py > y && py < y + h;
}

// A click on a pane: a left release (where it was pressed) or a right
// release, both at the pointer and the place inside the rectangle.
bool pane_clicked(int32_t x, int32_t y, int32_t w, int32_t h) {
    // A left release decides the answer alone. A press that began elsewhere and was dragged onto
    // the pane is no click, and a right release at the same moment is then not looked at.
    if (g_leftButton.released)
        return inside(g_pointerX, g_pointerY, x, y, w, h) &&
               inside(g_leftButton.pressX, g_leftButton.pressY, x, y, w, h);
    return g_rightButton.released && inside(g_pointerX, g_pointerY, x, y, w, h);
}

// Gives the frame of weatherSprite. Precipitation goes before cloudiness, and only cloudiness 1
// and above have separate day and night frames: cloudiness 1 gives 1 at a light level of 0.5 or
// more and 6 below it.
int32_t sky_index(const Game* game) {
    const WeatherState& w = game->weather;
    const bool day = g_lightLevel >= 0.5;
    if (w.precipitation == 2) return 4;
    if (w.precipitation == 1) return 3;
    if (w.cloudiness == 0) return 2;
    if (w.cloudiness == 1) return day ? 1 : 6;
    return day ? 0 : 5;
}

// Days 11, 12 and 13 match none of the tests and take the common ending, while 21, 22, 23 and 31
// follow their last digit.
const char* day_suffix(int32_t day) {
    if (day == 1 || day == 21 || day == 31) return get_text(1342);
    if (day == 2 || day == 22) return get_text(1343);
    if (day == 3 || day == 23) return get_text(1344);
    return get_text(1345);
}

std::string date_text(const Game* game) {
    char out[160];
    std::snprintf(out, sizeof out, "%s %d%s", season_month_name(game->seasonMonth), game->seasonDay,
                  day_suffix(game->seasonDay));
    return out;
}

// The minus sign comes from the number itself, so a plus is added just for zero and above: 5 gives
// "+5" and -5 gives "-5".
std::string temperature_text(int32_t t, bool shortForm) {
    char out[64];
    std::snprintf(out, sizeof out, shortForm ? "%s%d`C" : "%s%d  `C", t >= 0 ? "+" : "", t);
    return out;
}

// The language call comes before the table is read. An index out of range or an empty slot gives
// "", so callers can build a std::string from the result without a null test.
const char* word(const char* const* table, int32_t n, int32_t i) {
    weather_words_for_current_language();
    return i >= 0 && i < n && table[i] ? table[i] : "";
}

std::string wind_text(const WeatherState& w) {
    // Entry 8 is the word for no wind; the entries before it belong to the directions. The wind
    // sprite in updateInfoPane uses the same numbering.
    if (w.windStrength == 0) return word(g_windWords, 9, 8);
    char out[160];
    std::snprintf(out, sizeof out, "%s %d %s", word(g_windWords, 9, w.windDirection),
                  w.windStrength, get_text(1444));
    return out;
}

std::string sky_text(const WeatherState& w) {
    // The precipitation word is used under cloudiness 0 alone; otherwise the cloudiness word
    // stands, even when there is precipitation.
    std::string s = w.cloudiness == 0 && w.precipitation > 0
                        ? word(g_precipitationWords, 5, w.precipitation)
                        : word(g_cloudinessWords, 3, w.cloudiness);
    // The first comma becomes a line break, so that a two-part description takes two lines of the
    // narrow pane: "a, b" turns into "a," over "b".
    const size_t comma = s.find(", ");
    if (comma != std::string::npos) s.replace(comma, 2, ",\n");
    return s;
}

// Species 1..32 with fish in the bag, in species order.
std::vector<int32_t> caught_species(const pussi* bag) {
    std::vector<int32_t> out;
    for (int32_t s = 1; s < PUSSI_SPECIES_COUNT; ++s)
        if (bag->counters[s] > 0) out.push_back(s);
    return out;
}

// Rounds up: at 4 to a page, 4 species give 1 page and 5 give 2. The empty bag needs its own test,
// because -1 / 4 is 0 in integer division and would give one page.
int32_t page_count(pussi* bag, int perPage) {
    const int32_t n = bag->species_count();
    return n == 0 ? 0 : (n - 1) / perPage + 1;
}

constexpr int32_t INFO_LINE_SPACING = 5;
constexpr int32_t WIDE_INFO_GAP = 7;

// The wide info pane shows the date, the wind's line and the temperature over
// a gap; with a font too tall for them at the usual spacing the lines close
// up, so that the date is not cut at the pane's top edge.
int32_t wide_info_line_spacing(const font* f) {
    // Each of the three lines gets a third of the height left by the gap. For a pane of 64 px and
    // a line height of 16 that is 57 / 3 - 16 = 3. Without a font a height of 8 is assumed.
    const int32_t room = (hud_info_pane_height() - WIDE_INFO_GAP) / 3 - (f ? f->line_height() : 8);
    return std::clamp(room, 0, INFO_LINE_SPACING);
}

// The narrow info pane shows a label over its value in 30 px. When two lines
// of the main font are taller than that, the small font shows them, and the
// lines close up over the font's blank rows so that the label is not pushed
// out of the pane's top.
font* narrow_info_font() {
    const bool mainFits = g_mainFont && 2 * g_mainFont->line_height() <= hud_info_pane_height();
    return mainFits || !g_smallFont ? g_mainFont : g_smallFont;
}

int32_t narrow_info_line_spacing(const font* f) {
    // The result may be negative, unlike the wide pane's: half of 30 px less a line height of 17
    // gives -2, which draws the lines closer than the font's own height.
    const int32_t room = hud_info_pane_height() / 2 - (f ? f->line_height() : 8);
    return std::min(room, INFO_LINE_SPACING);
}

bool has_counted_fish(const pussi* bag) {
    return bag->counters[PUSSI_COUNTER_FISH] > 0;
}

// The count is right-aligned in three places, so numbers up to 999 line up under each other.
std::string pieces(int32_t count) {
    char out[64];
    std::snprintf(out, sizeof out, "%3d %s", count, get_text(1350));
    return out;
}

} // namespace

bool hud_is_cursor_on_panes() {
    GameHud* hud = g_hud;
    if (!hud) return false;
    const int32_t ox = hud->originX, oy = hud->originY;
    if (inside(g_pointerX, g_pointerY, ox + hud_info_pane_x(), oy + hud_info_pane_y(),
               hud_info_pane_width(), hud_info_pane_height()))
        return true;
    if (inside(g_pointerX, g_pointerY, ox + hud_main_pane_x(), oy + hud_main_pane_y(),
               hud_main_pane_width(), hud_main_pane_height()))
        return true;
    // The wide catch list's area, 300 by 64 px from the HUD's origin. refreshWideCatchList tests
    // the same numbers for its right click, so the two must change together.
    return hud_is_wide() && g_pointerX > ox + 940 && g_pointerX < ox + 1240 &&
           g_pointerY > oy + 25 && g_pointerY < oy + 89;
}

// ---- info pane ----

void GameHud::updateInfoPane(int32_t x, int32_t y) {
    if (!game) return;
    const bool wide = hud_is_wide();
    // While the main pane scrolls, a click on the info pane is ignored.
    const bool clicked =
        !mainPane->isScrolling() && pane_clicked(x + hud_info_pane_x(), y + hud_info_pane_y(),
                                                 hud_info_pane_width(), hud_info_pane_height());
    const int32_t sky = sky_index(game);
    // The pane is rewritten on a click, on the first call, when the sky frame changes and, on
    // narrow screens, after 25 seconds. A zero infoChangeTime means that it has not been written
    // yet.
    if (!clicked && infoChangeTime != 0 && sky == skyIndexShown &&
        (wide || now() - infoChangeTime <= INFO_TURN_MS))
        return;
    skyIndexShown = sky;
    // At least 1, because 0 is kept for "not written yet"; a write at time 0 would otherwise be
    // repeated on the next call.
    infoChangeTime = std::max<uint32_t>(now(), 1);
    font* f = wide ? large() : narrow_info_font();
    const uint32_t colour = wide ? HUD_RULE_TEAL : INFO_NARROW_COLOUR;
    infoPane->fnt = f ? f : large();
    // Taken from the font the pane has just been given, so the font must be set first.
    infoPane->lineSpacing =
        wide ? wide_info_line_spacing(infoPane->fnt) : narrow_info_line_spacing(infoPane->fnt);
    const WeatherState& w = game->weather;
    switch (infoContent) {
    case 0:
        infoPane->addText(" ", colour);
        infoPane->addText(get_text(1341), colour);
        infoPane->addText(date_text(game).c_str(), colour);
        break;
    case 1:
        infoPane->addText(" ", colour);
        infoPane->addText(get_text(1346), colour);
        infoPane->addText(temperature_text(w.temperature, false).c_str(), colour);
        break;
    case 2:
        infoPane->addText(" ", colour);
        infoPane->addText(get_text(1347), colour);
        infoPane->addText(wind_text(w).c_str(), colour);
        break;
    case 3:
        infoPane->addText(" ", colour);
        infoPane->addText(get_text(1348), colour);
        infoPane->addText(sky_text(w).c_str(), colour);
        break;
    default: {
        infoPane->addText(" ", colour);
        infoPane->addText(date_text(game).c_str(), colour, weatherSprite.get(), sky, 170, 0);
        const std::string temperature = temperature_text(w.temperature, true);
        font* lf = large();
        // The wind sprite starts where the temperature text and one space end, so it moves with
        // the width of the number. The sprite hangs on a blank line, and the six spaces in the
        // text line below leave room for it.
        const int32_t windX = lf ? lf->text_width((temperature + " ").c_str()) : 60;
        infoPane->addText(" ", colour, windSprite.get(), w.windStrength == 0 ? 8 : w.windDirection,
                          windX, 8);
        char line[200];
        std::snprintf(line, sizeof line, "%s      %d %s", temperature.c_str(), w.windStrength,
                      get_text(1444));
        infoPane->addText(line, colour);
        // The same gap is taken off the pane height in wide_info_line_spacing; the two have to
        // agree for the date to fit.
        infoPane->addGap(WIDE_INFO_GAP);
        break;
    }
    }
    // The wide pane stays on its combined page, 4. The narrow one goes through date, temperature,
    // wind and sky: after 3 comes (3 + 1) % 4 = 0.
    infoContent = wide ? 4 : (infoContent + 1) % 4;
}

// ---- page rotation ----

void GameHud::updatePageRotation(int32_t x, int32_t y) {
    const bool clicked =
        !mainPane->isScrolling() && pane_clicked(x + hud_main_pane_x(), y + hud_main_pane_y(),
                                                 hud_main_pane_width(), hud_main_pane_height());
    // The page methods set periodLength to say how long their page stays. A negative length counts
    // as 0, since the cast to unsigned would turn it into a very long wait.
    if (!clicked && now() - periodStart[0] <= static_cast<uint32_t>(std::max(periodLength, 0)))
        return;
    periodStart[0] = now();
    const bool wide = hud_is_wide();
    // Narrow screens use pages 0 to 6 and wide ones 7 to 11. The wide range has no game type or
    // catch page; its catch list has panes of its own.
    const int32_t first = wide ? 7 : 0, last = wide ? 11 : 6;
    // After a change between narrow and wide the index can lie in the other range, and the turn
    // then starts from the first page of the new one.
    if (pageIndex < first || pageIndex > last) pageIndex = first;
    const int32_t began = pageIndex;
    // A page that answers -1 has nothing to show and the next one is tried. The loop ends at the
    // first page with something to show or after one full round, so it stops even when every page
    // is empty.
    for (int guard = 0; guard < 12; ++guard) {
        int r = -1;
        switch (pageIndex) {
        case 0:
        case 1:
        case 2:
            // A timed turn passes true for reminder, which holds back the second and third task
            // until the first is achieved. A click shows them regardless.
            r = showTaskPage(pageIndex, !clicked);
            break;
        case 7:
        case 8:
        case 9:
            r = showTaskPage(pageIndex - 7, !clicked);
            break;
        case 3:
            r = showGameTypePage(false);
            break;
        case 4:
            r = showCatchPage();
            // Leaves before pageIndex moves on, so the next turn comes back here for the following
            // catch page.
            if (r == 0) return; // more catch pages follow on this page
            break;
        case 5:
        case 10:
            r = showBiggestFishPage();
            break;
        case 6:
        case 11:
            r = showAreaPage();
            break;
        default:
            break;
        }
        pageIndex = pageIndex == last ? first : pageIndex + 1;
        if (r != -1 || pageIndex == began) return;
    }
}

// Also leaves the main pane on the large font, which the text written after it then uses.
void GameHud::addSpacers(int count) {
    mainPane->fnt = large();
    for (int i = 0; i < count; ++i)
        mainPane->addText(" ", HUD_RULE_TEAL);
}

int GameHud::showTaskPage(int task, bool reminder) {
    ChallengeLevel* level = g_currentChallengeLevel;
    if (!level || task < 0 || task > 2) return -1;
    // Happens when the round comes back to the page already standing in the pane, for example when
    // no other page has anything to show. The text is left as it is instead of being written
    // again.
    if (pageWritten == pageIndex) return 0;
    if (reminder && task > 0 && !level->goalSets[0].achieved) return -1;
    const ChallengeGoalSet& set = level->goalSets[task];
    mainPane->fnt = large();
    mainPane->addText(" ", HUD_RULE_TEAL);
    const bool wrap = mainPane->wordWrap;
    // Goal texts may be longer than a line. The pane's own wrap setting is put back below, so that
    // later writers are not affected.
    mainPane->wordWrap = true;
    mainPane->addText(get_text(1389 + task), HUD_NOTICE_BLUE);
    int lines = 0;
    if (!set.achieved) {
        lines = mainPane->addText(set.text(), HUD_NOTICE_BLUE);
        // An open goal stays 20 seconds; the short notes for an achieved one stay 3 or 4.5
        // seconds.
        periodLength = 20000;
    } else if (task > 0 || level->previousAchieved[0]) {
        lines = mainPane->addText(get_text(1392), HUD_NOTICE_BLUE);
        periodLength = 3000;
    } else {
        lines = mainPane->addText(get_text(1393), HUD_NOTICE_BLUE);
        periodLength = 4500;
    }
    // Brings the text up to three lines: a text of one line gets two blank ones, so that the page
    // before it is pushed out by the same number of rows.
    if (lines < 3) addSpacers(3 - lines);
    mainPane->wordWrap = wrap;
    pageWritten = pageIndex;
    return 0;
}

int GameHud::showGameTypePage(bool force) {
    if (!game) return 0;
    // With a challenge level and game type 0 the page is skipped, even when force is set.
    if (g_currentChallengeLevel && game->gameType == 0) return -1;
    if (!force && pageWritten == pageIndex) return 0;
    mainPane->fnt = large();
    mainPane->addText(" ", HUD_RULE_TEAL);
    mainPane->addText(get_text(1327), HUD_RULE_TEAL);
    // The names lie in a row in the text table, so type 2 reads text 391.
    mainPane->addText(get_text(389 + game->gameType), HUD_RULE_TEAL);
    periodLength = 20000;
    addSpacers(2);
    pageWritten = pageIndex;
    return 0;
}

bool GameHud::viewedMemberName(std::string* out) {
    // Returns true when the followed bag is not the player's own, whether or not a name is found.
    // With null for out it answers just that question.
    if (!g_ownHuman || !followedBag || followedBag == &g_ownHuman->bag) return false;
    if (out) out->clear();
    List members;
    members.append(g_ownHuman);
    if (game) game->collectTeammates(&members, g_ownHuman);
    for (int32_t i = 0; i < members.count; ++i) {
        // The owner is found by the address of the bag inside each human. If none matches, out
        // stays empty, and showCatchPage puts "-" in its place.
        auto* h = static_cast<human*>(members.itemAt(i));
        if (h && &h->bag == followedBag && out) *out = h->name;
    }
    return true;
}

// Writes one page of the list per call and answers 0 while more follow, 1 after the last and -1
// when there is nothing to show. Nine species take three calls, with 4, 4 and 1 rows and the
// answers 0, 0 and 1.
int GameHud::showCatchPage() {
    pussi* bag = followedBag;
    if (!bag) return -1;
    catchPageCount = page_count(bag, NARROW_PER_PAGE);
    const bool counted = has_counted_fish(bag);
    // An empty bag normally has no page; when teamCaptain is set it gets one, with a single line
    // of text in place of the species.
    if (!counted && !(game && game->teamCaptain)) return -1;
    mainPane->fnt = large();
    mainPane->addText(" ", HUD_RULE_TEAL);
    std::string member;
    const bool other = viewedMemberName(&member);
    if (member.empty()) member = "-";
    char heading[300];
    const char* fish = get_text(1349);
    if (catchPageCount > 1) {
        if (other)
            std::snprintf(heading, sizeof heading, "%s - %s (%d/%d):", fish, member.c_str(),
                          catchPage + 1, catchPageCount);
        else
            std::snprintf(heading, sizeof heading, "%s (%d/%d):", fish, catchPage + 1,
                          catchPageCount);
    } else if (other) {
        std::snprintf(heading, sizeof heading, "%s - %s:", fish, member.c_str());
    } else {
        std::snprintf(heading, sizeof heading, "%s:", fish);
    }
    mainPane->addText(heading, HUD_RULE_TEAL);
    int written = 0;
    if (!counted) {
        mainPane->addText(get_text(1417), HUD_RULE_TEAL);
        written = 1;
    }
    mainPane->fnt = g_mainFont ? g_mainFont : large();
    const std::vector<int32_t> species = caught_species(bag);
    for (size_t k = 0; k < species.size(); ++k) {
        // Entry 5 belongs to page 5 / 4 = 1, the second, as catchPage counts from 0.
        if (static_cast<int32_t>(k) / NARROW_PER_PAGE != catchPage) continue;
        // The name in a field of 13 characters, the count after it.
        std::string line = std::string(species_name(species[k])) + "           ";
        // Cuts a longer name as well as filling up a shorter one, so that the count starts at the
        // same character in each row.
        line.resize(13, ' ');
        line += " " + pieces(bag->counters[species[k]]);
        mainPane->addText(line.c_str(), HUD_RULE_TEAL);
        ++written;
    }
    // The rows are filled up to four, so a shorter last page leaves none of the previous page's
    // rows in their place.
    for (; written < NARROW_PER_PAGE; ++written)
        mainPane->addText(" ", SPACER_GREY);
    mainPane->fnt = large();
    pageWritten = pageIndex;
    // catchPage is moved on here for the next call. Pages in between stay 10 seconds and the last
    // one 20, after which the list starts over.
    if (catchPage + 1 < catchPageCount) {
        ++catchPage;
        periodLength = 10000;
        return 0;
    }
    catchPage = 0;
    periodLength = 20000;
    return 1;
}

int GameHud::showBiggestFishPage() {
    if (pageWritten == pageIndex) return 0;
    pussi* bag = followedBag;
    if (!bag || !has_counted_fish(bag)) return -1;
    addSpacers(1);
    std::string member;
    char line[300];
    if (viewedMemberName(&member))
        std::snprintf(line, sizeof line, "%s - %s", get_text(1351), member.c_str());
    else
        std::snprintf(line, sizeof line, "%s", get_text(1351));
    mainPane->addText(line, HUD_RULE_TEAL);
    int32_t species = 0;
    // Hands back the species of the biggest fish; its weight is then read by that species.
    bag->biggest(&species);
    std::snprintf(line, sizeof line, "%s %d g", species_name(species),
                  bag->species_biggest(species));
    mainPane->addText(line, HUD_RULE_TEAL);
    periodLength = 20000;
    addSpacers(2);
    pageWritten = pageIndex;
    return 1;
}

int GameHud::showAreaPage() {
    if (!game || !game->isAreaGame() || !game->currentArea) return -1;
    // The clock counts down in hundredths of a second, the area's end counts up from the start.
    // With a length of 3600, 2400 s on the clock and an end at 1500, 1200 s have passed and 2400 +
    // 1500 - 3600 = 300 s remain, shown as 5:00.
    const int32_t seconds = game->clock / 100 + game->currentArea->end - game->defaultLength;
    const bool lastArea =
        game->areas.count > 0 && game->areas.itemAt(game->areas.count - 1) == game->currentArea;
    showAreaChangeTime(seconds / 60, seconds % 60, lastArea);
    // The message set the page back to the first of the range; the next
    // turn begins with the second page.
    return 0;
}

// ---- catch lists ----

void GameHud::restartCatchList() {
    // The page number belongs to the list shown so far; kept for a shorter list, it could point
    // past its last page.
    catchPage = 0;
    if (hud_is_wide()) {
        // Zero makes the next refreshWideCatchList call write the list without waiting for the
        // interval.
        catchRefreshTime = 0;
        return;
    }
    showMessages(6000);
    showCatchPage();
}

void GameHud::refreshWideCatchList(int32_t x, int32_t) {
    if (!hud_is_wide()) return;
    const bool rightClick = g_rightButton.clicked && !paneSet->isAnyScrolling() &&
                            g_pointerX > x + 940 && g_pointerX < x + 1240 &&
                            g_pointerY > originY + 25 && g_pointerY < originY + 89;
    // A right click turns the page early; a zero time means that the list is due at once.
    if (!rightClick && catchRefreshTime != 0 &&
        now() - catchRefreshTime <= static_cast<uint32_t>(catchRefreshInterval))
        return;
    writeWideCatchList();
    catchRefreshTime = std::max<uint32_t>(now(), 1);
}

void GameHud::writeWideCatchList() {
    pussi* bag = followedBag;
    if (!bag) return;
    catchPageCount = page_count(bag, WIDE_PER_PAGE);
    for (auto& p : paneSet->panes)
        p->fnt = large();
    const bool own = !viewedMemberName(nullptr);
    // The player's own empty bag leaves the panes untouched, while a teammate's still gets a
    // heading and the text for no catch.
    if (!has_counted_fish(bag) && own) return;
    struct Entry {
        std::string name, count;
    };
    std::vector<Entry> entries;
    const std::vector<int32_t> species = caught_species(bag);
    for (size_t k = 0; k < species.size(); ++k)
        if (static_cast<int32_t>(k) / WIDE_PER_PAGE == catchPage)
            entries.push_back({species_name(species[k]), pieces(bag->counters[species[k]])});
    paneSet->addSpacer();
    std::string heading;
    // For a teammate the name alone is the heading. The page numbers appear just over the player's
    // own list.
    if (!viewedMemberName(&heading)) {
        char h[200];
        if (catchPageCount > 1)
            std::snprintf(h, sizeof h, "%s (%d/%d):", get_text(1349), catchPage + 1,
                          catchPageCount);
        else
            std::snprintf(h, sizeof h, "%s:", get_text(1349));
        heading = h;
    }
    paneSet->panes[0]->addText(heading.c_str(), HUD_RULE_TEAL);
    // All four panes get the same number of rows and the same gap, so that names and counts stay
    // level across them.
    for (size_t i = 1; i < 4; ++i)
        paneSet->panes[i]->addText("", HUD_RULE_TEAL);
    for (auto& p : paneSet->panes)
        p->addGap(4);
    for (size_t r = 0; r < 3; ++r) {
        for (size_t column = 0; column < 2; ++column) {
            // Entries run down the left column first: 0, 1 and 2 on the left, 3, 4 and 5 on the
            // right. Panes 0 and 1 hold the left names and counts, panes 2 and 3 the right ones.
            const size_t k = r + 3 * column;
            const bool there = k < entries.size();
            const char* name = there ? entries[k].name.c_str() : "";
            if (k == 0 && entries.empty()) name = get_text(1417);
            paneSet->panes[2 * column]->addText(name, HUD_RULE_TEAL);
            paneSet->panes[2 * column + 1]->addText(there ? entries[k].count.c_str() : "",
                                                    HUD_RULE_TEAL);
        }
    }
    // The page for the next refresh, back to the first after the last.
    catchPage = catchPage + 1 < catchPageCount ? catchPage + 1 : 0;
    catchRefreshInterval = catchPageCount <= 1 ? NO_TIMED_REFRESH_MS : 20000;
}

// ---- bot chat ----

void GameHud::updateBotChat() {
    if (!g_currentCup || g_currentCup->cupType != CUP_TYPE_PERAJARVI || g_currentCup->isTeamCup())
        return;
    if (!botChatTimer || !g_gameTimer || !g_gameTimer->isFinished(botChatTimer)) return;
    // Stays -1 unless takeLine sets it; a negative delay ends the chat, as no new timer is
    // started.
    int32_t delay = -1;
    const ChatLine* line = botChat.takeLine(&delay);
    // The finished timer is removed and its id cleared before another is added, so that one timer
    // at most runs for the bot chat.
    g_gameTimer->remove(botChatTimer);
    botChatTimer = 0;
    if (line && !line->text.empty() && chatPaneView) {
        addChatLine(line->sender.c_str(), line->text.c_str(), chatColours[0], chatColours[1]);
        showChatPane();
    }
    // Runs whether or not a line was shown, so an empty text does not stop the lines after it. The
    // delay is in seconds and the timer's third value in milliseconds: 5 gives 5000.
    if (delay >= 0)
        botChatTimer = g_gameTimer->add(delay, 0, delay * 1000, &botChatCountdown, TIMER_KEEP);
}

void GameHud::showRecordImprovements(const NetRecordsImprovements* record) {
    // The lake is needed for its name in the text, and without a chat pane there is nowhere to
    // write.
    if (!record || !g_lake || !chatPaneView) return;
    std::vector<std::string> out;
    record->formatPanel(&out, g_lake->stringsFi.name, species_name);
    for (const std::string& line : out)
        chatPaneView->addText(line.c_str(), 0xC06000);
    // The answer comes once, after the game: the pane comes out to show it.
    showChatPane();
}
