#pragma once
// The 8-byte header every game message starts its payload with, and the
// receiver's rules around it:
//
//   payload offset  width  field
//   0               2      message id (0..70)
//   2               2      client index (the client's slot on the host, 0 before registering)
//   4               2      checksum: XOR of the payload's 16-bit words, this field as 0
//   6               1      acknowledgement number: 0 none, else 1..50
//   7               1      0
//
// ACK_MSG (id 1) answers an acknowledgement number: payload 12 bytes, the
// number as an int32 after the header; it goes on the urgent queue and never
// asks for an acknowledgement itself.

#include <cstdint>

#include "net/net_message.h"

// Raises a sender's per-peer counter (0 at the start) and returns it: 1, 2 ..
// 50, then 1 again.
int32_t next_ack_number(int32_t* counter);

// A game message of the payload length (at least the header) with its id;
// client index 0, no acknowledgement.
NetMessage* game_message_new(uint16_t id, int32_t payloadLength);
// Makes the message ask for an acknowledgement with the counter's next number.
void game_message_request_ack(NetMessage* message, int32_t* counter);
// The acknowledgement of a number, checksum set, ready for the urgent queue.
NetMessage* ack_message_new(int32_t number, uint16_t clientIndex);
// The number an ACK_MSG answers; -1 when the payload is too short.
int32_t ack_message_number(const NetMessage* message);

// What a receiver does with an arrived game message.
enum GameMessageVerdict : int32_t {
    GAME_MESSAGE_HANDLE = 0, // run its handler
    GAME_MESSAGE_DROP = 1,   // bad checksum or no handler: free it, no acknowledgement
    GAME_MESSAGE_REPEAT = 2, // acknowledged again, already handled: free it
};

// The receiver's memory of one peer: the last acknowledgement number it got.
// Only one acknowledged message per connection is in flight at a time, so the
// last number is enough to recognise a resent copy.
struct GameMessageFilter {
    int32_t lastAckReceived = 0;

    // Checks an arrived message: the checksum ("LAN MESSAGE CHECKSUM ERROR!"
    // and its id logged on failure), then whether it has a handler (else the
    // side's own line and the id are logged), then its acknowledgement
    // number: *ackToSend gets the number to answer at once (0 none); the
    // same number as the last one marks a repeat ("Message already handled,
    // ack.").
    GameMessageVerdict check(NetMessage* message, bool hasHandler, const char* invalidIdLine,
                             int32_t* ackToSend);
};
