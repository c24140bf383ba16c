/*
 * Builds game messages and judges arriving ones. A sender numbers a message from its per-peer
 * counter; the receiver's check() reports that number in *ackToSend, ack_message_new() carries it
 * back, and ack_message_number() reads it out. Counter and filter must each stay with one peer, or
 * numbers of different peers would mix.
 */
#include "net/game_message_header.h"

#include <cstring>

#include "core/debug_log.h"
#include "net/net_constants.h"

int32_t next_ack_number(int32_t* counter) {
    ++*counter;
    // After 50 comes 1, never 0, because 0 means that no acknowledgement is wanted.
    if (*counter < ACK_NUMBER_FIRST || *counter > ACK_NUMBER_LAST) *counter = ACK_NUMBER_FIRST;
    return *counter;
}

NetMessage* game_message_new(uint16_t id, int32_t payloadLength) {
    NetMessage* m =
        new NetMessage(payloadLength < GAME_HEADER_SIZE ? GAME_HEADER_SIZE : payloadLength);
    m->setMessageId(id);
    return m;
}

void game_message_request_ack(NetMessage* message, int32_t* counter) {
    message->needsAck = 1;
    message->ackNumber = next_ack_number(counter);
}

NetMessage* ack_message_new(int32_t number, uint16_t clientIndex) {
    NetMessage* m = game_message_new(ACK_MSG, ACK_MSG_PAYLOAD);
    m->setClientIndex(clientIndex);
    uint8_t* body = m->payload() + GAME_HEADER_SIZE;
    for (int i = 0; i < 4; ++i)
        body[i] = static_cast<uint8_t>(static_cast<uint32_t>(number) >> (8 * i));
    // Set last, since the checksum covers the client index and the number written above.
    NetMessage::setChecksum(m);
    return m;
}

int32_t ack_message_number(const NetMessage* message) {
    if (!message || message->payloadLength < ACK_MSG_PAYLOAD) return -1;
    const uint8_t* body = message->payload() + GAME_HEADER_SIZE;
    // The top byte is widened to unsigned first, because shifting a value of 128 or more by 24
    // would overflow an int.
    return static_cast<int32_t>(body[0] | (body[1] << 8) | (body[2] << 16) |
                                (static_cast<uint32_t>(body[3]) << 24));
}

GameMessageVerdict GameMessageFilter::check(NetMessage* message, bool hasHandler,
                                            const char* invalidIdLine, int32_t* ackToSend) {
    *ackToSend = 0;
    if (!NetMessage::verifyChecksum(message)) {
        debug_log_line("LAN MESSAGE CHECKSUM ERROR!");
        debug_log_text_int("Message id: ", message ? message->messageId() : 0);
        return GAME_MESSAGE_DROP;
    }
    if (!hasHandler || message->messageId() > GAME_MESSAGE_ID_MAX) {
        debug_log_text_int(invalidIdLine ? invalidIdLine : "Invalid message id",
                           message->messageId());
        // Both drops leave lastAckReceived untouched, so a good copy sent later still counts as
        // new.
        return GAME_MESSAGE_DROP;
    }
    int32_t number = message->ackByte();
    if (number == 0) return GAME_MESSAGE_HANDLE;
    *ackToSend = number;
    // A repeat is still answered, as the earlier acknowledgement may have been lost. Numbers 7, 7,
    // 8 give handle, repeat, handle.
    bool repeat = number == lastAckReceived;
    lastAckReceived = number;
    if (repeat) {
        debug_log_line("Message already handled, ack.");
        return GAME_MESSAGE_REPEAT;
    }
    return GAME_MESSAGE_HANDLE;
}
