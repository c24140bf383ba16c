#pragma once
// PopupBox: a box centred on the screen with a message, an optional list of
// choices and a Cancel button. Its owner draws it every frame while shown
// and reads the result: 13 a choice was clicked, 27 Esc, Cancel or a click
// outside the box (not in the first frame), else 0.

#include <cstdint>

#include "ui/widgets/menu.h"

class font;

constexpr int POPUP_MESSAGE_MAX = 199;

class PopupBox {
public:
    PopupBox() { init(); }
    ~PopupBox();
    PopupBox(const PopupBox&) = delete;
    PopupBox& operator=(const PopupBox&) = delete;

    void init();
    // Choices may be null (none); values (may be null) are handed back with
    // a clicked choice; an empty choice text is an invisible spacer.
    void setText(const char* message, const char* const* choices, const int32_t* values,
                 int32_t count, int32_t chosen, bool centred);
    // Draws and takes input; 13, 27 or 0 (always 0 while hidden).
    int draw(int32_t* index, int32_t* value);

    char message[POPUP_MESSAGE_MAX + 1] = {};
    uint32_t boxColour = 0x434343;
    uint32_t choiceColour = 0xBE9255;
    uint32_t chosenColour = 0xFFFF9C;
    uint32_t messageColour = 0xFFFF9C;
    uint32_t buttonColour = 0xCEE8FF;
    uint32_t buttonHighlight = 0xFFFF9C;
    font* messageFont = nullptr;
    font* buttonFont = nullptr;
    font* choiceFont = nullptr;
    menu* buttonMenu = nullptr;
    menu* choiceMenu = nullptr;
    int32_t width = 0, height = 0, x = 0, y = 0;
    bool shown = false;
    int32_t messageX = 20, messageY = 20;
    int32_t choicesX = 0, choicesY = 0;
    int32_t buttonX = 0, buttonY = 0;
    bool firstFrame = true;
};
