// What the game client tells the host of the own tackle and catch bag, and
// the host's rod set-up put back on the own rods of a re-joining player.
#include <cstring>

#include "net/game_message_header.h"
#include "net/messages/game_messages.h"
#include "net/messages/message_catalogue.h"
#include "net/net_message.h"
#include "netplay/game_client.h"
#include "people/pussi.h"
#include "tackle/tackle_box.h"

namespace {

// The rod set-up's settings byte: the bait's life above its state.
constexpr uint8_t ROD_SETUP_NONE = 0xFF;
// Compared with the whole settings byte, not with the life alone: 23 is life 5 with state 3, so a
// byte of 24 or more is restored as BAIT_LIFE_FRESH.
constexpr int32_t ROD_SETUP_LIFE_CAP = 23;

// Copies the serialized bag into a vector and deletes the array that serialize_v0 returned. A null
// bag or an empty block gives an empty vector, so the caller sends a length of 0.
std::vector<uint8_t> bag_block(pussi* bag) {
    if (!bag) return {};
    int32_t size = 0;
    uint8_t* block = bag->serialize_v0(&size);
    std::vector<uint8_t> out;
    if (block && size > 0) out.assign(block, block + size);
    delete[] block;
    return out;
}

} // namespace

void GameClient::sendBaitUsage(TackleBox* box) {
    if (!box) return;
    // All ten amounts go into the message; a bait missing from the box stays 0.
    int16_t amounts[10] = {};
    for (int32_t i = 0; i < 10 && i < BAIT_COUNT; ++i)
        if (BaitItem* b = box->baits[i]) amounts[i] = static_cast<int16_t>(b->amount());
    NetMessage* m = message_of(bait_usage_write(amounts));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::sendRodSetup(TackleBox* box) {
    if (!box || protocolLevel < 53) return;
    RodSetupBody r;
    for (int32_t k = 0; k < ROD_COUNT; ++k) {
        const RodSlot* rod = box->rods[k];
        const Lure* lure = rod ? rod->lure : nullptr;
        // A rod without a lure keeps the values a fresh RodSetupBody starts with.
        if (!lure) continue;
        r.group[k] = static_cast<uint8_t>(lure->group);
        r.index[k] = static_cast<uint8_t>(lure->index);
        if (lure->bait && lure->bait->number != BAIT_NONE) {
            r.bait[k] = static_cast<uint8_t>(lure->bait->number);
            // The state takes the low two bits and the life the bits above: life 3 with state 1
            // gives 13, which applyRodSetup splits back into 3 and 1.
            r.settings[k] = static_cast<uint8_t>((lure->baitLife << 2) | (lure->baitState & 3));
        }
    }
    r.selected = static_cast<uint8_t>(box->activeRod);
    NetMessage* m = message_of(rod_setup_write(r));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

bool GameClient::applyRodSetup(TackleBox* box) {
    // The move uses the stored set-up up, even when the box is null. Another call returns false
    // until onRodSetup has stored a new one.
    std::unique_ptr<RodSetupBody> r = std::move(rodSetup_);
    if (!r || !box) return false;
    for (int32_t k = 0; k < ROD_COUNT; ++k) {
        // selectLure takes no rod number, so the rod must be made active before its lure is
        // chosen.
        if (box->setActiveRod(k) != 0) continue;
        RodSlot* rod = box->rods[k];
        const int32_t group = r->group[k], index = r->index[k];
        // Only a lure of the box: 3 groups of 16.
        if (group >= LURE_GROUP_COUNT || index >= LURES_PER_GROUP ||
            box->selectLure(group, index, LURE_CHOICE_MIRRORED) != 0) {
            rod->lure = nullptr;
            continue;
        }
        Lure* lure = rod->lure;
        if (!lure) continue;
        const uint8_t bait = r->bait[k], settings = r->settings[k];
        if (bait >= BAIT_COUNT || settings == ROD_SETUP_NONE) {
            lure->bait = box->baits[BAIT_NONE];
            lure->baitLife = lure->baitState = 0;
            continue;
        }
        BaitItem* item = box->baits[bait];
        if (!item || !lure->acceptsBait(item->kind)) continue;
        lure->bait = item;
        lure->baitState = settings & 3;
        lure->baitLife = settings > ROD_SETUP_LIFE_CAP ? BAIT_LIFE_FRESH : settings >> 2;
    }
    // The loop left another rod active, so the host's selection is put back last, with rod 1 when
    // that number is refused.
    if (box->setActiveRod(r->selected) != 0) box->setActiveRod(1);
    box->updateBaitClasses();
    return true;
}

void GameClient::sendFishBagError(pussi* own, pussi* host) {
    const std::vector<uint8_t> a = bag_block(own), b = bag_block(host);
    NetMessage* m =
        message_of(fish_bag_error_write(a.data(), a.size(), b.data(), b.size(), catchesSent));
    game_message_request_ack(m, &ackCounter);
    send(m);
}

void GameClient::onRodSetup(NetMessage* m) {
    RodSetupBody r;
    // Reading into a local body first keeps an earlier stored set-up intact when this message
    // cannot be read.
    if (rod_setup_read(m->payload(), m->payloadLength, &r) != MESSAGE_OK) return;
    if (!rodSetup_) rodSetup_ = std::make_unique<RodSetupBody>();
    *rodSetup_ = r;
}
