// Dropped players on a loopback host: a lobby drop frees the slot, a drop
// during a game keeps the place for 60 s and a RECONNECT_REQ from the same
// address takes it back with what was queued meanwhile; other addresses,
// live places and wrong keys are denied, and five denials ban the address.

#include <gtest/gtest.h>

#include "host_test_support.h"

namespace {

// 0 means the place is given back and 1 that it is denied, read from byte 12 of the answer. 99
// stands for no answer at all, so a silent host fails a test that expects either.
uint32_t reconnect_answer(HostPeer& peer, GameServer& host, uint32_t key) {
    peer.send(value_message_write(RECONNECT_REQ, key));
    std::vector<uint8_t> answer;
    if (!peer.await(host, RECONNECT_RESP, &answer)) return 99;
    return payload_u32(answer, 12);
}

// State 3 is a place held for its player, 2 a live one. A slot that has been freed gives null and
// never counts as held, so the wait then runs out and returns false.
bool dropped_to_held(TestHost& host, int32_t slot) {
    return wait_until([&] {
        host.update();
        GameClientInfo* c = host.client(slot);
        return c && c->connectionState == 3;
    });
}

TEST(HostReconnect, LobbyDropFreesTheSlot) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    HostPeer peer;
    ASSERT_TRUE(peer.connect(host.port(), 2));
    ASSERT_TRUE(peer.join(host, "Muikku"));
    host.lines();
    // Without setGamePhase(3) the host is in its lobby, so this drop ends the place and leaves
    // nothing to reconnect to.
    peer.raw.close();
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(peer.slot) == nullptr;
    }));
    EXPECT_TRUE(host.hasLine("Muikku has left the game."));
    EXPECT_TRUE(host.reconnecting().empty());
}

TEST(HostReconnect, GameDropIsHeldAndRestoredWithQueuedTraffic) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.setGamePhase(3);
    HostPeer away, other;
    ASSERT_TRUE(away.connect(host.port(), 2));
    ASSERT_TRUE(away.join(host, "Siika"));
    ASSERT_TRUE(other.connect(host.port(), 3));
    ASSERT_TRUE(other.join(host, "Taimen"));
    // The pointer is kept over the drop: the client must be the same object when the player
    // returns. Its admin right is set here to show that it does not survive the reconnect.
    GameClientInfo* held = host.client(away.slot);
    held->admin = 1;
    host.lines();

    away.raw.close();
    ASSERT_TRUE(dropped_to_held(host, away.slot));
    EXPECT_TRUE(world.log.has("Client dropped to RECONNECTING."));
    EXPECT_TRUE(host.hasLine("Connection to player is lost: Siika"));
    ASSERT_EQ(host.reconnecting().size(), 1u);
    host.sendPrivateLine(held, "Isäntä", "while you were away", 0);

    HostPeer back;
    // The same address number as away, 2, since the place goes back only to its own address. back
    // never joins, so its slot is filled in by hand after the answer.
    ASSERT_TRUE(back.connect(host.port(), 2));
    EXPECT_EQ(reconnect_answer(back, host, away.key), 0u);
    back.slot = away.slot;
    ASSERT_TRUE(wait_until([&] {
        host.update();
        back.drain();
        for (const PublicChat& line : back.chats())
            if (line.text == "while you were away") return true;
        return false;
    }));
    EXPECT_EQ(host.client(away.slot), held);
    EXPECT_EQ(held->connectionState, 2);
    EXPECT_EQ(held->admin, 0);
    EXPECT_TRUE(host.reconnecting().empty());
    EXPECT_TRUE(host.hasLine("Connection is restored: Siika"));

    back.chat("back again");
    ASSERT_TRUE(wait_until([&] {
        host.update();
        other.drain();
        for (const PublicChat& line : other.chats())
            if (line.text == "back again") return line.name == "Siika";
        return false;
    }));
}

TEST(HostReconnect, HeldPlaceEndsAfterSixtySeconds) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.setGamePhase(3);
    HostPeer peer;
    ASSERT_TRUE(peer.connect(host.port(), 2));
    ASSERT_TRUE(peer.join(host, "Made"));
    peer.raw.close();
    ASSERT_TRUE(dropped_to_held(host, peer.slot));
    // The test moves the world's clock instead of waiting: at 59 s the place is still held, and
    // 59000 + 1500 ms makes 60.5 s, past the limit.
    world.advance(59000);
    for (int i = 0; i < 5; ++i)
        host.update();
    EXPECT_NE(host.client(peer.slot), nullptr);
    world.advance(1500);
    ASSERT_TRUE(wait_until([&] {
        host.update();
        return host.client(peer.slot) == nullptr;
    }));
    EXPECT_TRUE(world.log.has("Reconnect timeout. Disconnect."));
    EXPECT_TRUE(host.reconnecting().empty());
    HostPeer late;
    ASSERT_TRUE(late.connect(host.port(), 2));
    EXPECT_EQ(reconnect_answer(late, host, peer.key), 1u);
}

TEST(HostReconnect, OnlyHeldPlacesFromTheirOwnAddressAndDenialsBan) {
    HostWorld world;
    TestHost host(world.log.folder);
    ASSERT_TRUE(host.startAndWait());
    host.setGamePhase(3);
    HostPeer owner;
    ASSERT_TRUE(owner.connect(host.port(), 2));
    ASSERT_TRUE(owner.join(host, "Nahkiainen"));

    HostPeer thief;
    ASSERT_TRUE(thief.connect(host.port(), 3));
    // A live place is not taken over, even with the right key.
    EXPECT_EQ(reconnect_answer(thief, host, owner.key), 1u);
    EXPECT_EQ(host.client(owner.slot)->connectionState, 2);

    owner.raw.close();
    ASSERT_TRUE(dropped_to_held(host, owner.slot));
    // Another address with the right key, then wrong keys.
    EXPECT_EQ(reconnect_answer(thief, host, owner.key), 1u);
    EXPECT_FALSE(host.isBanned("127.0.0.3", "", 0));
    // Denials so far are two, for the live place and for the wrong address; the three wrong keys
    // make five. XOR with a number other than 0 always alters the key, and the fifth request still
    // gets its answer of 1.
    for (uint32_t wrong : {1u, 2u, 3u})
        EXPECT_EQ(reconnect_answer(thief, host, owner.key ^ wrong), 1u);
    EXPECT_TRUE(host.isBanned("127.0.0.3", "", 0));
    EXPECT_TRUE(world.log.has("RECONNECT_REQ denied."));

    HostPeer back;
    ASSERT_TRUE(back.connect(host.port(), 2));
    EXPECT_EQ(reconnect_answer(back, host, owner.key), 0u);
}

} // namespace
