// The team-captain game's row of member buttons at the bottom of the screen
// with the command menu for the chosen member beside the HUD bar, and the
// three buttons of a spectating network client.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "icewin/ice_win.h"
#include "lake/lake.h"
#include "people/human.h"
#include "people/network_relay.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "session/game.h"
#include "session/game_hud.h"
#include "session/in_game_camera.h"
#include "session/in_game_view.h"
#include "tackle/tackle_box.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"

namespace {

// The member buttons share this group id, so updateTeamMenus can ask the menu which of them is
// chosen.
constexpr int32_t MEMBER_GROUP = 77;
constexpr int32_t COMMAND_ITEMS = 8;
// The position in this table is the command index: updateCommandMenuStates shows and hides by it
// and the switch in updateTeamMenus acts on it, so all three must change together.
const char* const kCommandPictures[COMMAND_ITEMS] = {
    "team_1", "team_2", "team_3_0", "team_3_1", "team_3_2", "team_4_1", "team_4_2", "team_4_3"};
const char* const kSpectatorPictures[3] = {"spect3", "spect4", "spect5"};

std::string bar24(const std::string& name) {
    return "gfx\\spr/bar24/" + name + ".spr";
}

// Clamps each channel to 0..255 and drops the low bits to pack 5, 6 and 5 bits. Without the clamp
// a value above 255 would spill into the neighbouring field. For example 255, 30, 30 gives 31, 7
// and 3, which pack to 0xF8E3.
uint16_t rgb565(int r, int g, int b) {
    r = std::clamp(r, 0, 255);
    g = std::clamp(g, 0, 255);
    b = std::clamp(b, 0, 255);
    return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// The member's index in the game's join-order list; -1 when absent.
int32_t join_index(Game* game, human* h) {
    if (!game || !h) return -1;
    for (int32_t i = 0; i < game->joinOrder.count; ++i)
        if (static_cast<Player*>(game->joinOrder.itemAt(i))->person == h) return i;
    return -1;
}

// Puts the member's reply in quotes on the speaker line. Nothing is shown without a HUD or when
// the member's announce flag is off.
void answer(human* member, int textId) {
    if (!g_hud || !member || !member->announce) return;
    g_hud->showSpeakerLine(member->name, std::string("\"") + get_text(textId) + "\"");
}

// The pointer state of a menu as menu::press_state, with the kind of a
// release over one of its items.
int press_state_of(menu* m, int* outKind) {
    // The kind is cleared before the null check, so a caller passing a hidden menu as null still
    // gets a defined 0.
    if (outKind) *outKind = 0;
    if (!m) return 0;
    const int state = m->press_state();
    // A release counts only over an item: 1 for the left button, 2 for the right, and the left
    // wins if both are released at once.
    if (outKind && m->item_under_mouse() >= 0)
        *outKind = g_leftButton.released ? 1 : (g_rightButton.released ? 2 : 0);
    return state;
}

// On wide screens a member's box starts 8 px below the button's top, past the
// rows its font leaves free above the glyphs; a font that leaves fewer has
// the box start where its glyphs do, so no letter stands out over the box.
int32_t wide_box_drop(menuitem* item) {
    // An item that is not a fontitem, or has no font, keeps the full drop of 8.
    const auto* label = dynamic_cast<fontitem*>(item);
    if (!label || !label->fnt) return 8;
    const font& f = *label->fnt;
    // The free rows are scaled, rounded to the nearest pixel and held to 0..8: 5 rows at scale 1
    // give 5, 12 rows give 8.
    return std::clamp(static_cast<int32_t>(static_cast<float>(f.topOffset) * f.scale + 0.5f), 0, 8);
}

} // namespace

// A member's button label: the name cut to length, a full stop at the cut
// (and at a blank just before it, where the label then ends).
std::string team_member_label(const char* name, int32_t length) {
    std::string label = name ? name : "";
    if (static_cast<int32_t>(label.size()) <= length) return label;
    // A negative length is treated as 0 and ends in an empty label, which must leave here because
    // back() needs at least one character.
    label.resize(static_cast<size_t>(std::max(length, 0)));
    if (label.empty()) return label;
    label.back() = '.';
    // With length 6, "John Smith" is cut to "John S" and becomes "John ."; the blank before the
    // stop then turns into the stop and the last character goes, leaving "John.".
    if (length != 1 && label.size() >= 2 && label[label.size() - 2] == ' ') {
        label[label.size() - 2] = '.';
        label.pop_back();
    }
    return label;
}

// The label length for the names: from 20 (30 very wide) down while the cut
// names exceed the budget.
int32_t team_label_length(const std::vector<std::string>& names, int32_t budget, bool veryWide) {
    // Starts at the longest label and shortens all names by one step at a time, counting a short
    // name at its real size. Four names of 20 characters with a budget of 50 stop at 12, since 4 *
    // 13 is 52 and 4 * 12 is 48. The loop ends at 2 even if the budget is still exceeded.
    int32_t length = veryWide ? 30 : 20;
    auto total = [&](int32_t l) {
        int32_t sum = 0;
        for (const std::string& n : names)
            sum += std::min(static_cast<int32_t>(n.size()), l);
        return sum;
    };
    while (total(length) > budget && length >= 3)
        --length;
    return length;
}

// The budget is the number of characters all labels may take together. It shrinks for each member
// past the fourth: six members get 44 on a narrow screen, 74 on a wide one and 112 on a very wide
// one.
int32_t team_name_budget(int32_t members, bool wide, bool veryWide) {
    const int32_t extra = std::max(members - 4, 0);
    if (veryWide) return 120 - 4 * extra;
    return wide ? 80 - 3 * extra : 50 - 3 * extra;
}

// Index 0 is the player's own human and index i is teammate i - 1. The list is collected anew on
// each call, and the null past its end is what stops the loop in buildTeamMenus.
human* GameHud::teamMember(int32_t index) {
    if (!game || !g_ownHuman || index < 0) return nullptr;
    if (index == 0) return g_ownHuman;
    List mates;
    game->collectTeammates(&mates, g_ownHuman);
    return index - 1 < mates.count ? static_cast<human*>(mates.itemAt(index - 1)) : nullptr;
}

// Returns the index even when the member can no longer be found; the human handed out is null in
// that case.
int32_t GameHud::selectedTeamMember(human** out) {
    if (out) *out = selectedMember >= 0 ? teamMember(selectedMember) : nullptr;
    return selectedMember;
}

// Old menus are dropped before the checks, so outside a captain game both pointers stay null,
// which the update and draw methods test for.
void GameHud::buildTeamMenus() {
    memberMenu.reset();
    commandMenu.reset();
    selectedMember = -1;
    commandMenuShown = 0;
    if (!game || !game->teamCaptain || !g_ownHuman) return;
    std::vector<std::string> names;
    for (int32_t i = 0; human* h = teamMember(i); ++i)
        names.emplace_back(h->name);
    const bool wide = hud_is_wide(), veryWide = hud_is_very_wide();
    const int32_t spacing = wide ? 50 : 30;
    const int32_t budget = team_name_budget(static_cast<int32_t>(names.size()), wide, veryWide);
    const int32_t length = team_label_length(names, budget, veryWide);
    font* f = wide && g_smallFont ? g_smallFont : hud_large_font();
    memberMenu = std::make_unique<menu>();
    int32_t x = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string label = team_member_label(names[i].c_str(), length);
        auto* item = new fontitem(f, 0xCEE8FF, 0x3232FF, 0x9696FF, MENUITEM_NORMAL, label.c_str());
        item->id = MEMBER_GROUP;
        // The chosen button is not selectable. The row starts with the player's own human chosen,
        // and selectTeamMember moves this mark along.
        item->selectable = i == 0 ? 0 : 1;
        // Half the gap on either side belongs to the button, so with a spacing of 50 each
        // neighbour takes 25 px and the row has no dead strip between names.
        item->leftMargin = spacing / 2;
        item->rightExtent = spacing / 2 + item->width();
        item->topMargin = 10;
        item->bottomExtent = 70;
        memberMenu->add_item_at(x, 0, item);
        x += item->width() + spacing;
    }
    selectedMember = 0;
    commandMenu = std::make_unique<menu>();
    int32_t w = 0, h = 0;
    for (int32_t k = 0; k < COMMAND_ITEMS; ++k) {
        const std::string n = kCommandPictures[k];
        auto* item = new spritem(bar24(n).c_str(), bar24(n + "_a").c_str(), nullptr,
                                 bar24(n + "_d").c_str(), MENUITEM_NORMAL);
        // The first picture sets the cell size for the whole grid, so the others are placed as if
        // they were equally large.
        if (k == 0) {
            w = item->width();
            h = item->height();
        }
        // The eight pictures share four cells: 0 and 1 form the upper row, 2 to 4 lie on top of
        // each other at the lower left, and 5 to 7 at the lower right. Visibility decides which
        // picture of a stack is seen.
        const int32_t ix = k == 1 || k >= 5 ? w : 0;
        const int32_t iy = k >= 2 ? h : 0;
        commandMenu->add_item_at(ix, iy, item);
    }
    for (int k : {2, 3, 4, 6, 7})
        commandMenu->hide_item(k);
    commandMenu->show_item(5);
    commandMenu->hovered = -1;
}

// Chooses the picture for each stacked cell from the member's present state. It runs before the
// menu's own update, so a click is tested against the items that fit that state.
void GameHud::updateCommandMenuStates(human* member) {
    if (!commandMenu || !member) return;
    // Orders 1 and 2 show item 3, order 3 shows item 4, and any other order leaves the lower left
    // cell empty.
    const int32_t order = member->placeOrder;
    // The drill choice needs the member inside the start area and a clock of at least 6100,
    // because the integer division must exceed 60. Otherwise item 5 takes the cell.
    const bool drill = game && g_lake &&
                       g_lake->in_start_area(game->startAreaIndex, member->x, member->y) &&
                       game->clock / 100 > 60;
    const bool big = member->drill_kind() == 1;
    auto show = [this](int k, bool on) {
        if (on)
            commandMenu->show_item(k);
        else
            commandMenu->hide_item(k);
    };
    show(2, false);
    show(3, order == 1 || order == 2);
    show(4, order == 3);
    show(5, !drill);
    show(6, drill && !big);
    show(7, drill && big);
}

// Moves the choice to another member and brings the command menu, catch list and followed view
// along. The index counts as in teamMember, so 0 means the player's own human, for whom the
// command menu is hidden.
void GameHud::selectTeamMember(int32_t index) {
    if (memberMenu) {
        // The previous button must become selectable again, or it could not be chosen a second
        // time.
        if (selectedMember >= 0)
            if (menuitem* old = memberMenu->get_item(selectedMember)) old->selectable = 1;
        if (menuitem* chosen = memberMenu->get_item(index)) chosen->selectable = 0;
    }
    selectedMember = index;
    human* m = teamMember(index);
    commandMenuShown = index > 0 ? 1 : 0;
    if (!m) return;
    updateCommandMenuStates(m);
    showCatchList(&m->bag);
    follow_participant(m == g_ownHuman ? -1 : join_index(game, m));
    if (m != g_ownHuman) {
        retarget_view_smoothly();
        human_say(m, 0, -1, -1);
    }
}

// Runs the command menu for the member chosen at the start of the call, then the row of names,
// which may change the choice. The result is 0 for nothing, 4 for the pointer over an item and 3
// for an action; it is also kept in teamMenuResult.
int GameHud::updateTeamMenus() {
    int result = 0;
    human* member = teamMember(selectedMember);
    if (commandMenu && commandMenuShown && member) {
        updateCommandMenuStates(member);
        commandMenu->update();
        if (commandMenu->item_under_mouse() >= 0) result = 4;
        const int k = g_leftButton.released ? commandMenu->item_under_mouse() : -1;
        const bool other = member != g_ownHuman;
        if (k >= 0) {
            result = 3;
            switch (k) {
            case 0:
                if (game) {
                    // The two map switches exclude each other: turning one on clears the other,
                    // and a second click turns it off.
                    game->mapSwitch[0] = game->mapSwitch[0] ? 0 : 1;
                    game->mapSwitch[1] = 0;
                }
                break;
            case 1:
                if (game) {
                    game->mapSwitch[1] = game->mapSwitch[1] ? 0 : 1;
                    game->mapSwitch[0] = 0;
                }
                restartCatchList();
                break;
            case 2:
            case 3:
                if (other) {
                    // The order set here makes updateCommandMenuStates show item 4 next, whose
                    // click sets order 2 and brings item 3 back, so the two work as a toggle.
                    member->placeOrder = 3;
                    answer(member, 121);
                }
                break;
            case 4:
                if (other) {
                    member->placeOrder = 2;
                    answer(member, 122);
                }
                break;
            case 5:
                restartCatchList();
                break;
            case 6:
            case 7:
                if (member->tackle) {
                    // Item 6 is shown while the drill kind is not 1 and selects 1; item 7 selects
                    // 0. The gear models are rebuilt after the change, and the menu is refreshed
                    // so the other picture appears at once.
                    member->tackle->selectDrill(k == 6 ? 1 : 0);
                    member->rebuild_gear_models();
                    answer(member, k == 6 ? 1381 : 1380);
                    updateCommandMenuStates(member);
                }
                break;
            default:
                break;
            }
        }
    }
    if (memberMenu) {
        memberMenu->update();
        if (memberMenu->item_under_mouse() >= 0) result = std::max(result, 4);
        const int chosen = memberMenu->chosen_index_in_group(MEMBER_GROUP);
        if (chosen >= 0 && chosen != selectedMember) {
            selectTeamMember(chosen);
            result = 3;
        }
    }
    teamMenuResult = result;
    return result;
}

void GameHud::buildSpectatorMenu() {
    spectatorMenu.reset();
    const ClientRelay* client = relay_client();
    if (!client || client->clientMode != 1) return;
    // The menu is built hidden; update and draw skip it until this flag is set elsewhere.
    spectatorMenuShown = 0;
    spectatorMenu = std::make_unique<menu>();
    int32_t x = 0;
    for (const char* name : kSpectatorPictures) {
        const std::string n = name;
        auto* item = new spritem(bar24(n).c_str(), bar24(n + "a").c_str(), nullptr,
                                 bar24(n + "d").c_str(), MENUITEM_NORMAL);
        spectatorMenu->add_item_at(x, 0, item);
        x += item->width();
    }
}

// Uses 6 for hovering and 5 for a click, so its codes differ from those of updateTeamMenus.
int GameHud::updateSpectatorMenu() {
    if (!spectatorMenu || !spectatorMenuShown) return spectatorMenuResult = 0;
    spectatorMenu->update();
    const int k = spectatorMenu->item_under_mouse();
    int result = k >= 0 ? 6 : 0;
    if (k >= 0 && g_leftButton.released) {
        result = 5;
        // Automatic switching ends only when the step to another participant succeeded; a failed
        // step leaves it as it was.
        if (k == 0 && follow_next_participant(false)) g_view.autoSwitch = 0;
        if (k == 1) start_auto_spectator(-1);
        if (k == 2 && follow_next_participant(true)) g_view.autoSwitch = 0;
    }
    spectatorMenuResult = result;
    return result;
}

void GameHud::drawTeamMenus() {
    const int32_t sw = settings_screen_width() ? settings_screen_width() : 640;
    const int32_t sh = settings_screen_height() ? settings_screen_height() : 480;
    const bool wide = hud_is_wide();
    if (memberMenu && memberMenu->item_count() > 0) {
        // Items are laid out from left to right, so the last one's right edge is the width of the
        // row.
        menuitem* lastItem = memberMenu->items.back();
        const int32_t width = lastItem->x + lastItem->width();
        const int32_t height = lastItem->height();
        int32_t left, top;
        if (!wide) {
            // On a narrow screen the row is centred in the left three quarters: at 640 px a row of
            // 300 px starts at (480 - 300) / 2 = 90.
            left = (static_cast<int32_t>(sw * 0.75) - width) / 2;
            top = sh - 2 * height;
        } else {
            left = (sw - width) / 2;
            top = hud_is_very_wide() ? sh - 2 * height : sh - static_cast<int32_t>(height * 1.5);
        }
        // While a teammate is chosen, the player's own box turns red with the bite pull: 0.5 gives
        // 177, 65, 65. With one's own human chosen the pull stays 0 and the normal colours apply.
        const float pull = selectedMember > 0 ? ice_win_bite_pull() : 0.0f;
        for (int i = 0; i < memberMenu->item_count(); ++i) {
            menuitem* item = memberMenu->items[static_cast<size_t>(i)];
            const int32_t x0 = left + item->x - (wide ? 6 : 3),
                          x1 = left + item->x + item->width() + 2;
            const int32_t y0 = top + item->y + (wide ? wide_box_drop(item) : -2);
            const int32_t y1 = top + item->y + item->height() + 2;
            // The dark box, shifted by 2 px, must be drawn before the coloured one to appear as
            // its shadow.
            draw_scan_box(x0 + 2, y0 + 2, x1 + 2, y1 + 2, 0x10A2);
            uint16_t colour = i == selectedMember      ? 0xDEFB
                              : item->is_highlighted() ? 0x7BCF
                                                       : 0x632C;
            if (i == 0 && pull > 0)
                colour =
                    rgb565(static_cast<int>(100 + 155 * pull), static_cast<int>(100 - 70 * pull),
                           static_cast<int>(100 - 70 * pull));
            draw_scan_box(x0, y0, x1, y1, colour);
        }
        memberMenu->draw(left, top);
        if (commandMenu && commandMenuShown && teamMember(selectedMember))
            commandMenu->draw(teamMenuPos[0], teamMenuPos[1]);
    }
    if (spectatorMenu && spectatorMenuShown)
        spectatorMenu->draw(spectatorMenuPos[0], spectatorMenuPos[1]);
}

// A hidden menu is passed on as null, so it reports state 0 and kind 0.
int hud_command_menu_press_state(int* outKind) {
    GameHud* hud = g_hud;
    return press_state_of(hud && hud->commandMenuShown ? hud->commandMenu.get() : nullptr, outKind);
}

int hud_spectator_menu_press_state(int* outKind) {
    GameHud* hud = g_hud;
    return press_state_of(hud && hud->spectatorMenuShown ? hud->spectatorMenu.get() : nullptr,
                          outKind);
}
