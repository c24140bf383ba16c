#include "menus/frontend/lake_list_menu.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/charset.h"
#include "core/folders.h"
#include "core/list.h"
#include "core/settings.h"
#include "lake/lake_file.h"
#include "render/font.h"
#include "ui/states/menu_services.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

scroll_menu* g_lakeListMenu = nullptr;
List* g_lakeListNames = nullptr;

void menu_scroll_list_free() {
    delete g_lakeListMenu;
    g_lakeListMenu = nullptr;
    if (g_lakeListNames) {
        g_lakeListNames->freeItemsAndClear();
        delete g_lakeListNames;
        g_lakeListNames = nullptr;
    }
}

int32_t lake_list_row_width() {
    return settings_screen_width() >= 1280 ? 324 : 218;
}

std::string lake_list_fit_name(font* f, const std::string& name, int32_t width) {
    if (!f || f->text_width(name.c_str()) <= width) return name;
    const auto fits = [&](const std::string& text) {
        return f->text_width((text + "...").c_str()) <= width;
    };
    // After the last whole word that fits with the dots behind it.
    for (size_t end = name.rfind(' '); end != std::string::npos && end > 0;
         end = name.rfind(' ', end - 1)) {
        const size_t word = name.find_last_not_of(' ', end);
        if (word != std::string::npos && fits(name.substr(0, word + 1)))
            return name.substr(0, word + 1) + "...";
    }
    // One word too long for the row keeps the letters that fit.
    std::string cut = name;
    while (!cut.empty() && !fits(cut))
        cut.pop_back();
    return cut + "...";
}

namespace {

// The Cyrillic capitals of the game's set in the order of the Russian and
// Ukrainian alphabets merged (each keeps its own order: Ё after Е, Є after
// Ё; І and Ї after И; Ґ after Г).
constexpr char16_t CYRILLIC_ORDER[] = u"АБВГҐДЕЁЄЖЗИІЇЙКЛМНОПРСТУЎФХЦЧШЩЪЫЬЭЮЯ";

// A byte's place in the shown names' order: ASCII without regard to case
// and the Finnish letters by their bytes, as the lake list is sorted by its
// Finnish names, and the Cyrillic letters after them in their alphabet's
// order, capital and small alike.
int32_t shown_name_weight(uint8_t byte) {
    if (byte >= 'A' && byte <= 'Z') return byte + 32;
    const uint32_t code = charset_game_char_to_unicode(byte);
    if (code < 0x400 || code > 0x4FF) return byte;
    uint32_t capital = code;
    if (code >= 0x430 && code <= 0x44F)
        capital = code - 0x20;
    else if (code >= 0x450 && code <= 0x45F)
        capital = code - 0x50;
    else if (code == 0x491)
        capital = 0x490;
    for (int32_t i = 0; CYRILLIC_ORDER[i]; ++i)
        if (CYRILLIC_ORDER[i] == capital) return 1000 + i;
    return 1000 + static_cast<int32_t>(code);
}

bool shown_name_before(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int32_t wa = shown_name_weight(static_cast<uint8_t>(a[i])),
                      wb = shown_name_weight(static_cast<uint8_t>(b[i]));
        if (wa != wb) return wa < wb;
    }
    return a.size() < b.size();
}

} // namespace

int lake_list_menu_build(List* lakeList, const LakeListEntry* lastChosen, bool nightOnly) {
    const int32_t listHeight = settings_screen_width() >= 1280
                                   ? static_cast<int32_t>(settings_screen_height() * 0.83)
                                   : 396;
    // The scroll bar at the panel's right edge; a 640 screen cuts the
    // panel, so there it stands further in.
    const int32_t listX = lake_list_row_width() - 24;
    auto* arrows = new menu();
    arrows->advanceByHeight = false;
    arrows->hoverMode = MENU_HOVER_LATCHED_ONLY;
    arrows->add_item_at(listX + 30, -15,
                        new spritem("gfx\\spr/scroll/g_up_a.spr", "gfx\\spr/scroll/g_up_a.spr",
                                    "gfx\\spr/scroll/g_up_d.spr", nullptr, MENUITEM_NORMAL));
    arrows->add_item_at(listX + 30, -15 + listHeight - 31,
                        new spritem("gfx\\spr/scroll/g_down_a.spr", "gfx\\spr/scroll/g_down_a.spr",
                                    "gfx\\spr/scroll/g_down_d.spr", nullptr, MENUITEM_NORMAL));
    menu_scroll_list_free();
    g_lakeListNames = new List();
    g_lakeListMenu = new scroll_menu();
    g_lakeListMenu->centre = false;
    g_lakeListMenu->stepY = 3;
    int found = -1;
    // The rows in the order of the names they show: the list stands in the
    // order of the Finnish names, so a game that shows other names (the
    // Russian and Ukrainian the Cyrillic ones) sorts them anew; lakes of the
    // same shown name keep the list's order.
    struct Row {
        LakeListEntry* entry;
        std::string shown;
    };
    std::vector<Row> rows;
    bool renamed = false;
    const int32_t count = lakeList ? lakeList->count : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* entry = static_cast<LakeListEntry*>(lakeList->itemAt(i));
        if (!entry) continue;
        if (nightOnly && !entry->allowsNight()) continue;
        rows.push_back({entry, lake_shown_name(entry->displayName)});
        renamed = renamed || rows.back().shown != entry->displayName;
    }
    if (renamed)
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
            return shown_name_before(a.shown, b.shown);
        });
    for (const Row& r : rows) {
        LakeListEntry* entry = r.entry;
        const int row = g_lakeListMenu->item_count();
        if (lastChosen && std::strcmp(entry->displayName, lastChosen->displayName) == 0)
            found = row;
        // The row shows the lake's name in the texts' language and keeps the
        // entry as its data; a long name is cut so it never runs under the
        // scroll bar.
        const std::string fitted = lake_list_fit_name(g_isoFont, r.shown, listX + 24);
        char* name = static_cast<char*>(std::calloc(100, 1));
        std::snprintf(name, 100, "%s", fitted.c_str());
        g_lakeListNames->append(name);
        auto* item = new fontitem(g_isoFont, 0xCEE8FF, 0xFF9696, 0xFFFF9C, MENUITEM_NORMAL, name);
        item->id = 0;
        item->userData = entry;
        g_lakeListMenu->add_item(item);
    }
    // As many rows as fit the list's height in the row font.
    int32_t rowStep = 20;
    if (g_lakeListMenu->item_count() > 0)
        rowStep = std::max(rowStep, g_lakeListMenu->get_item(0)->height() + g_lakeListMenu->stepY);
    const int32_t visible = std::max((listHeight - 30) / rowStep, 1);
    g_lakeListMenu->set_arrows(arrows, true);
    auto* bar = new scrollbar();
    bar->width = 31;
    bar->length = std::max(listHeight - 62, 5);
    bar->offsetX = listX + 30;
    bar->offsetY = 16;
    bar->thumbColour = 0xB8CC98; // RGB565 0xBE73
    g_lakeListMenu->set_scrollbar(bar, true);
    g_lakeListMenu->set_visible_rows(visible, 0);
    if (found < 0) return -1;
    if (found >= g_lakeListMenu->visibleRows) g_lakeListMenu->scroll(found);
    g_lakeListMenu->disable_item(found);
    return found;
}

const LakeListEntry* lake_list_find_last_chosen(List* lakeList) {
    if (!lakeList) return nullptr;
    if (lakeList->count == 1) {
        auto* only = static_cast<LakeListEntry*>(lakeList->itemAt(0));
        std::snprintf(g_lastChosenLakeName, sizeof g_lastChosenLakeName, "%s", only->displayName);
        g_selectedLakePath = lakes_path((std::string("/") + only->fileName).c_str());
        return only;
    }
    for (int32_t i = 0; i < lakeList->count; ++i) {
        auto* entry = static_cast<LakeListEntry*>(lakeList->itemAt(i));
        if (entry && std::strcmp(entry->displayName, g_lastChosenLakeName) == 0) return entry;
    }
    return nullptr;
}
