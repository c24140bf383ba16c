/*
 * Edits and draws one text field: each run takes queued keys, follows the pointer, then draws. The
 * text is one string whose line breaks are real characters, so cursor positions count them; with
 * wordWrap on, an edit strips the breaks, changes the plain text and wraps again. Typed characters
 * pass through insertChar, which applies the font, alphabet and length limits. Opening the paste
 * popup stops typing until it closes. The font is shared, so the field's scale is set only around
 * measuring or drawing its own text.
 */
#include "ui/text/text_area.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/charset.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/text_table.h"
#include "platform/window.h"
#include "render/font.h"
#include "render/primitives_2d.h"
#include "ui/text/screen_keyboard.h"
#include "ui/widgets/menu_input.h"
#include "ui/widgets/ui_colour.h"

// Cleared by the destructor of the area it points to, so it doesn't dangle after that area is
// gone.
TextArea* g_focusedTextArea = nullptr;

namespace {

// These letters lie outside ASCII, yet insertChar lets them into latinOnly fields.
bool finnish_letter(uint8_t c) {
    return c == GAME_A_UMLAUT_LOWER || c == GAME_A_UMLAUT_UPPER || c == GAME_O_UMLAUT_LOWER ||
           c == GAME_O_UMLAUT_UPPER || c == GAME_A_RING_LOWER || c == GAME_A_RING_UPPER;
}

// Looks at the character before pos, so a cursor standing on a '\n' still belongs to the line
// which that break ends.
int32_t line_start(const std::string& t, int32_t pos) {
    while (pos > 0 && t[static_cast<size_t>(pos - 1)] != '\n')
        --pos;
    return pos;
}

int32_t line_end(const std::string& t, int32_t pos) {
    const auto n = static_cast<int32_t>(t.size());
    while (pos < n && t[static_cast<size_t>(pos)] != '\n')
        ++pos;
    return pos;
}

// The font at a field's text scale for one scope.
class ScaledFont {
public:
    // The old scale is read before set_scale overwrites it; the destructor puts it back on every
    // way out of the scope. A null font is accepted and does nothing.
    ScaledFont(font* f, float scale) : f_(f), old_(f ? f->scale : 1.0f) {
        if (f_) f_->set_scale(scale);
    }
    ~ScaledFont() {
        if (f_) f_->set_scale(old_);
    }
    ScaledFont(const ScaledFont&) = delete;
    ScaledFont& operator=(const ScaledFont&) = delete;

private:
    font* f_;
    float old_;
};

} // namespace

// ---- TextArea ----

TextArea::~TextArea() {
    // The timer was given the address of noticeValue, so it must not outlive this object.
    if (noticeTimer && g_realTimer) g_realTimer->remove(noticeTimer);
    noticeTimer = 0;
    if (g_focusedTextArea == this) {
        g_focusedTextArea = nullptr;
        screen_keyboard_hide();
    }
}

// Empties the text, so it has to run before setText, not after it.
void TextArea::init() {
    text.clear();
    text.reserve(100);
    cursor = 0;
    fnt = g_isoFont;
    popupState = TEXT_POPUP_CLOSED;
    lastTypedPos = -1;
    notice.clear();
}

// Null counts as empty text. The cursor goes to the end before stripping and wrapping, which then
// move it along with the characters.
void TextArea::setText(const char* newText, bool removeBreaks) {
    text = newText ? newText : "";
    cursor = length();
    if (removeBreaks) stripLineBreaks();
    wrapLines();
}

// Does nothing without wordWrap, where breaks belong to the text itself. The cursor steps back
// once for each break before it: "ab\ncd" with cursor 4 becomes "abcd" with cursor 3, still in
// front of the d.
void TextArea::stripLineBreaks() {
    if (!wordWrap) return;
    std::string plain;
    int32_t newCursor = cursor;
    for (int32_t i = 0; i < length(); ++i) {
        const char c = text[static_cast<size_t>(i)];
        if (c == '\n' || c == '\r') {
            if (i < cursor) --newCursor;
            continue;
        }
        plain.push_back(c);
    }
    text.swap(plain);
    cursor = std::clamp(newCursor, 0, length());
}

void TextArea::wrapLines() {
    if (trimLeadingWhiteSpace) {
        const size_t first = text.find_first_not_of(" \r\n\t");
        // Text of nothing but white space is cut completely. Otherwise the cursor moves back by
        // the cut: two leading spaces and cursor 3 give cursor 1, and a cursor inside the cut part
        // lands on 0.
        const auto cut = static_cast<int32_t>(first == std::string::npos ? text.size() : first);
        text.erase(0, static_cast<size_t>(cut));
        cursor = std::max(cursor - cut, 0);
    }
    if (!wordWrap || !fnt) return;
    const int32_t room = std::max(maxInsertedBreaks, 0) + 1;
    // word_wrap works in place, so the buffer has spare room for the breaks it may insert, plus
    // the terminating zero.
    std::vector<char> buffer(text.size() + static_cast<size_t>(room) + 1, '\0');
    std::memcpy(buffer.data(), text.data(), text.size());
    int32_t before = 0;
    {
        const ScaledFont scaled(fnt, textScale);
        fnt->word_wrap(buffer.data(), room, width, cursor, &before);
    }
    text = buffer.data();
    // The value word_wrap left in before shifts the cursor, so that it stays at the same character
    // after the breaks are put in.
    cursor = std::clamp(cursor + before, 0, length());
}

// The mask has one star per character, so positions in text can be used unchanged in the shown
// string; drawText depends on that. The latest typed character stays readable for a short time.
std::string TextArea::shownText() const {
    if (!password || showPassword) return text;
    std::string masked(text.size(), '*');
    const bool recent =
        lastTypedPos >= 0 && lastTypedPos < length() &&
        ui_game_time() - lastTypedTime < static_cast<uint32_t>(TEXT_AREA_SHOW_TYPED_MS);
    if (recent) masked[static_cast<size_t>(lastTypedPos)] = text[static_cast<size_t>(lastTypedPos)];
    return masked;
}

int32_t TextArea::lineCount() const {
    return static_cast<int32_t>(std::count(text.begin(), text.end(), '\n')) + 1;
}

// size includes the terminating zero: size 4 and "abcdef" give "abc". Breaks are left out under
// wordWrap, so a copied text carries no wrapping.
void TextArea::copyText(char* out, int32_t size) const {
    if (!out || size <= 0) return;
    int32_t n = 0;
    for (char c : text) {
        if (n >= size - 1) break;
        if (wordWrap && (c == '\n' || c == '\r')) continue;
        out[n++] = c;
    }
    out[n] = 0;
}

void TextArea::showCursor() {
    blinkTime = ui_game_time();
    cursorVisible = true;
    // Moving the cursor also ends the short display of the last typed password character.
    lastTypedPos = -1;
}

void TextArea::textBecameEmpty() {
    if (text.empty() && !password) screen_keyboard_set_page_for_field(true);
}

void TextArea::deleteAt(int32_t position) {
    stripLineBreaks();
    if (position < 0 || position >= length()) {
        wrapLines();
        return;
    }
    text.erase(static_cast<size_t>(position), 1);
    if (cursor > position) --cursor;
    changed = true;
    // Wrapping can trim the rest away, as when the a of "a " is deleted with trimming on, so the
    // check for empty text comes after it.
    wrapLines();
    textBecameEmpty();
}

void TextArea::insertChar(char c) {
    const auto byte = static_cast<uint8_t>(c);
    if (!fnt || fnt->glyph_of(byte) == FONT_NO_GLYPH) return;
    // Any other character above ASCII is refused in a latinOnly field, but the notice appears only
    // for Cyrillic ones.
    if (latinOnly && byte >= 128 && !finnish_letter(byte)) {
        const char one[2] = {c, 0};
        if (charset_has_cyrillic(one)) {
            notice = get_text(10);
            // A second refused key replaces the running timer, so the notice starts its full time
            // again.
            if (noticeTimer && g_realTimer) g_realTimer->remove(noticeTimer);
            noticeTimer = g_realTimer ? g_realTimer->add(0, 1000, TEXT_AREA_NOTICE_MS, &noticeValue,
                                                         TIMER_KEEP)
                                      : 0;
        }
        return;
    }
    stripLineBreaks();
    // Checked after stripping, so breaks made by wrapping don't use up the length. A negative
    // maxLength means no limit. The early exit must wrap again, or the text would stay on one
    // line.
    if (maxLength >= 0 && length() >= maxLength) {
        wrapLines();
        return;
    }
    if (c == ' ' && cursor > 0 && text[static_cast<size_t>(cursor - 1)] == '.')
        screen_keyboard_shift_for_sentence();
    text.insert(static_cast<size_t>(cursor), 1, c);
    lastTypedPos = cursor;
    lastTypedTime = ui_game_time();
    ++cursor;
    changed = true;
    wrapLines();
    // showCursor isn't used here because it resets lastTypedPos, which would mask the new password
    // character at once.
    blinkTime = ui_game_time();
    cursorVisible = true;
}

// Returns the last key taken, or 0 if the queue was empty, so the caller can react to Enter or Tab
// even though the text didn't change.
int TextArea::takeKeys() {
    int last = 0;
    while (g_keyQueue.count > 0) {
        const int key = key_queue_pop();
        last = key;
        if (key == 8) {
            if (cursor > 0) deleteAt(cursor - 1);
            continue;
        }
        // Tab types nothing; the keys after it still reach the field, and
        // a screen that moves on with Tab sees it as the last key taken.
        if (key == 9) continue;
        if (key == 10 || key == 13) {
            if (enterInsertsBreak) {
                text.insert(static_cast<size_t>(cursor), 1, '\n');
                ++cursor;
                changed = true;
            }
            continue;
        }
        if (key == 27) {
            // Esc goes back to the front of the queue for others to handle. The loop must then
            // end, or it would pop the same key again.
            if (popupState == TEXT_POPUP_CLOSED) key_queue_push_front(key);
            popupState = TEXT_POPUP_CLOSED;
            break;
        }
        if (key == 3) {
            // A password never leaves its field.
            if (ui_ctrl_down() && !password) {
                char copy[TEXT_AREA_COPY_MAX + 1];
                copyText(copy, sizeof copy);
                char16_t* units = charset_game_to_utf16(copy);
                if (units) platform::clipboard_put_text(units);
                std::free(units);
            }
            continue;
        }
        if (key >= KEY_SPECIAL_BASE) {
            const int vk = key - KEY_SPECIAL_BASE;
            // Wrapped breaks are still in the text here, so the arrows, Home and End follow the
            // rows as drawn.
            const int32_t start = line_start(text, cursor), end = line_end(text, cursor);
            switch (vk) {
            case 37:
                cursor = std::max(cursor - 1, 0);
                break;
            case 39:
                cursor = std::min(cursor + 1, length());
                break;
            case 38:
                if (start > 0) {
                    const int32_t prevStart = line_start(text, start - 1);
                    // Keeps the column where the row above is long enough, else stops at its end:
                    // in "ab\ncdef" with cursor 6, column 3 is past the first row, so the cursor
                    // becomes 2.
                    cursor = std::min(prevStart + (cursor - start), start - 1);
                }
                break;
            case 40:
                if (end < length()) {
                    const int32_t nextStart = end + 1;
                    cursor = std::min(nextStart + (cursor - start), line_end(text, nextStart));
                }
                break;
            case 36:
                // A first press goes to the start of the row, a second one to the start of the
                // whole text; End mirrors this.
                cursor = cursor == start ? 0 : start;
                break;
            case 35:
                cursor = cursor == end ? length() : end;
                break;
            case 45:
                insertChar(' ');
                break;
            case 46:
                deleteAt(cursor);
                break;
            default:
                // Unknown special keys are handed back, and returning at once avoids taking the
                // same key endlessly.
                key_queue_push_front(key);
                return last;
            }
            showCursor();
            continue;
        }
        // Keys of the on-screen keyboard arrive sign-extended: the low byte counts.
        insertChar(static_cast<char>(key & 0xFF));
    }
    return last;
}

bool TextArea::fieldHit() const {
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    // An idle pointer gets 10 more pixels above and below, but not at the sides: a field at y 100
    // with height 20 is hit from 90 to 130.
    const int32_t extra = ui_pointer_idle() ? 10 : 0;
    return px >= x && px <= x + width && py >= y - extra && py <= y + height + extra;
}

void TextArea::paste() {
    std::u16string units;
    if (!platform::clipboard_get_text(units)) return;
    char* game = charset_utf16_to_game(units.c_str());
    if (!game) return;
    // Only printable characters: a pasted Esc, Tab or Ctrl+C must not act as a key.
    size_t kept = 0;
    for (size_t i = 0; game[i]; ++i) {
        // The unsigned type matters: as signed values, letters above 127 could be negative and
        // would be dropped as control characters.
        const auto c = static_cast<uint8_t>(game[i]);
        if (c < 32 || c == 127) continue;
        game[kept++] = game[i];
    }
    game[kept] = 0;
    text_input_append(game);
}

void TextArea::pointerStep() {
    if (!popupEnabled) return;
    const int32_t px = ui_pointer_x(), py = ui_pointer_y();
    if (popupState == TEXT_POPUP_CLOSED && fieldHit()) {
        const bool longPress =
            ui_pointer_idle() && ui_left_down() && left_press_duration() > TEXT_AREA_LONG_PRESS_MS;
        const bool rightClick =
            ui_right_click() && g_rightButton.pressX == px && g_rightButton.pressY == py;
        if ((longPress || rightClick) && fnt) {
            const char* label = get_text(9);
            popupWidth = fnt->text_width(label) + 14;
            popupHeight = fnt->line_height() - fnt->topOffset + 14;
            const int32_t line = fnt->line_height();
            if (rightClick) {
                popupState = TEXT_POPUP_OPEN;
                // The position is kept relative to the field, so the popup follows when the field
                // moves.
                popupX = px - x;
                popupY = py - y - popupHeight - 1;
            } else {
                popupState = TEXT_POPUP_LONG_PRESS;
                popupX = static_cast<int32_t>(px - 1.5 * line - popupWidth) - x;
                popupY = static_cast<int32_t>(py - 1.8 * line) - y;
            }
            return;
        }
    } else if (popupState == TEXT_POPUP_LONG_PRESS) {
        // The first click after a long press only arms the popup; a later one chooses or closes
        // it. Without this state, the click ending the press could close it straight away.
        if (ui_left_click()) popupState = TEXT_POPUP_OPEN;
        return;
    } else if (popupState == TEXT_POPUP_OPEN && ui_left_click()) {
        const int32_t left = x + popupX, top = y + popupY;
        const bool inside =
            px >= left && px <= left + popupWidth && py >= top && py <= top + popupHeight;
        if (inside) paste();
        // A click outside closes the popup too, and the return keeps that click from also bringing
        // up the keyboard.
        popupState = TEXT_POPUP_CLOSED;
        return;
    }
    if (ui_left_click() && ui_pointer_idle() && keyboardOnTap && fieldHit()) {
        placeKeyboard();
        g_screenKeyboard.fieldSingleLine = !enterInsertsBreak;
        g_screenKeyboard.fieldBottom = y + height;
        screen_keyboard_show();
    }
}

void TextArea::placeKeyboard() {
    ScreenKeyboard& kb = g_screenKeyboard;
    // The anchor is 20 pixels below the field but never below the screen: y 700 and height 30 on a
    // 720 pixel screen give 720, not 750.
    kb.anchorY = std::min(y + height + 20, settings_screen_height());
    // The page is chosen only for an empty field with the keyboard hidden, so a tap during typing
    // doesn't change the user's page. Plain text starts with capitals, a password with small
    // letters.
    if (g_screenKeyboardState == KEYBOARD_HIDDEN && text.empty())
        screen_keyboard_set_page_for_field(!password);
    kb.fieldAllowsCyrillic = !latinOnly;
    if (latinOnly) {
        kb.lettersWereCyrillic = false;
        // The Cyrillic pages aren't allowed here, so an open one changes to the Latin page of the
        // same case.
        if (kb.page == KEYBOARD_PAGE_CYRILLIC_LOWER) kb.page = KEYBOARD_PAGE_LATIN_LOWER;
        if (kb.page == KEYBOARD_PAGE_CYRILLIC_UPPER) kb.page = KEYBOARD_PAGE_LATIN_UPPER;
    }
}

int TextArea::run() {
    // Reports edits of this run only; cursor movement doesn't set it.
    changed = false;
    int key = 0;
    if (active) {
        if (popupState == TEXT_POPUP_CLOSED)
            key = takeKeys();
        else if (g_keyQueue.count > 0 && g_keyQueue.keys[0] == 27) {
            key_queue_pop();
            popupState = TEXT_POPUP_CLOSED;
        }
        pointerStep();
    }
    draw();
    return key;
}

void TextArea::drawPopup() {
    if (!fnt) return;
    const int32_t left = x + popupX, top = y + popupY;
    fill_rect_2d(left, top, left + popupWidth, top + popupHeight, ui_rgb565(backgroundColour), 0.0f,
                 1.0f);
    draw_rect_outline(left, top, left + popupWidth, top + popupHeight, 0);
    fnt->set_color(255, 255, 255);
    // The 7 pixel margin is half of the 14 that pointerStep added to the label's size.
    fnt->draw_text(left + 7, top + 7, get_text(9));
}

void TextArea::drawNotice() {
    if (!noticeTimer || !fnt) return;
    if (!g_realTimer || g_realTimer->isFinished(noticeTimer)) {
        if (g_realTimer) g_realTimer->remove(noticeTimer);
        noticeTimer = 0;
        return;
    }
    // Centred over the field: width 200 and a 120 pixel notice start at x + 40. A wider notice
    // sticks out equally on both sides.
    const int32_t nx = x + (width - fnt->text_width(notice.c_str())) / 2;
    const int32_t ny = y - fnt->line_height() - 4;
    fnt->set_color(0, 0, 0);
    const int32_t offsets[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    // Four black copies, one pixel off in each direction, outline the white text drawn last.
    for (const auto& o : offsets)
        fnt->draw_text(nx + o[0], ny + o[1], notice.c_str());
    fnt->set_color(255, 255, 255);
    fnt->draw_text(nx, ny, notice.c_str());
}

void TextArea::draw() {
    if (frameBox) {
        fill_rect_2d(x - 15, y - 15, x + width + 5, y + height + 10, ui_rgb565(backgroundColour),
                     0.0f, 1.0f);
        draw_rect_outline(x - 15, y - 15, x + width + 5, y + height + 10, 0);
    }
    if (!fnt) return;
    {
        const ScaledFont scaled(fnt, textScale);
        drawText();
    }
    // The scale is back to the font's own here, the same one pointerStep measured the popup with.
    if (popupState != TEXT_POPUP_CLOSED)
        drawPopup();
    else
        drawNotice();
}

void TextArea::drawText() {
    const int32_t step = fnt->line_height() + fnt->lineSpacing;
    // A bottom-anchored field keeps its last line at y and grows upwards: three lines with step 20
    // and y 100 start at 60.
    const int32_t top = bottomAnchored ? y - (lineCount() - 1) * step : y;
    const std::string shown = shownText();
    fnt->set_color(textColour[0], textColour[1], textColour[2]);
    int32_t lineY = top;
    size_t at = 0;
    for (;;) {
        const size_t end = shown.find('\n', at);
        const std::string line = shown.substr(at, end == std::string::npos ? end : end - at);
        fnt->draw_text(x, lineY, line.c_str());
        if (end == std::string::npos) break;
        at = end + 1;
        lineY += step;
    }
    // The count starts at blinkTime, so the cursor is visible right after a key and then
    // alternates.
    const bool blinkOn = ((ui_game_time() - blinkTime) / TEXT_AREA_BLINK_MS) % 2 == 0;
    if (active && blinkOn && !(cursorOnlyWhenNonEmpty && text.empty())) {
        const int32_t start = line_start(text, cursor);
        const int32_t row =
            static_cast<int32_t>(std::count(text.begin(), text.begin() + start, '\n'));
        // Measured on the shown string, so in a password the cursor stands after the stars and not
        // where the real letters would end.
        const std::string before =
            shown.substr(static_cast<size_t>(start), static_cast<size_t>(cursor - start));
        int32_t cx = x + fnt->text_width_n(before.c_str(), static_cast<int32_t>(before.size()));
        if (fnt->shadowOn && fnt->shadowOffsetX < 0) --cx;
        const int32_t cy = top + row * step;
        const auto h = static_cast<int32_t>(fnt->line_height() * cursorHeightFactor);
        fill_rect_2d(cx, cy, cx + 1, cy + h - 1, ui_rgb565(cursorColour), 0.0f, 1.0f);
    }
}

void text_area_cursor_to_column(int32_t n) {
    TextArea* area = g_focusedTextArea;
    if (!area) return;
    // The end of the first line is the upper limit, so a large n doesn't reach the second line.
    area->cursor = std::clamp(n, 0, line_end(area->text, 0));
}
