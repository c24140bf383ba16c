// A fish landed by a joining player against a real host: the host is a
// program of its own (a forked copy of the test with a fresh data folder)
// in which a guest creates the network game from the menus and sets the
// lake, the season and the time of day on its lake screen. The joining
// player, after 20 seconds on his name screen, walks out to open water,
// drills, sits down at his hole, lets his lure down, jigs, strikes when the
// rod tip tells of a bite and plays the fish until a fish that counts in
// the competition is in his bag; then he walks back to the start area. The
// host stops the game; its copy of the player holds the same catch, and
// both results screens show the same standings and, on the player screen,
// the same catch rows, read where the screens draw them.

#include <poll.h>
#include <strings.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "career/cups/cup.h"
#include "core/text_table.h"
#include "icewin/fishing_states.h"
#include "icewin/ice_win.h"
#include "icewin/jig_mechanics.h"
#include "icewin/rod_model.h"
#include "lake/bite_curve.h"
#include "lake/fish_population.h"
#include "lake/fish_species.h"
#include "lake/lake.h"
#include "lake/lake_file.h"
#include "menu_host_road.h"
#include "menus/frontend/lake_list_menu.h"
#include "menus/frontend/main_menus.h"
#include "menus/hosting/host_lobby.h"
#include "menus/lobby/lobby_tables.h"
#include "menus/lobby/network_entry.h"
#include "menus/results/results_player.h"
#include "menus/results/results_screens.h"
#include "net/lan_server.h"
#include "netplay/game_client.h"
#include "netplay/game_server.h"
#include "network_road.h"
#include "people/human.h"
#include "people/human_list.h"
#include "people/pussi.h"
#include "session/game.h"
#include "session/hud_bar.h"
#include "session/player.h"
#include "text_rows.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"
#include "ui/widgets/table_view.h"

namespace {

// The host lobby's items, and the lake screen's: the seasons from 0, the
// day times from 3, the lengths from 7, Back.
constexpr int HOST_CONTINUE_ITEM = 9, HOST_CHAT_ITEM = 10;
constexpr int LAKE_SEASON_ITEM = 0, LAKE_TIME_ITEM = 3, LAKE_BACK_ITEM = 13;
// A small lake whose schools stand close together, in autumn (15 November)
// at midday (the day-time choice after the morning: 12:06), when its perch
// and roach take best (the lake model's activity tables).
const char* const CATCH_LAKE = "Harjukankaan";
constexpr int CATCH_SEASON = 0, CATCH_TIME_CHOICE = 1;

class CatchRoad : public MenuHostRoad {
protected:

    // The item's text stands on the screen where the item was drawn: rows
    // of its colour in its box.
    static void expect_drawn(const std::vector<uint16_t>& pixels, int32_t width,
                             fontitem* item) {
        const uint32_t colour = item->highlighted ? item->highlightColour : item->normalColour;
        const std::vector<int32_t> rows =
            text_rows::rows_with_colour(pixels, width, item->absX, item->absY,
                                        item->absX + item->width(), item->absY + item->height(),
                                        colour);
        EXPECT_GE(text_rows::bands(rows), 1) << "\"" << item->text << "\" drawn";
    }
    // The standings of the results screen as it shows them: place, name
    // and score of each row, each drawn where its item stands.
    std::string standings_shown() {
        std::string out;
        scroll_menu* places = results_table_column(0);
        scroll_menu* names = results_table_column(1);
        scroll_menu* scores = results_table_column(2);
        if (!places || !names || !scores) return out;
        int32_t width = 0;
        const std::vector<uint16_t> pixels = back_buffer_pixels(&width);
        for (int i = 0; i < names->item_count(); ++i) {
            const auto text = [&](scroll_menu* m) {
                auto* item =
                    i < m->item_count() ? dynamic_cast<fontitem*>(m->get_item(i)) : nullptr;
                if (!item) return std::string();
                expect_drawn(pixels, width, item);
                return std::string(item->text);
            };
            out += text(places) + " " + text(names) + " " + text(scores) + "\n";
        }
        return out;
    }
    // The score the standings show for the name, -1 when the name has no
    // row ("1. Lahna 812 g" gives 812).
    static int32_t score_of(const std::string& standings, const std::string& name) {
        std::istringstream rows(standings);
        std::string row;
        while (std::getline(rows, row)) {
            const size_t at = row.find(" " + name + " ");
            if (at != std::string::npos) return std::atoi(row.c_str() + at + name.size() + 2);
        }
        return -1;
    }
    // The named player's catch as the results show it: his row of the
    // table clicked, the player screen's rows (species, count, total,
    // biggest), each drawn where the screen placed it; back to the table.
    std::string catch_rows_of(const std::string& name, const std::string& pictureName) {
        std::string out;
        scroll_menu* names = results_table_column(1);
        if (!names) {
            ADD_FAILURE() << "no standings table";
            return out;
        }
        int row = -1;
        for (int i = 0; i < names->item_count() && row < 0; ++i)
            if (auto* item = dynamic_cast<fontitem*>(names->get_item(i)); item && item->text == name)
                row = i;
        if (row < 0) {
            ADD_FAILURE() << name << " has no row";
            return out;
        }
        click_item(names, row);
        run_until(MENU_RESULTS_PLAYER, 200);
        if (HasFatalFailure()) return out;
        frames(5);
        picture(pictureName);
        int32_t width = 0;
        const std::vector<uint16_t> pixels = back_buffer_pixels(&width);
        scroll_menu* first = results_player_column(0);
        for (int i = 0; first && i < first->item_count(); ++i) {
            for (int c = 0; c < 4; ++c) {
                scroll_menu* column = results_player_column(c);
                auto* item = column && i < column->item_count()
                                 ? dynamic_cast<fontitem*>(column->get_item(i))
                                 : nullptr;
                if (!item) continue;
                out += std::string(c ? " " : "") + item->text;
                expect_drawn(pixels, width, item);
            }
            out += "\n";
        }
        key(27);
        run_until(MENU_RESULTS_TOTAL, 200);
        return out;
    }
    // The first number of a text ("1 kpl" gives 1), -1 without one.
    static int32_t number_in(const std::string& text, size_t from = 0) {
        const size_t at = text.find_first_of("0123456789", from);
        return at == std::string::npos ? -1 : std::atoi(text.c_str() + at);
    }
    // What the own bag scores in the game: the weight of the species its
    // type counts (a Normal competition leaves the ruffe out).
    static int32_t scored_grams() {
        pussi& bag = g_ownHuman->bag;
        int32_t grams = 0;
        for (int32_t s = 1; s < PUSSI_SPECIES_COUNT && g_game; ++s)
            if (g_game->scoring.scores(s)) grams += bag.species_weight(s);
        return grams;
    }
    // The player screen's rows the own bag gives: species, count, total
    // weight and biggest, one row per species.
    static std::string expected_catch_rows() {
        std::string out;
        pussi& bag = g_ownHuman->bag;
        for (int32_t s = 1; s < PUSSI_SPECIES_COUNT; ++s)
            if (bag.counters[s] > 0)
                out += std::string(get_text(g_fishSpecies[s].textId)) + " " + std::to_string(bag.counters[s]) +
                       " " + get_text(1295) + " " + std::to_string(bag.species_weight(s)) +
                       " g " + std::to_string(bag.species_biggest(s)) + " g\n";
        return out;
    }
    static human* human_named(const char* name) {
        for (int32_t i = 0; g_humanList && i < g_humanList->count(); ++i)
            if (human* h = g_humanList->get(i); h && std::strcmp(h->name, name) == 0) return h;
        return nullptr;
    }


    // The lake screen of the host: the catch lake from its list, the season
    // and the time of day; back to the lobby with the set-up kept.
    void set_up_the_lake() {
        click_item(g_currentMenu, HOST_CONTINUE_ITEM);
        run_until(MENU_SELECT_LAKE);
        frames(3);
        ASSERT_NE(g_lakeListMenu, nullptr);
        int row = -1;
        for (int i = 0; i < g_lakeListMenu->item_count() && row < 0; ++i) {
            const auto* entry =
                static_cast<const LakeListEntry*>(g_lakeListMenu->get_item(i)->userData);
            if (entry && strncasecmp(entry->fileName, CATCH_LAKE, std::strlen(CATCH_LAKE)) == 0)
                row = i;
        }
        ASSERT_GE(row, 0) << "the host offers the lake";
        click_item(g_lakeListMenu, row);
        click_item(g_currentMenu, LAKE_SEASON_ITEM + CATCH_SEASON);
        click_item(g_currentMenu, LAKE_TIME_ITEM + CATCH_TIME_CHOICE);
        frames(2);
        picture("catch_road_host_lake.png");
        click_item(g_currentMenu, LAKE_BACK_ITEM);
        run_until(MENU_LAN_SERVER_SELECT_PLAYERS);
        const CupRace* race = g_gameServer->raceRecord();
        ASSERT_NE(race, nullptr);
        EXPECT_EQ(strncasecmp(race->lakeFileName + (race->lakeFileName[0] == '/' ? 1 : 0),
                              CATCH_LAKE, std::strlen(CATCH_LAKE)),
                  0)
            << race->lakeFileName;
    }

    // The hosting player's part, in the forked process: a guest in a fresh
    // data folder creates the network game from the menus, waits for
    // Lahna, sets up the lake, selects both and starts; on the joining
    // player's word it tells where its lake's fish stand, stops the game
    // and writes its standings.
    void host_from_menus(int32_t port, int out, int in, const std::string& shared) override {
        open_host_from_menus(port, out, "/tmp/pv2_catchhost_XXXXXX");
        if (HasFatalFailure()) return;
        ASSERT_TRUE(frames_until_byte(in, 'S', 120));
        select_on_the_host("Isanta");
        select_on_the_host("Lahna");
        EXPECT_EQ(host_rows(g_hostSelectedTable), (std::vector<std::string>{"Isanta", "Lahna"}));
        set_up_the_lake();
        if (HasFatalFailure()) return;
        click_item(g_currentMenu, HOST_CHAT_ITEM);
        run_until(MENU_LAN_SERVER_CHAT);
        say("/start");
        frames(5);
        key(27);
        ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 120))
            << "at " << current();
        // Where the schools of the host's lake stand: the joining player
        // fishes where a fisherman who knows the lake would.
        ASSERT_TRUE(frames_until_byte(in, 'W', 120));
        std::string schools;
        for (const auto& p : g_lake->fish.populations)
            schools += std::to_string(p->x) + " " + std::to_string(p->y) + " " +
                       std::to_string(p->count()) + " " + std::to_string(p->species) + "\n";
        write_file_bytes(shared + "/schools", schools);
        send_byte(out, 'w');
        // The host stops the game once the player is back; its results,
        // then its lobby.
        if (!frames_until_byte(in, 'T', 240)) {
            // The player gave up: how the host sees him.
            const human* h = human_named("Lahna");
            FAIL() << "the host's Lahna: "
                   << (h ? "move " + std::to_string(h->current_move()) + ", drilling stage " +
                               std::to_string(h->drillStage) + ", posture " +
                               std::to_string(h->posture) + ", hole " + std::to_string(h->hole) +
                               " at " + std::to_string(h->x) + "," + std::to_string(h->y)
                         : std::string("none"));
        }
        // The hosting player sees Lahna back on the start area, and what
        // his bag holds on this side.
        const auto lahna_at_start = [] {
            human* h = human_named("Lahna");
            return h && g_lake->in_start_area(g_game->startAreaIndex, h->x, h->y);
        };
        ASSERT_TRUE(frames_until(lahna_at_start, 30)) << "Lahna back on the start area";
        human* lahna = human_named("Lahna");
        write_file_bytes(shared + "/host_bag",
                         std::to_string(lahna->bag.counters[PUSSI_COUNTER_FISH]) + " " +
                             std::to_string(lahna->bag.counters[PUSSI_COUNTER_WEIGHT]));
        say("/stop");
        bool written = false;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!running(MENU_LAN_SERVER_SELECT_PLAYERS) &&
               std::chrono::steady_clock::now() < end && !HasFatalFailure()) {
            if (running(MENU_RESULTS_TOTAL) && !written) {
                frames(20);
                write_file_bytes(shared + "/host_standings", standings_shown());
                write_file_bytes(shared + "/host_catch", catch_rows_of("Lahna", "catch_road_host_catch.png"));
                frames(5);
                picture("catch_road_host_results.png");
                send_byte(out, 'r');
                written = true;
                ASSERT_TRUE(frames_until_byte(in, 'C', 120));
            }
            results_step();
        }
        ASSERT_TRUE(written) << "the host's results are shown";
        ASSERT_TRUE(frames_until_byte(in, 'E', 120));
    }

    // ---- the joining player at his hole ----

    // Out to open water where the schools that count stand thickest, within reach of
    // the start, not too deep (a fish from deep water fights long), deep
    // enough for the auger and away from the others.
    void walk_to_the_fish(const std::string& schools) {
        human* own = g_ownHuman;
        ASSERT_NE(own, nullptr);
        // The species the game counts draw him, the others (the ruffe of a
        // Normal competition) keep him away.
        std::vector<std::array<int32_t, 3>> fish;
        std::istringstream in(schools);
        int32_t x, y, count, species;
        while (in >> x >> y >> count >> species)
            fish.push_back({x, y, g_game->scoring.scores(species) ? count : -count});
        const auto fish_near = [&](int32_t px, int32_t py) {
            double sum = 0.0;
            for (const auto& f : fish)
                sum += f[2] * std::exp(-std::hypot(static_cast<double>(f[0]) - px,
                                                   static_cast<double>(f[1]) - py) /
                                       2500.0);
            return sum;
        };
        for (int attempt = 0; attempt < 4; ++attempt) {
            FishPoint spot, best;
            double bestValue = -1.0;
            for (int i = 0; i < 3000; ++i) {
                if (g_lake->random_water_point_near(&spot, own->x, own->y, 300,
                                                    1500 * (1 + i / 300)) < 0)
                    continue;
                const int32_t depth = g_lake->depth_at(spot.x, spot.y, true);
                if (g_lake->in_start_area(g_game->startAreaIndex, spot.x, spot.y) ||
                    depth < 150 || depth > 300 || !nobody_near(spot.x, spot.y, 2500))
                    continue;
                // Fish near, and the walk not too long.
                const double value = fish_near(spot.x, spot.y) /
                                     (1.0 + std::hypot(static_cast<double>(spot.x) - own->x,
                                                       static_cast<double>(spot.y) - own->y) /
                                                10000.0);
                if (value > bestValue) {
                    bestValue = value;
                    best = spot;
                }
            }
            ASSERT_GE(bestValue, 0.0) << "open water near";
            ASSERT_TRUE(walk_to(best.x, best.y, 90)) << "the own human walks there";
            if (g_lake->is_water(own->x, own->y) && own->check_spot_here() == 1) return;
        }
        FAIL() << "no spot to drill at; the last said " << own->check_spot_here();
    }

    // A drag of the rod with the left button, down and up again: the lure
    // jigs.
    void jig_the_rod() {
        IceWin* w = g_iceWin;
        if (!w || !w->rod) return;
        RodPoint tip, guide, base;
        w->rod->screenPoints(&tip, &guide, &base);
        const int32_t x = (guide.x + base.x) / 2, y = (guide.y + base.y) / 2;
        point_at(x, y);
        frame();
        g_leftHeld = 1;
        for (int i = 1; i <= 6; ++i) {
            point_at(x, y + 6 * i);
            frame();
        }
        for (int i = 5; i >= 0; --i) {
            point_at(x, y + 6 * i);
            frame();
        }
        g_leftHeld = 0;
        frame();
    }

    // The curve of a running bite pulls above the host's hook threshold
    // for the next few samples: the moment the tip bends down, to strike.
    static bool tip_bends() {
        IceWin* w = g_iceWin;
        if (!w) return false;
        BiteCycle& b = w->bites;
        if (!b.curve || !b.curveRunning()) return false;
        for (int32_t i = b.sampleIndex; i < b.sampleIndex + 6; ++i)
            if (hook_chance(*b.curve, i) < b.hostThreshold + 10) return false;
        return true;
    }

    // The lure down with Space, jigged now and then; a strike with Space at
    // a bite, the fight played until the fish is in the bag; again until a
    // fish that counts in the game is landed. False when none is in the
    // time.
    bool fish_until_landed(int seconds) {
        IceWin* w = g_iceWin;
        if (!w) return false;
        key(' ');
        // A fish on the line is played to its end, within a minute more.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        const auto fightEnd = end + std::chrono::seconds(60);
        auto lastJig = std::chrono::steady_clock::now();
        const auto time_left = [&] {
            const auto now = std::chrono::steady_clock::now();
            return now < end || (w->machine->fishOn() && now < fightEnd);
        };
        while (time_left() && !HasFatalFailure()) {
            if (scored_grams() > 0) return true;
            const int32_t state = w->state;
            if (state == FISHING_READY || state == FISHING_READY_BAIT) {
                // After a fish got away or the lure came up: down again.
                frames(30);
                key(' ');
                continue;
            }
            if (state == FISHING_JIGGING || state == FISHING_ROD_RETURNING) {
                if (tip_bends()) {
                    ++strikes_;
                    key(' ');
                    continue;
                }
                if (!w->bites.curveRunning() &&
                    std::chrono::steady_clock::now() - lastJig > std::chrono::seconds(2)) {
                    jig_the_rod();
                    lastJig = std::chrono::steady_clock::now();
                    continue;
                }
            }
            if (state == FISHING_FIGHT) fought_ = true;
            frame();
        }
        return scored_grams() > 0;
    }

    int strikes_ = 0;
    bool fought_ = false;
};

TEST_F(CatchRoad, AJoiningPlayerLandsAFishAndBothResultsShowIt) {
    const int32_t port = free_loopback_port();
    ASSERT_GT(port, 0);
    const std::string shared = home.path + "/shared";
    std::filesystem::create_directories(shared);
    HostProgram host;
    host.tellOnFailure = true;
    fork_host_program(port, shared, &host);
    if (HasFatalFailure()) return;
    const int in = host.in, out = host.out;

    to_host_selection();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frames_until_byte(in, 'R', 120)) << "the host listens";
    join(port, "Lahna", 20);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frames_until_byte(in, 'J', 60));
    send_byte(out, 'S');
    ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 180))
        << "at " << current();
    ASSERT_NE(g_game, nullptr);
    ASSERT_NE(g_ownHuman, nullptr);
    const auto started = [] {
        return g_game &&
               (g_game->countdown == COUNTDOWN_STARTED || g_game->countdown == COUNTDOWN_NONE);
    };
    ASSERT_TRUE(frames_until(started, 60));
    int32_t startX = 0, startY = 0;
    ASSERT_TRUE(lake_start_area_centre(g_game->startAreaIndex, &startX, &startY));
    send_byte(out, 'W');
    ASSERT_TRUE(frames_until_byte(in, 'w', 60));
    walk_to_the_fish(read_file_bytes(shared + "/schools"));
    if (HasFatalFailure()) return;
    drill_here();
    if (HasFatalFailure()) return;
    sit_at_the_hole();
    if (HasFatalFailure()) return;
    frames(20);
    const bool landed = fish_until_landed(120);
    picture("catch_road_landed.png");
    ASSERT_TRUE(landed) << "strikes " << strikes_ << ", fought " << fought_ << ", state "
                        << (g_iceWin ? g_iceWin->state : -1) << ", ticks to go "
                        << (g_iceWin ? g_iceWin->machine->fight.ticksToGo : -1) << ", lure depth "
                        << (g_iceWin ? g_iceWin->depths.lureDepth : -1) << ", hole depth "
                        << (g_iceWin ? g_iceWin->depths.holeDepth : -1) << ", species "
                        << (g_iceWin ? g_iceWin->bites.record.species : -1) << ", pull "
                        << (g_iceWin ? g_iceWin->bites.record.pull : -1) << "\n"
                        << host_log();
    const int32_t fish = g_ownHuman->bag.counters[PUSSI_COUNTER_FISH];
    const int32_t weight = g_ownHuman->bag.counters[PUSSI_COUNTER_WEIGHT];
    const int32_t grams = scored_grams();
    const std::string bagRows = expected_catch_rows();
    // Up from the hole once the fish is off the hook, and back to the start
    // area, where the catch counts at the end.
    ASSERT_TRUE(frames_until(
        [] {
            return g_iceWin && (g_iceWin->state == FISHING_READY ||
                                g_iceWin->state == FISHING_READY_BAIT);
        },
        20));
    click_bar(HUD_BAR_HOLE);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(frames_until([] { return g_appMode == APP_MODE_ICE; }, 20));
    ASSERT_TRUE(walk_to(startX, startY, 90)) << "back to the start area";
    frames(30);
    send_byte(out, 'T');
    // The results: the same standings as the host's screen, the player's
    // row with his fish.
    bool compared = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!running(MENU_LAN_CLIENT_WAITING_GAME) && std::chrono::steady_clock::now() < end &&
           !HasFatalFailure()) {
        if (running(MENU_RESULTS_TOTAL) && !compared) {
            frames(20);
            ASSERT_TRUE(frames_until_byte(in, 'r', 60));
            const std::string mine = standings_shown();
            const std::string hosts = read_file_bytes(shared + "/host_standings");
            // The host counted the catch as the player's bag holds it.
            EXPECT_EQ(read_file_bytes(shared + "/host_bag"),
                      std::to_string(fish) + " " + std::to_string(weight));
            EXPECT_EQ(mine, hosts);
            EXPECT_GT(score_of(mine, "Lahna"), 0) << mine;
            EXPECT_GT(score_of(hosts, "Lahna"), 0) << hosts;
            EXPECT_EQ(score_of(mine, "Isanta"), 0) << mine;
            EXPECT_EQ(score_of(mine, "Lahna"), grams) << mine;
            picture("catch_road_results.png");
            // His catch on the player screens of both: the fish he landed,
            // counted and weighed.
            const std::string catchRows = catch_rows_of("Lahna", "catch_road_catch.png");
            EXPECT_EQ(catchRows, read_file_bytes(shared + "/host_catch"));
            EXPECT_EQ(catchRows, bagRows) << catchRows;
            compared = true;
            send_byte(out, 'C');
        }
        results_step();
    }
    EXPECT_TRUE(compared) << "the results are shown";
    ASSERT_TRUE(running(MENU_LAN_CLIENT_WAITING_GAME)) << "at " << current();
    host_ends_its_part(&host);
}

} // namespace
