#pragma once
// TextArea: the editable text field. A growable text in the game character
// set with a cursor, optional word wrapping, password masking that briefly
// shows the last typed character, a refusal of Cyrillic letters where only
// Latin names are allowed, copy with Ctrl+C, paste from a pointer pop-up, a
// blinking cursor and a short notice line. It takes its keys from the key
// queue and works with the on-screen keyboard. TextBox is a framed box with
// a caption and OK / Cancel; AdvancedTextBox adds a choice list.

#include <cstdint>
#include <string>
#include <vector>

#include "core/timer.h"

class font;
class menu;
class PopupBox;

constexpr int TEXT_AREA_COPY_MAX = 3999;
constexpr int32_t TEXT_AREA_NOTICE_MS = 2000;
constexpr int32_t TEXT_AREA_SHOW_TYPED_MS = 1000;
constexpr int32_t TEXT_AREA_BLINK_MS = 400;
constexpr uint32_t TEXT_AREA_LONG_PRESS_MS = 700;

// Pop-up states.
constexpr int32_t TEXT_POPUP_CLOSED = 0;
constexpr int32_t TEXT_POPUP_LONG_PRESS = 1;
constexpr int32_t TEXT_POPUP_OPEN = 2;

class TextArea {
public:
    TextArea() { init(); }
    // Removes the notice timer; slides the on-screen keyboard out when this
    // field had it.
    virtual ~TextArea();
    TextArea(const TextArea&) = delete;
    TextArea& operator=(const TextArea&) = delete;

    // Slot 1: input (while active) and drawing for one frame; the last key taken.
    virtual int run();

    void init();
    // Copies the text, cursor at its end; with removeBreaks the line breaks go first.
    void setText(const char* newText, bool removeBreaks);
    void stripLineBreaks();
    void wrapLines();
    void draw();
    void placeKeyboard();
    // The text without inserted line breaks, cut to the buffer size.
    void copyText(char* out, int32_t size) const;
    // Keys from the queue, oldest first: the last key taken (0 none). Esc
    // and special keys the field does not use stay in front for the screen.
    int takeKeys();
    // The paste pop-up and the tap that brings the keyboard.
    void pointerStep();
    // Pastes the clipboard: printable characters only, into the key queue.
    void paste();
    // The lines of the shown text (masked for passwords).
    std::string shownText() const;
    int32_t lineCount() const;
    const char* c_str() const { return text.c_str(); }
    int32_t length() const { return static_cast<int32_t>(text.size()); }

    bool popupEnabled = true;
    int32_t popupState = TEXT_POPUP_CLOSED;
    int32_t popupX = 0, popupY = 0, popupWidth = 0, popupHeight = 0;
    bool cursorOnlyWhenNonEmpty = false;
    float cursorHeightFactor = 1.0f;
    bool trimLeadingWhiteSpace = false;
    bool latinOnly = true;
    bool enterInsertsBreak = true;
    bool bottomAnchored = false;
    bool wordWrap = false;
    bool frameBox = false;
    uint32_t backgroundColour = 0x4D4D4D;
    int32_t maxInsertedBreaks = 100;
    std::string text; // game character set; line breaks are '\n'
    bool active = true;
    font* fnt = nullptr;
    int32_t cursor = 0;
    int32_t height = 20, width = 200, x = 0, y = 0;
    int32_t maxLength = -1;
    // The scale the field's text and cursor are drawn and wrapped at; the
    // font's own scale is put back afterwards.
    float textScale = 1.0f;
    uint8_t textColour[3] = {255, 255, 255};
    uint8_t cursorColour[3] = {255, 255, 255};
    uint32_t blinkTime = 0;
    bool cursorVisible = true;
    bool password = false;
    bool showPassword = false;
    bool keyboardOnTap = true;
    int32_t lastTypedPos = -1;
    uint32_t lastTypedTime = 0;
    TimerHandle noticeTimer = 0;
    int32_t noticeValue = 0;
    std::string notice;
    bool changed = false; // the text changed in the last run

protected:
    void insertChar(char c);
    void deleteAt(int32_t position);
    void textBecameEmpty();
    void showCursor();
    bool fieldHit() const;
    void drawPopup();
    void drawNotice();
    // The text and the cursor, with the font at the text scale.
    void drawText();
};

// The field that receives keys.
extern TextArea* g_focusedTextArea;
// In the focused field: the cursor onto column n of the first line.
void text_area_cursor_to_column(int32_t n);

class TextBox : public TextArea {
public:
    TextBox(int32_t screenWidth, int32_t screenHeight);
    ~TextBox() override;

    int run() override;
    // Slot 2: where the text field lies in the box.
    virtual void textRect(int32_t* outX, int32_t* outY, int32_t* outW, int32_t* outH);

    void initBox();
    void setBoxText(const char* newText);
    void setCaption(const char* newCaption);
    void createButtons(const char* okText, const char* cancelText);
    void layoutText(int32_t newWrapWidth);

    char caption[200] = {};
    uint32_t boxColour = 0x4D4D4D;
    uint32_t fieldColour = 0x5F5F5F;
    uint32_t frameColour = 0xFFFF9C;
    uint32_t buttonColour = 0xCEE8FF;
    uint32_t buttonHighlight = 0xFFFF9C;
    font* buttonFont = nullptr;
    font* textFont = nullptr;
    menu* buttons = nullptr;
    int32_t boxWidth = 0, boxHeight = 190, boxX = 0, boxY = 0;
    bool shown = true;
    int32_t wrapWidth = 0;
    int32_t alignment = 1; // 1 centred, 2 right, else left
    bool firstFrame = true;

protected:
    // The box, caption and field frame; then the field and the buttons.
    void drawBox();
    int runButtons(int fieldKey);
    void placeField();
};

// The shared text box of the screens that ask for one line.
extern TextBox* g_textBox;
void text_box_set_width(int32_t width, int32_t span);

class AdvancedTextBox : public TextBox {
public:
    AdvancedTextBox(int32_t screenWidth, int32_t screenHeight);
    ~AdvancedTextBox() override;

    int run() override;
    void textRect(int32_t* outX, int32_t* outY, int32_t* outW, int32_t* outH) override;

    // A choice entry: its text and its description shown under the field.
    struct Choice {
        std::string text;
        std::string description;
    };

    bool hasChoices = false;
    PopupBox* popup = nullptr;
    char choiceTitle[200] = {};
    menu* description = nullptr;
    std::vector<Choice> choices;
    int32_t chosen = -1;

    void showChosenDescription();
};

// Gives the box a choice list (a title and entries) or, with a null title
// or no entries, takes it away.
void advanced_text_box_set_choices(AdvancedTextBox* box, const char* title,
                                   const std::vector<AdvancedTextBox::Choice>* list,
                                   int32_t chosenIndex);
