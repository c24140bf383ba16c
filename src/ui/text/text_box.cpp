/*
 * Runs a framed, captioned text field with OK and Cancel buttons, optionally with a choice list
 * under the field. A frame draws the box first, lets the inherited field take keys and draw, then
 * updates and draws the button menu. The caller gets one key code, in which OK reads as 13 and
 * Cancel or a click outside the box as 27. The field's place comes from the box through the
 * virtual textRect, so the field follows when the box moves or changes height. While the choice
 * pop-up is open the field is drawn but takes no keys, and the caller gets 0.
 */
#include <algorithm>
#include <cstdio>

#include "core/settings.h"
#include "core/text_table.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "ui/text/text_area.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/popup_box.h"
#include "ui/widgets/ui_colour.h"

TextBox* g_textBox = nullptr;

namespace {

// Splits 0xRRGGBB into its bytes: 0xFFFF9C becomes 255, 255, 156. A null font is skipped.
void set_colour(font* f, uint32_t rgb) {
    if (f)
        f->set_color(static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                     static_cast<uint8_t>(rgb));
}

// The edges count as inside: with x 100 and w 50, both 100 and 150 are in and 151 is out.
bool outside(int32_t px, int32_t py, int32_t x, int32_t y, int32_t w, int32_t h) {
    return px < x || px > x + w || py < y || py > y + h;
}
} // namespace

// ---- TextBox ----

TextBox::TextBox(int32_t screenWidth, int32_t screenHeight) {
    boxWidth = screenWidth / 2;
    boxHeight = 190;
    boxX = (screenWidth - boxWidth) / 2;
    boxY = (screenHeight - 190) / 2;
    initBox();
}

TextBox::~TextBox() {
    // The shared pointer must not outlive the box; text_box_set_width tests it for null before
    // use.
    if (g_textBox == this) g_textBox = nullptr;
    delete buttons;
    buttons = nullptr;
}

// Fonts, alignment and wrapWidth must be set before placeField, which reads them through textRect,
// and buttonFont before createButtons.
void TextBox::initBox() {
    alignment = 1;
    shown = true;
    firstFrame = true;
    enterInsertsBreak = false;
    bottomAnchored = true;
    wordWrap = true;
    maxInsertedBreaks = 1;
    wrapWidth = static_cast<int32_t>(boxWidth * 0.9);
    buttonFont = g_largeFont;
    textFont = g_isoFont;
    fnt = textFont;
    maxLength = 100;
    text.clear();
    cursor = 0;
    placeField();
    createButtons(nullptr, nullptr);
    setCaption("- - -");
}

void TextBox::setBoxText(const char* newText) {
    setText(newText, true);
}

// Text that does not fit is cut to 199 characters plus the terminator; null gives an empty
// caption.
void TextBox::setCaption(const char* newCaption) {
    std::snprintf(caption, sizeof caption, "%s", newCaption ? newCaption : "");
}

// Replaces the whole button menu. Item 0 must stay OK and item 1 Cancel, since runButtons tells
// them apart by index.
void TextBox::createButtons(const char* okText, const char* cancelText) {
    delete buttons;
    buttons = new menu();
    // Has to be set before the items are added, because the menu works out an item's x at that
    // moment.
    buttons->centre = true;
    buttons->advanceByHeight = false;
    // A target width of 0 leaves the buttons as wide as their text; only their height grows,
    // toward 50.
    buttons->set_hitbox_targets(0, 50);
    buttons->add_item_at(boxWidth / 4, 0,
                         new fontitem(buttonFont, buttonColour, buttonColour, buttonHighlight,
                                      MENUITEM_NORMAL, okText ? okText : get_text(24)));
    buttons->add_item_at(boxWidth * 3 / 4, 0,
                         new fontitem(buttonFont, buttonColour, buttonColour, buttonHighlight,
                                      MENUITEM_NORMAL, cancelText ? cancelText : get_text(25)));
}

// With boxWidth 512 and wrapWidth 300 the field starts 106 from the box's left edge when centred,
// 186 when right aligned and 25 otherwise.
void TextBox::textRect(int32_t* outX, int32_t* outY, int32_t* outW, int32_t* outH) {
    int32_t offset = static_cast<int32_t>(boxWidth * 0.05);
    if (alignment == 1) offset = (boxWidth - wrapWidth) / 2;
    if (alignment == 2) offset = static_cast<int32_t>(boxWidth * 0.95) - wrapWidth;
    const int32_t line = fnt ? fnt->line_height() : 20;
    *outX = boxX + offset;
    *outY = boxY + boxHeight / 2 - line / 2;
    *outW = wrapWidth;
    *outH = line;
}

void TextBox::placeField() {
    textRect(&x, &y, &width, &height);
}

// A width of 0 or less means nine tenths of the box. The field is placed first so that the text is
// wrapped again with the new width already set.
void TextBox::layoutText(int32_t newWrapWidth) {
    alignment = 1;
    wrapWidth = newWrapWidth > 0 ? newWrapWidth : static_cast<int32_t>(boxWidth * 0.9);
    placeField();
    stripLineBreaks();
    wrapLines();
}

void TextBox::drawBox() {
    fill_rect_2d(boxX, boxY, boxX + boxWidth, boxY + boxHeight, ui_rgb565(boxColour), 0.0f, 1.0f);
    draw_rect_outline(boxX, boxY, boxX + boxWidth, boxY + boxHeight, ui_rgb565(frameColour));
    const int32_t line = fnt ? fnt->line_height() : 20;
    if (textFont) {
        set_colour(textFont, frameColour);
        textFont->draw_text(boxX + static_cast<int32_t>(boxWidth * 0.07),
                            boxY + boxHeight / 6 - line / 2, caption);
    }
    int32_t fx, fy, fw, fh;
    // Being virtual, this puts the frame where the derived box has its field.
    textRect(&fx, &fy, &fw, &fh);
    fill_rect_2d(fx - 4, fy - 3, fx + fw + 4, fy + fh + 8, ui_rgb565(fieldColour), 0.0f, 1.0f);
    draw_rect_outline(fx - 4, fy - 3, fx + fw + 4, fy + fh + 8, ui_rgb565(frameColour));
}

// Returns fieldKey unless a button or an outside click replaces it. The menu is updated before the
// query because clicked relies on the hovered item of this frame.
int TextBox::runButtons(int fieldKey) {
    const int32_t line = fnt ? fnt->line_height() : 20;
    buttons->update();
    buttons->draw(boxX, boxY + boxHeight * 5 / 6 - line / 2 - 6);
    int result = fieldKey;
    // Asked once and kept, because each call that finds a left click plays the click sound.
    const int click = buttons->clicked();
    if (click == 1 && buttons->hovered == 0) result = 13;
    if (click == 1 && buttons->hovered == 1) result = 27;
    // On the first frame an outside click is ignored, so the click that brought the box up cannot
    // also cancel it.
    if (click == 0 && !firstFrame && ui_left_click() &&
        outside(ui_pointer_x(), ui_pointer_y(), boxX, boxY, boxWidth, boxHeight))
        result = 27;
    firstFrame = false;
    return result;
}

// A hidden box returns before TextArea::run, so it takes no keys from the queue.
int TextBox::run() {
    if (!shown) return 0;
    drawBox();
    placeField();
    return runButtons(TextArea::run());
}

void text_box_set_width(int32_t newWidth, int32_t span) {
    if (!g_textBox) return;
    g_textBox->boxWidth = newWidth;
    g_textBox->boxX = (span - newWidth) / 2;
    // The button positions were computed from the old width, so the menu is rebuilt; its labels go
    // back to the default texts.
    g_textBox->createButtons(nullptr, nullptr);
}

// ---- AdvancedTextBox ----

AdvancedTextBox::AdvancedTextBox(int32_t screenWidth, int32_t screenHeight)
    : TextBox(screenWidth, screenHeight) {
    popup = new PopupBox();
}

AdvancedTextBox::~AdvancedTextBox() {
    delete popup;
    popup = nullptr;
    delete description;
    description = nullptr;
    choices.clear();
}

// With choices the field moves up from the middle to a quarter of the height, leaving room for the
// list title and the chosen entry. At height 250 and line height 20 it starts 52 below the top.
void AdvancedTextBox::textRect(int32_t* outX, int32_t* outY, int32_t* outW, int32_t* outH) {
    TextBox::textRect(outX, outY, outW, outH);
    if (hasChoices) *outY = boxY + boxHeight / 4 - *outH / 2;
}

// Rebuilds the one-item menu that shows the choice and opens the pop-up when clicked. With nothing
// chosen (-1) the item has an empty text.
void AdvancedTextBox::showChosenDescription() {
    delete description;
    description = new menu();
    description->advanceByHeight = false;
    const char* shownText = chosen >= 0 && chosen < static_cast<int32_t>(choices.size())
                                ? choices[static_cast<size_t>(chosen)].description.c_str()
                                : "";
    description->add_item_at(static_cast<int32_t>(boxWidth * 0.05) + 4, 0,
                             new fontitem(textFont, buttonColour, buttonColour, buttonHighlight,
                                          MENUITEM_NORMAL, shownText));
}

int AdvancedTextBox::run() {
    if (!hasChoices) return TextBox::run();
    if (!shown) return 0;
    const int32_t line = fnt ? fnt->line_height() : 20;
    fill_rect_2d(boxX, boxY, boxX + boxWidth, boxY + boxHeight, ui_rgb565(boxColour), 0.0f, 1.0f);
    draw_rect_outline(boxX, boxY, boxX + boxWidth, boxY + boxHeight, ui_rgb565(frameColour));
    if (textFont) {
        set_colour(textFont, frameColour);
        const int32_t cx = boxX + static_cast<int32_t>(boxWidth * 0.07);
        textFont->draw_text(cx, boxY + boxHeight / 8 - line / 2, caption);
        textFont->draw_text(cx, boxY + boxHeight / 2 - line / 2, choiceTitle);
    }
    int32_t fx, fy, fw, fh;
    placeField();
    textRect(&fx, &fy, &fw, &fh);
    draw_rect_outline(fx - 4, fy - 3, fx + fw + 4, fy + fh + 8, ui_rgb565(frameColour));
    const int32_t choiceY = boxY + boxHeight * 2 / 3 - line / 2;
    const int32_t choiceX = boxX + static_cast<int32_t>(boxWidth * 0.05);
    draw_rect_outline(choiceX, choiceY - 11, boxX + boxWidth - (choiceX - boxX), choiceY + line + 5,
                      ui_rgb565(frameColour));
    int key = 0;
    // With the pop-up open, draw replaces run, so typing goes to the pop-up and not into the
    // field.
    if (!popup->shown) {
        key = TextArea::run();
        if (description) description->update();
    } else {
        draw();
    }
    if (description) {
        description->draw(boxX, choiceY);
        // The description menu is not updated while the pop-up is open, so its hovered item would
        // be stale then.
        if (!popup->shown && description->clicked() == 1) {
            popup->shown = true;
            popup->firstFrame = true;
        }
    }
    // The buttons are neither updated nor drawn under an open pop-up. A field key taken in the
    // frame that opens it is dropped.
    int result = popup->shown ? 0 : runButtons(key);
    if (popup->shown) {
        int32_t index = -1, value = -1;
        const int answer = popup->draw(&index, &value);
        if (answer == 13 && index >= 0 && index < static_cast<int32_t>(choices.size())) {
            chosen = index;
            showChosenDescription();
            std::vector<const char*> texts;
            for (const Choice& c : choices)
                texts.push_back(c.text.c_str());
            // The pop-up gets its entries again so that it marks the new choice when next opened.
            popup->setText(choiceTitle, texts.data(), nullptr, static_cast<int32_t>(texts.size()),
                           chosen, true);
        }
        // Any answer closes the pop-up, but only 13 with a valid index changes the choice. The
        // result stays 0, so the closing key does not also close the box.
        if (answer != 0) popup->shown = false;
        result = 0;
    }
    return result;
}

void advanced_text_box_set_choices(AdvancedTextBox* box, const char* title,
                                   const std::vector<AdvancedTextBox::Choice>* list,
                                   int32_t chosenIndex) {
    if (!box) return;
    if (title && list && !list->empty()) {
        box->hasChoices = true;
        std::snprintf(box->choiceTitle, sizeof box->choiceTitle, "%s", title);
        box->choices = *list;
        // -1 means nothing chosen. With 3 entries, 7 becomes 2 and -5 becomes -1.
        box->chosen = std::clamp(chosenIndex, -1, static_cast<int32_t>(list->size()) - 1);
        std::vector<const char*> texts;
        // The pointers are taken from the box's own copy of the list, not from the caller's.
        for (const auto& c : box->choices)
            texts.push_back(c.text.c_str());
        box->popup->setText(title, texts.data(), nullptr, static_cast<int32_t>(texts.size()),
                            box->chosen, true);
        box->boxHeight = 250;
        box->showChosenDescription();
    } else {
        box->hasChoices = false;
        box->choiceTitle[0] = 0;
        box->boxHeight = 190;
        box->chosen = -1;
        box->choices.clear();
    }
    // Must follow the changes to hasChoices and boxHeight, as textRect reads both. The wrapping
    // comes last, once the field has its new size.
    int32_t fx, fy, fw, fh;
    box->textRect(&fx, &fy, &fw, &fh);
    box->x = fx;
    box->y = fy;
    box->width = fw;
    box->height = fh;
    box->stripLineBreaks();
    box->wrapLines();
}
