#pragma once
// MessagePane: a bottom-anchored text log. New lines enter at the bottom
// edge and the older ones scroll up smoothly on the game Timer; lines that
// leave the top are dropped, or kept as scroll-back history (at most 199)
// when the pane has a scroll bar. Each line carries a colour, an optional
// icon and a mark of the first line of its message. The pane handles its
// own pointer: the wheel, dragging the text, the scroll bar, a button back
// to the newest lines, and copying a message by double click.
// A pane with a reading time (the HUD's main pane) lets a message longer
// than the pane pass through it at a reading pace: no line of the newest
// message leaves the top before it has stood whole in view that long, and
// the blank lines that close a message do not push its words out.
// MessagePaneSet: the four panes of the HUD's wide catch list.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/timer.h"
#include "render/font.h"

class menu;
class sprite;
struct scrollbar;

constexpr int32_t MESSAGE_LINE_TEXT_MAX = 254;
constexpr int32_t MESSAGE_PANE_CAPACITY = 200;
constexpr int32_t MESSAGE_PANE_WRAP_ROOM = 64;
constexpr uint32_t MESSAGE_PANE_DOUBLE_CLICK_MS = 600;
constexpr uint32_t MESSAGE_PANE_HIGHLIGHT_MS = 1000;
// The reading time of the HUD's main pane: the time a notice gives each of
// its lines.
constexpr uint32_t MESSAGE_PANE_READING_MS = 1500;

// Alignments.
constexpr int32_t PANE_ALIGN_LEFT = 0;
constexpr int32_t PANE_ALIGN_CENTRE = 1;
constexpr int32_t PANE_ALIGN_RIGHT = 2;

struct MessageLine {
    int32_t indent = 0;
    uint32_t colour = 0;
    int32_t lineHeight = 0;
    int32_t fullHeight = 0; // the line or its icon's bottom, whichever is lower
    uint8_t hasIcon = 0;
    font* fnt = nullptr;
    bool hasFullText = false;
    std::string fullText; // the whole message, on its first line only
    std::string text;     // this line, at most 254 characters
    bool removeMark = false;
    // A line shrunk to fit: its scale and its own copy of the font at that
    // scale, which draws it (fnt stays the pane's font for a new layout).
    float scale = 1.0f;
    std::unique_ptr<font> scaledFont;
    sprite* icon = nullptr;
    int32_t iconFrame = -1; // -1 leaves the sprite's frame alone
    int32_t iconX = 0, iconY = 0;
    bool firstLine = false;
    // The message the line belongs to: the lines added between two draws.
    uint32_t message = 0;
    // Drawn whole inside the pane, since the game time inViewSince.
    bool inView = false;
    uint32_t inViewSince = 0;
};

class MessagePane {
public:
    MessagePane();
    ~MessagePane();
    MessagePane(const MessagePane&) = delete;
    MessagePane& operator=(const MessagePane&) = delete;

    // The scroll-button menu and the scroll bar, when missing.
    void createScrollControls();
    void placeScrollButton();
    void placeScrollBar();
    // The chat pane's bar: a fraction of the height, centred, at x.
    void setScrollBarGeometry(double fraction, int32_t x, int32_t thickness);

    // The lines added (the text split at newlines, wrapped when word wrap is on).
    int addText(const char* text, uint32_t colour, sprite* icon = nullptr, int32_t iconFrame = -1,
                int32_t iconX = 0, int32_t iconY = 0);
    void addGap(int32_t height);
    // Every line gone, the offset 0, the scroll timer removed.
    void clear();
    // Adds every message again (after a change of width or font).
    void relayout();
    // Draws with the top-left corner at (x, y) and handles the pointer; 0.
    int draw(int32_t x, int32_t y);
    // The newest line that is not a lone " "; "" when there is none.
    const char* lastLineText() const;
    bool isMouseOver() const;
    bool isMouseOverControls() const;
    // The scroll timer is valid and still running.
    bool isScrolling() const;
    void setWidth(int32_t newWidth);

    // The sum of the line heights: the scroll offset at rest is its negative.
    int32_t totalLineHeight() const;

    bool relayoutPending = false;
    bool held = false;
    bool clickable = true;
    bool copyOnDoubleClick = false;
    uint32_t lastPressTime = 0;
    int32_t wheelMode = 0;
    MessageLine* highlightedLine = nullptr;
    uint32_t highlightStart = 0;
    uint32_t defaultColour = 0x3030FF;
    int32_t width = 300, height = 200;
    int32_t homeX = 100, homeY = 100;
    int32_t marginX = 3, marginY = 3;
    int32_t lineSpacing = 3;
    int32_t lastX = 100, lastY = 100;
    font* fnt = nullptr;
    std::vector<std::unique_ptr<MessageLine>> lines; // oldest first
    int32_t scrollOffset = 0;
    TimerHandle scrollTimer = 0;
    double scrollRate = 50.0; // ms per pixel
    int32_t alignment = PANE_ALIGN_LEFT;
    std::unique_ptr<scrollbar> bar;
    int32_t capacity = MESSAGE_PANE_CAPACITY;
    std::unique_ptr<menu> scrollButton;
    bool wordWrap = false;
    // A line wider than the pane is drawn smaller, so that it shows whole
    // (a pane too narrow to wrap its value, as the info pane on small
    // screens).
    bool shrinkToFit = false;
    // ms a line of the newest message stands whole in view before the
    // message's later lines may push it out of the top; 0 scrolls every line
    // in at once.
    uint32_t readingMs = 0;
    // The newest lines that wait below the bottom edge for their turn to
    // scroll in.
    size_t waitingLines() const { return waiting_; }

private:
    void addLine(const char* piece, uint32_t colour, bool first, const char* whole, sprite* icon,
                 int32_t iconFrame, int32_t iconX, int32_t iconY);
    void appendLine(std::unique_ptr<MessageLine> line);
    void scrollIn(int32_t h);
    bool barUsable() const;
    void applyWheel(int32_t x, int32_t y);
    void applyDrag();
    bool updateScrollButton(bool show, int32_t x, int32_t y);
    void removeTimer();
    // Starts the scroll of waiting lines while each may come in now.
    void scrollInWaiting();
    bool mayScrollIn(const MessageLine& next) const;
    int32_t previousPointerY = 0;
    size_t waiting_ = 0;
    uint32_t message_ = 0;
    bool drawnSinceAdd_ = true;
    bool paced_ = true; // off while a relayout adds the lines again
};

class MessagePaneSet {
public:
    MessagePaneSet();
    void setDefaultFont();
    void drawAll();
    // " " in each pane's default colour.
    void addSpacer();
    bool isAnyScrolling() const;
    void clearAll();

    std::vector<std::unique_ptr<MessagePane>> panes;
};

// The large HUD font, or another font when it is not loaded.
font* hud_large_font();
