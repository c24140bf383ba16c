#pragma once
// HudChatLink: what the HUD chat asks of the network game. A game client
// and a game host each hand the HUD received lines (the HUD takes at most
// one from each a frame) and take the lines the player types. The network
// level fills g_hudChatLinks when the program starts; a link answers
// nothing until the network game has lines to give.

#include <string>

#include "host/chat_line.h"

class HudChatLink {
public:
    virtual ~HudChatLink() = default;
    // The oldest received line into *out; false when none waits.
    virtual bool takeLine(ChatLine* out) {
        (void)out;
        return false;
    }
    // A typed line: a client sends it to the host, the host to every client.
    virtual void sendLine(const std::string& text) { (void)text; }
    // The host asked its chat pane to be cleared since the last call.
    virtual bool takeClearRequest() { return false; }
    // A host notice to every client; false when none was sent (not a host,
    // or its game is being played).
    virtual bool postNotice(const char* text) {
        (void)text;
        return false;
    }
    // The host's game is being played (its state 3).
    virtual bool playing() { return true; }
};

struct HudChatLinks {
    HudChatLink* (*client)() = nullptr;
    HudChatLink* (*host)() = nullptr;
};
extern HudChatLinks g_hudChatLinks;

inline HudChatLink* hud_chat_client() {
    return g_hudChatLinks.client ? g_hudChatLinks.client() : nullptr;
}
inline HudChatLink* hud_chat_host() {
    return g_hudChatLinks.host ? g_hudChatLinks.host() : nullptr;
}
