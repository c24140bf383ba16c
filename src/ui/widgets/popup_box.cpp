/*
 * Builds a message box out of two menus, one for the choices and one for the Cancel button, and
 * turns a frame's input into a single result code. setText does the building: it replaces both
 * menus, measures their items and stores the box size, its screen position and the offsets inside
 * it. draw uses those stored numbers as they stand, so a new font or screen size takes effect at
 * the next setText.
 */
#include "ui/widgets/popup_box.h"

#include <algorithm>
#include <cstdio>

#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/ui_colour.h"

PopupBox::~PopupBox() {
    delete buttonMenu;
    buttonMenu = nullptr;
    delete choiceMenu;
    choiceMenu = nullptr;
}

// The fonts are set before setText because it measures with them. The placeholder text also
// creates both menus, which draw relies on.
void PopupBox::init() {
    messageFont = g_isoFont;
    buttonFont = g_largeFont;
    choiceFont = g_isoFont;
    shown = false;
    firstFrame = true;
    setText("--", nullptr, nullptr, 0, -1, true);
}

void PopupBox::setText(const char* text, const char* const* choices, const int32_t* values,
                       int32_t count, int32_t chosen, bool centred) {
    // A message longer than POPUP_MESSAGE_MAX bytes is cut to fit; null becomes an empty message,
    // which takes no height.
    std::snprintf(message, sizeof message, "%s", text ? text : "");
    const int32_t messageW = messageFont ? messageFont->text_width(message) : 0;
    const int32_t messageH = message[0] && messageFont ? messageFont->text_height(message) : 0;

    delete buttonMenu;
    buttonMenu = new menu();
    buttonMenu->centre = true;
    buttonMenu->advanceByHeight = false;
    auto* cancel = new fontitem(buttonFont, buttonColour, buttonColour, buttonHighlight,
                                MENUITEM_NORMAL, get_text(25));
    buttonMenu->add_item_at(0, 0, cancel);
    // A generous box: 10 pixels above, its height and 10 more below.
    cancel->grownH = cancel->grownV = true;
    cancel->leftMargin = 0;
    cancel->rightExtent = cancel->width();
    cancel->topMargin = 10;
    cancel->bottomExtent = cancel->height() + 10;

    delete choiceMenu;
    choiceMenu = new menu();
    choiceMenu->centre = centred;
    choiceMenu->advanceByHeight = true;
    choiceMenu->stepY = 5;
    const int32_t line = choiceFont ? choiceFont->line_height() : 0;
    int32_t widest = 100;
    for (int32_t i = 0; choices && i < count; ++i) {
        const char* choice = choices[i] ? choices[i] : "";
        fontitem* item;
        if (!*choice)
            item = new fontitem(choiceFont, choiceColour, choiceColour, chosenColour,
                                MENUITEM_HIDDEN, " ");
        else if (i == chosen)
            item = new fontitem(choiceFont, chosenColour, chosenColour, chosenColour,
                                MENUITEM_NORMAL, choice);
        else
            item = new fontitem(choiceFont, choiceColour, choiceColour, chosenColour,
                                MENUITEM_NORMAL, choice);
        // Spacers get an item too, so an item's index stays equal to its index in choices; without
        // values that index is also the value handed back.
        item->freeWord = values ? values[i] : i;
        widest = std::max(widest, item->width());
        choiceMenu->add_item(item);
    }
    const int32_t choicesH = (choices ? count : 0) * (line + 5);
    width = std::max({messageW, cancel->width(), widest}) + 40;
    // With 3 choices of line height 16, a message 16 high and a Cancel 20 high, choicesH is 3 * 21
    // = 63 and the height is 63 + 20 + 16 + 60 + 40 = 199. The choices then start at 56 and the
    // button at 139.
    height = std::max(choicesH + cancel->height() + messageH + 60, 50) + 40;
    x = (settings_screen_width() - width) / 2;
    y = (settings_screen_height() - height) / 2;
    messageX = messageY = 20;
    choicesX = centred ? width / 2 : 20;
    choicesY = messageH + 40;
    buttonX = width / 2;
    buttonY = choicesH + messageH + 60;
    // Items are laid out from their own origin; move them to their places.
    for (menuitem* item : choiceMenu->items) {
        item->x += choicesX;
        item->y += choicesY;
    }
    cancel->x += buttonX;
    cancel->y += buttonY;
}

int PopupBox::draw(int32_t* index, int32_t* value) {
    if (!shown) return 0;
    int result = 0;
    fill_rect_2d(x, y, x + width, y + height, ui_rgb565(boxColour), 0.0f, 1.0f);
    draw_rect_outline(x, y, x + width, y + height, ui_rgb565(0xFFFF9C));
    if (messageFont) {
        messageFont->set_color(static_cast<uint8_t>(messageColour >> 16),
                               static_cast<uint8_t>(messageColour >> 8),
                               static_cast<uint8_t>(messageColour));
        messageFont->draw_text(x + messageX, y + messageY, message);
    }
    choiceMenu->update();
    choiceMenu->draw(x, y);
    // A clicked choice wins over Esc, Cancel and an outside click in the same frame, because the
    // later tests need result to be 0.
    if (choiceMenu->clicked() == 1) {
        if (index) *index = choiceMenu->hovered;
        if (value) *value = choiceMenu->get_item(choiceMenu->hovered)->freeWord;
        result = 13;
    }
    // The oldest key is always taken: Esc cancels, anything else is dropped.
    if (g_keyQueue.count > 0 && key_queue_pop() == 27 && result == 0) result = 27;
    buttonMenu->update();
    buttonMenu->draw(x, y);
    if (result == 0 && buttonMenu->clicked() == 1) result = 27;
    // The first frame is left out because the click that opened the box may still be reported and
    // would close it again. A click exactly on the edge counts as inside.
    if (result == 0 && !firstFrame && ui_left_click()) {
        const int32_t px = ui_pointer_x(), py = ui_pointer_y();
        if (px < x || px > x + width || py < y || py > y + height) result = 27;
    }
    firstFrame = false;
    return result;
}
