/*
 * Keeps a list of text lines that scroll in at the bottom of a rectangle, with an optional scroll
 * bar for reading back. addText wraps and splits a text, addLine builds each line, and appendLine
 * either scrolls it in or queues it at the end of the list until the lines it would push out have
 * been read. A timer moves scrollOffset towards its target, and draw places the lines from it,
 * handles the pointer, drops old lines and lets queued ones in. draw must therefore run every
 * frame, and lines added between two draws count as one message.
 */
#include "session/message_pane.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/game_clock.h"
#include "core/input.h"
#include "core/settings.h"
#include "core/system.h"
#include "core/text_table.h"
#include "render/font.h"
#include "render/render_state.h"
#include "render/sprite.h"
#include "session/game_hud.h"
#include "ui/widgets/menu.h"
#include "ui/widgets/menuitem.h"
#include "ui/widgets/scroll_menu.h"

namespace {

// Scrolled up by no more than this still counts as being at the newest line.
constexpr int32_t NEAR_BOTTOM_PX = 4;
constexpr int32_t WHEEL_STEP_PX = 15;
constexpr uint32_t COPY_NOTICE_COLOUR = 0x31696B;
constexpr int TEXT_COPIED = 1435;

uint32_t now_ms() {
    return g_gameTime.load();
}

// A font's line height; 8 without a font.
int32_t line_height_of(const font* f) {
    return f ? f->line_height() : 8;
}

int32_t text_width_of(const font* f, const char* text) {
    return f ? f->text_width(text) : 0;
}

bool timer_running(TimerHandle h) {
    return h && g_gameTimer && !g_gameTimer->isFinished(h);
}

// The entry is looked up and read under the timer's own lock. Without a timer or an entry the
// result is 0.
int32_t timer_end_value(TimerHandle h) {
    if (!g_gameTimer) return 0;
    std::lock_guard<std::recursive_mutex> guard(g_gameTimer->lock);
    const TimerEntry* e = g_gameTimer->entry(h);
    return e ? e->endValue : 0;
}

// A colour faded from white towards c by k (0..1).
uint32_t faded(uint32_t c, double k) {
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        // k = 0 gives white and k = 1 the colour itself; a channel of 0 at k = 0.25 becomes 191.
        const double channel = ((c >> shift) & 0xFF) * k + (1.0 - k) * 255.0 + 0.5;
        out |= (static_cast<uint32_t>(channel) & 0xFF) << shift;
    }
    return out;
}

} // namespace

// Takes the first font that exists, and null if none of the three does; the helpers above accept
// that.
font* hud_large_font() {
    if (g_fontLg1) return g_fontLg1;
    return g_largeFont ? g_largeFont : g_mainFont;
}

MessagePane::MessagePane() : lastPressTime(now_ms()), fnt(hud_large_font()) {}

MessagePane::~MessagePane() {
    // Also removes the timer, which was given the address of scrollOffset and must not outlive the
    // pane.
    clear();
}

void MessagePane::createScrollControls() {
    // Each control is made only once, so a repeated call keeps the existing ones.
    if (!scrollButton) {
        scrollButton = std::make_unique<menu>();
        // The order matters: updateScrollButton shows item 0 at rest and item 1, hidden at first,
        // while lines scroll in.
        scrollButton->add_item_at(0, 0,
                                  new spritem("gfx\\spr/scroll/s_down_a.spr", nullptr, nullptr,
                                              "gfx\\spr/scroll/s_down_d.spr", MENUITEM_NORMAL));
        scrollButton->add_item_at(0, 0,
                                  new spritem("gfx\\spr/scroll/s_blink_down_a.spr", nullptr,
                                              nullptr, "gfx\\spr/scroll/s_down_d.spr",
                                              MENUITEM_HIDDEN));
        placeScrollButton();
    }
    if (!bar) {
        bar = std::make_unique<scrollbar>();
        bar->thumbColour = 0xB4B4B4;
        bar->secondColour = 0x323232;
        bar->trackLineColourH = 0x323232;
        bar->trackLineColourV = 0x323232;
        bar->alwaysShown = false;
        bar->set_counts(1, 1);
        placeScrollBar();
    }
}

void MessagePane::placeScrollButton() {
    if (!scrollButton) return;
    for (menuitem* item : scrollButton->items) {
        // Positions are relative to the pane, as draw passes the pane's corner: centred, and two
        // pixels above the bottom edge.
        item->x = width / 2 - item->width() / 2;
        item->y = height - item->height() - 2;
    }
}

void MessagePane::placeScrollBar() {
    if (!bar) return;
    const int32_t newLength = height < 6 ? 5 : height;
    // The thumb is recomputed only when the bar's size changes; a moved bar keeps it.
    const bool changed = bar->width != 8 || bar->length != newLength;
    bar->width = 8;
    bar->length = newLength;
    bar->offsetX = width + 5;
    bar->offsetY = 0;
    if (changed) bar->update_thumb();
}

void MessagePane::setScrollBarGeometry(double fraction, int32_t x, int32_t thickness) {
    if (!bar) return;
    // The row is read before the change and set again after it, so the reading position survives
    // the new size.
    const int32_t row = bar->current_row();
    bar->width = thickness < 6 ? 5 : thickness;
    const int32_t length = static_cast<int32_t>(height * fraction);
    bar->length = length < 6 ? 5 : length;
    bar->offsetX = x;
    // Centres the shortened bar: height 100 and fraction 0.5 give a length of 50 that starts at
    // 25.
    bar->offsetY = static_cast<int32_t>((1.0 - fraction) * 0.5 * height);
    bar->update_thumb();
    bar->set_row(row);
}

void MessagePane::setWidth(int32_t newWidth) {
    const bool changed = newWidth != width;
    width = newWidth;
    // Only wrapped lines depend on the width, so other panes keep their lines.
    if (changed && wordWrap) relayout();
}

int MessagePane::addText(const char* text, uint32_t colour, sprite* icon, int32_t iconFrame,
                         int32_t iconX, int32_t iconY) {
    if (!text) text = "";
    std::string copy(text);
    if (wordWrap && fnt) {
        // word_wrap works inside the buffer, so room for added breaks is appended first; the
        // string is then cut back to its terminator.
        copy.resize(copy.size() + MESSAGE_PANE_WRAP_ROOM + 1, '\0');
        fnt->word_wrap(copy.data(), MESSAGE_PANE_WRAP_ROOM, width - 2 * marginX, 0, nullptr);
        copy.resize(std::strlen(copy.c_str()));
    }
    int made = 0;
    size_t start = 0;
    while (true) {
        // Each line break starts a new line, and an empty text still makes one: "a\nb" gives two
        // lines and "a\n" gives "a" and an empty one.
        const size_t end = copy.find('\n', start);
        const std::string piece =
            copy.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const bool first = made == 0;
        // Only the first line carries the whole text and the icon. relayout rebuilds from it, and
        // a double click on it copies the whole text.
        addLine(piece.c_str(), colour, first, first ? text : nullptr, first ? icon : nullptr,
                iconFrame, iconX, iconY);
        ++made;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return made;
}

void MessagePane::addLine(const char* piece, uint32_t colour, bool first, const char* whole,
                          sprite* icon, int32_t iconFrame, int32_t iconX, int32_t iconY) {
    auto line = std::make_unique<MessageLine>();
    // The shown piece is cut at the limit, while the full text below is kept whole.
    line->text.assign(piece, std::min<size_t>(std::strlen(piece), MESSAGE_LINE_TEXT_MAX));
    line->lineHeight = line_height_of(fnt) + lineSpacing;
    const int32_t room = width - 2 * marginX, textWidth = text_width_of(fnt, line->text.c_str());
    // The line keeps its height, so that the pane's lines stand where they
    // would at full size.
    if (shrinkToFit && fnt && room > 0 && textWidth > room) {
        // Room for 180 pixels and a text 240 wide give a scale of 0.75.
        line->scale = static_cast<float>(room) / static_cast<float>(textWidth);
        line->scaledFont = fnt->scaled_copy(fnt->scale * line->scale);
    }
    // lineHeight decides where the next line stands; fullHeight only tells draw when the line,
    // with an icon that hangs below it, has left the top.
    line->fullHeight = line->lineHeight;
    line->colour = colour;
    line->fnt = fnt;
    line->firstLine = first;
    if (whole) {
        line->hasFullText = true;
        line->fullText = whole;
    }
    if (icon) {
        line->hasIcon = 1;
        line->icon = icon;
        line->iconFrame = iconFrame;
        line->iconX = iconX;
        line->iconY = iconY;
        const int32_t bottom =
            iconY + static_cast<int32_t>(std::lround(icon->height * icon->scaleY));
        line->fullHeight = std::max(line->fullHeight, bottom);
    }
    appendLine(std::move(line));
}

void MessagePane::addGap(int32_t h) {
    auto line = std::make_unique<MessageLine>();
    line->lineHeight = h;
    line->fullHeight = h;
    line->fnt = fnt;
    appendLine(std::move(line));
}

void MessagePane::appendLine(std::unique_ptr<MessageLine> line) {
    const int32_t h = line->lineHeight;
    // Without a reading time, or during a relayout, the line comes in at once.
    if (readingMs == 0 || !paced_) {
        lines.push_back(std::move(line));
        scrollIn(h);
        return;
    }
    // The first line added after a draw opens a new message. Lines of earlier messages may then be
    // pushed out unread.
    if (drawnSinceAdd_) {
        ++message_;
        drawnSinceAdd_ = false;
    }
    line->message = message_;
    lines.push_back(std::move(line));
    // The waiting lines are the last waiting_ entries of the list, so a new one must go to the
    // end.
    ++waiting_;
    scrollInWaiting();
}

namespace {

bool blank_line(const MessageLine& l) {
    return l.text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

// Walks from the oldest line through those that next would push over the top edge, and allows it
// only if none of them still has to be read. With a height of 60 and four lines of 15 in, a fifth
// gives top = 15, so only the oldest line is tested.
bool MessagePane::mayScrollIn(const MessageLine& next) const {
    // Where the pane's top edge will stand, counted from the top of the
    // oldest line, once the lines in and this one have scrolled in.
    int32_t in = 0;
    for (size_t i = 0; i + waiting_ < lines.size(); ++i)
        in += lines[i]->lineHeight;
    const int32_t top = in + next.lineHeight - height;
    int32_t y = 0;
    for (size_t i = 0; i + waiting_ < lines.size() && y < top; ++i) {
        const MessageLine& l = *lines[i];
        y += l.lineHeight;
        // This line would be pushed out of the top, wholly or in part.
        if (l.message != message_ || blank_line(l) || l.lineHeight > height) continue;
        // A blank line never pushes out text of the current message, however long that was shown;
        // it waits until a newer message begins.
        if (blank_line(next)) return false;
        if (!l.inView || now_ms() - l.inViewSince < readingMs) return false;
    }
    return true;
}

void MessagePane::scrollInWaiting() {
    // The oldest waiting line goes first, and each one let in changes the sum that mayScrollIn
    // works with for the next.
    while (waiting_ > 0 && mayScrollIn(*lines[lines.size() - waiting_])) {
        const int32_t h = lines[lines.size() - waiting_]->lineHeight;
        --waiting_;
        scrollIn(h);
    }
}

// Moves the target up by h. At rest scrollOffset is minus the height of the lines that are in,
// which puts the bottom of the last one on the pane's bottom edge.
void MessagePane::scrollIn(int32_t h) {
    if (!g_gameTimer) {
        scrollOffset -= h;
        return;
    }
    const int32_t s = scrollOffset;
    int32_t target = s - h;
    if (scrollTimer && g_gameTimer->entry(scrollTimer)) {
        // A scroll still under way is extended from its old target, not from the current offset:
        // offset -20, target -30 and h = 15 give a new target of -45 and 25 pixels to go.
        target = timer_end_value(scrollTimer) - h;
        g_gameTimer->remove(scrollTimer);
    }
    const int32_t duration = static_cast<int32_t>((s - target) * scrollRate);
    scrollTimer =
        g_gameTimer->addLocked(s, target, duration, &scrollOffset, TIMER_CURVE_LINEAR | TIMER_KEEP);
    // New text must not move the lines while the thumb is being dragged.
    if (bar && bar->dragState == SCROLLBAR_THUMB_DRAG) g_gameTimer->pause(scrollTimer);
}

void MessagePane::removeTimer() {
    if (scrollTimer && g_gameTimer) g_gameTimer->remove(scrollTimer);
    scrollTimer = 0;
}

void MessagePane::clear() {
    lines.clear();
    waiting_ = 0;
    // Points into the list that has just been emptied.
    highlightedLine = nullptr;
    scrollOffset = 0;
    removeTimer();
}

// Lines that are still waiting count too.
int32_t MessagePane::totalLineHeight() const {
    int32_t sum = 0;
    for (const auto& l : lines)
        sum += l->lineHeight;
    return sum;
}

// Rebuilds all lines from the full texts for the new width. The old lines stay alive in a local
// list until the end, since addText reads their text.
void MessagePane::relayout() {
    std::vector<std::unique_ptr<MessageLine>> old;
    old.swap(lines);
    highlightedLine = nullptr;
    removeTimer();
    scrollOffset = 0;
    waiting_ = 0;
    // Lines already shown need no second reading time, so appendLine lets them in directly.
    paced_ = false;
    font* kept = fnt;
    for (const auto& l : old) {
        // Continuation lines are made anew from the full text of their first line.
        if (!l->firstLine) continue;
        // addText and addGap use the pane's font, so each message's own font is put in place for a
        // moment.
        fnt = l->fnt;
        if (!l->fullText.empty())
            addText(l->fullText.c_str(), l->colour, l->icon, l->iconFrame, l->iconX, l->iconY);
        else
            addGap(l->lineHeight);
    }
    fnt = kept;
    paced_ = true;
    if (scrollTimer) {
        // Jumps to the end of the scroll instead of playing it; the pending flag makes the next
        // draw set the bar to the bottom.
        scrollOffset = timer_end_value(scrollTimer);
        removeTimer();
        relayoutPending = true;
    }
}

const char* MessagePane::lastLineText() const {
    // Passes over the single spaces that addSpacer adds. The pointer is good only as long as that
    // line exists.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        if ((*it)->text != " ") return (*it)->text.c_str();
    return "";
}

bool MessagePane::isScrolling() const {
    return timer_running(scrollTimer);
}

bool MessagePane::barUsable() const {
    return bar && (bar->range() > 0 || bar->alwaysShown);
}

bool MessagePane::isMouseOverControls() const {
    if (bar && bar->mouse_on_thumb()) return true;
    if (!scrollButton) return false;
    for (menuitem* item : scrollButton->items)
        if (item->visible && item->drawn && item->hit_test()) return true;
    return false;
}

bool MessagePane::isMouseOver() const {
    if (!barUsable() || wheelMode == 0) return false;
    // Uses the corner given to the last draw.
    const bool inside = g_pointerX >= lastX && g_pointerX < lastX + width && g_pointerY >= lastY &&
                        g_pointerY < lastY + height;
    return inside || isMouseOverControls();
}

void MessagePane::applyWheel(int32_t x, int32_t y) {
    if (!barUsable() || g_mouseWheel == 0 || wheelMode == 0) return;
    // Modes 3 and 4 react only under the pointer; modes 2 and 4 also use the wheel step up, so
    // that nothing after this pane sees it.
    if (wheelMode >= 3) {
        const bool inside =
            g_pointerX >= x && g_pointerX < x + width && g_pointerY >= y && g_pointerY < y + height;
        if (!inside && !isMouseOverControls()) return;
    }
    bar->set_row(std::max(0, bar->current_row() + WHEEL_STEP_PX * g_mouseWheel));
    if (wheelMode == 2 || wheelMode == 4) g_mouseWheel = 0;
}

void MessagePane::applyDrag() {
    const int32_t moved = g_pointerY - previousPointerY;
    // Stored on every frame, even without a drag, so that a new drag starts without a jump.
    previousPointerY = g_pointerY;
    if (!held || !barUsable() || !g_leftButton.previousHeld) return;
    // The text follows the pointer: moving down 10 pixels goes back 10 rows.
    bar->set_row(std::max(0, bar->current_row() - moved));
}

bool MessagePane::updateScrollButton(bool show, int32_t x, int32_t y) {
    if (!show || !scrollButton) return false;
    const bool arriving = isScrolling();
    if (arriving) {
        scrollButton->show_item(1);
        scrollButton->hide_item(0);
    } else {
        scrollButton->show_item(0);
        scrollButton->hide_item(1);
    }
    scrollButton->update();
    const bool pressed = scrollButton->clicked() != 0;
    scrollButton->draw(x, y);
    return pressed;
}

int MessagePane::draw(int32_t x, int32_t y) {
    lastX = x;
    lastY = y;
    // The wheel, the bar and the drag come first, because the row they set decides where the lines
    // stand in this frame.
    applyWheel(x, y);
    if (bar) {
        bar->update();
        bar->draw(x, y);
    }
    if (!g_leftButton.previousHeld || !clickable) held = false;
    applyDrag();

    set_device_viewport(std::max(x, 0), std::max(y, 0), width - marginX, height);

    const int32_t up = bar ? bar->range() - bar->current_row() : 0;
    const bool thumbDrag = bar && bar->dragState == SCROLLBAR_THUMB_DRAG;
    // While the reader looks back, the scroll is paused and no line is marked for removal, so the
    // text stays still.
    const bool history = held || up > NEAR_BOTTOM_PX || thumbDrag;
    if (history && scrollTimer && g_gameTimer) g_gameTimer->pause(scrollTimer);

    const uint32_t now = now_ms();
    int32_t content = 0;
    int32_t d = up;
    // True until the first line that is not above the pane, so only the oldest lines can be
    // dropped.
    bool leading = true;
    int32_t unmarked = static_cast<int32_t>(lines.size());
    MessageLine* hovered = nullptr;
    MessageLine* fadeUntilNextFirst = nullptr;
    if (highlightedLine && now - highlightStart >= MESSAGE_PANE_HIGHLIGHT_MS)
        highlightedLine = nullptr;
    for (auto& owned : lines) {
        MessageLine* l = owned.get();
        const int32_t ty = y + height + scrollOffset + d;
        if (ty < y - l->fullHeight) {
            content += l->lineHeight;
            // Without a bar a line goes as soon as it is out. With one, lines go while at least
            // capacity remain: 52 lines at a capacity of 50 may shrink to 49.
            if (!history && leading && (!bar || unmarked >= capacity)) {
                l->removeMark = true;
                --unmarked;
            }
        } else if (scrollOffset + d > 3) {
            leading = false;
        } else {
            leading = false;
            font* f = l->scaledFont ? l->scaledFont.get() : l->fnt;
            const int32_t tw = text_width_of(f, l->text.c_str());
            int32_t tx = x + marginX + l->indent;
            if (alignment == PANE_ALIGN_CENTRE)
                tx = x + width / 2 + l->indent - tw / 2;
            else if (alignment == PANE_ALIGN_RIGHT)
                tx = x + l->indent + width - marginX - tw;
            // The box reaches 14 pixels above and 7 below the text. Neighbouring boxes may
            // overlap, and the older line then wins.
            if (!hovered && g_pointerX >= tx && g_pointerX < tx + tw && g_pointerY >= ty - 14 &&
                g_pointerY < ty + line_height_of(f) + 7) {
                hovered = l;
                // lastPressTime still holds the previous press here, as it is updated only after
                // the loop.
                if (!held && copyOnDoubleClick && g_leftButton.pressed &&
                    now - lastPressTime < MESSAGE_PANE_DOUBLE_CLICK_MS) {
                    highlightedLine = l;
                    highlightStart = now;
                    clipboard_put_text(l->hasFullText ? l->fullText.c_str() : l->text.c_str());
                    if (g_hud) {
                        g_hud->showText(get_text(TEXT_COPIED), COPY_NOTICE_COLOUR);
                        g_hud->showText("", COPY_NOTICE_COLOUR);
                    }
                }
            }
            uint32_t colour = l->colour;
            if (highlightedLine) {
                if (l == highlightedLine) {
                    // A highlighted first line takes its continuation lines along until the next
                    // first line; a highlighted continuation line fades alone.
                    fadeUntilNextFirst = l->hasFullText ? l : nullptr;
                } else if (fadeUntilNextFirst && l->firstLine) {
                    fadeUntilNextFirst = nullptr;
                }
                if (l == highlightedLine || fadeUntilNextFirst)
                    colour = faded(l->colour, (now - highlightStart) * 0.001);
            }
            if (f) {
                f->set_color((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
                f->draw_text(tx, ty, l->text.c_str());
            }
            if (l->hasIcon && l->icon && l->icon->visible) {
                // iconFrame counts from 0 and currentFrame from 1; a number out of range leaves
                // the sprite's frame as it is.
                if (l->iconFrame + 1 >= 1 && l->iconFrame + 1 <= l->icon->frames)
                    l->icon->currentFrame = l->iconFrame + 1;
                l->icon->draw_scaled(x + marginX + l->indent + l->iconX, ty + l->iconY,
                                     l->icon->scaleX, l->icon->scaleY);
            }
            content += l->lineHeight;
            // The reading time starts when the whole line is first inside the pane; mayScrollIn
            // waits for it.
            if (!l->inView && ty >= y && ty + l->lineHeight <= y + height) {
                l->inView = true;
                l->inViewSince = now;
            }
        }
        d += l->lineHeight;
    }
    if (clickable && g_leftButton.pressed && !held && hovered) {
        held = true;
        lastPressTime = now;
    }

    // Drop the lines that scrolled out; the offset moves down by their height.
    int32_t removed = 0;
    for (auto it = lines.begin(); it != lines.end();) {
        if ((*it)->removeMark) {
            removed += (*it)->lineHeight;
            if (it->get() == highlightedLine) highlightedLine = nullptr;
            it = lines.erase(it);
        } else {
            ++it;
        }
    }
    if (removed) {
        // The remaining lines keep their place: dropping 15 pixels turns an offset of -200 into
        // -185, while each line's distance from the first shrinks by 15.
        scrollOffset += removed;
        if (timer_running(scrollTimer)) {
            // The timer aims at an absolute offset, so its target has to move by the same amount.
            const int32_t end = timer_end_value(scrollTimer) + removed;
            g_gameTimer->remove(scrollTimer);
            scrollTimer = g_gameTimer->addLocked(
                scrollOffset, end, static_cast<int32_t>((scrollOffset - end) * scrollRate),
                &scrollOffset, TIMER_CURVE_LINEAR | TIMER_KEEP);
            if (history) g_gameTimer->pause(scrollTimer);
        } else {
            removeTimer();
        }
    }
    if (scrollTimer && (!g_gameTimer || g_gameTimer->isFinished(scrollTimer))) removeTimer();
    // The lines added before this draw are one message; the waiting ones
    // come in as the lines they push out have been read.
    drawnSinceAdd_ = true;
    scrollInWaiting();

    set_device_viewport(0, 0, settings_screen_width() ? settings_screen_width() : 640,
                        settings_screen_height() ? settings_screen_height() : 480);

    if (bar) {
        const bool pressed = updateScrollButton(up > NEAR_BOTTOM_PX, x, y);
        // Goes to the newest line unless the reader is looking back; a press on the button or a
        // relayout does so in any case. Otherwise the bar keeps its counts and row, and the paused
        // scroll stays paused.
        if (!(!relayoutPending && !pressed && history)) {
            relayoutPending = false;
            const int32_t visible = std::min(content, height);
            if (visible == 0 && content == 0)
                bar->set_counts(1, 1);
            else
                bar->set_counts(visible, content);
            bar->set_row(bar->range());
            if (scrollTimer && g_gameTimer) g_gameTimer->resume(scrollTimer);
        }
    }
    return 0;
}

MessagePaneSet::MessagePaneSet() {
    for (int i = 0; i < 4; ++i)
        panes.push_back(std::make_unique<MessagePane>());
}

void MessagePaneSet::setDefaultFont() {
    // Lines already in a pane keep the font they were made with.
    for (auto& p : panes)
        p->fnt = hud_large_font();
}

void MessagePaneSet::drawAll() {
    // Every pane must be drawn each frame, as drawing also lets its waiting lines in.
    for (auto& p : panes)
        p->draw(p->homeX, p->homeY);
}

void MessagePaneSet::addSpacer() {
    for (auto& p : panes)
        p->addText(" ", p->defaultColour);
}

bool MessagePaneSet::isAnyScrolling() const {
    for (const auto& p : panes)
        if (p->isScrolling()) return true;
    return false;
}

void MessagePaneSet::clearAll() {
    for (auto& p : panes)
        p->clear();
}
