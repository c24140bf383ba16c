#pragma once
// Chat lines and their scramble.
//
// PUBLIC_CHAT_MSG (16), n = S + T + 34:
//   12 sender's slot (written by the host when relaying)  16 -1  20 kind
//   24 step key  25 start key  26 name offset (from 4): 28
//   28 text offset (from 4): 28 + S + 1  32 name, zero-ended  33 + S text
//   34 + S + T four spare bytes
// PRIVATE_CHAT_MSG (57), n = S1 + T1 + S2 + T2 + 40:
//   16 -1  20 kind 1  24, 25 keys  26 name 1 offset (32)  28 name 2 offset
//   30 text 1 offset  32 text 2 offset  36 name 1, text 1, name 2, text 2
//
// The scramble runs over frame offsets 32 (public) or 36 (private) up to n,
// never over the 4 bytes behind: a running key starts at the start key, each
// byte is XORed with it and then the step key is added. It is its own inverse.

#include <cstdint>
#include <string>
#include <vector>

#include "net/messages/message_body.h"

// Longest chat text a reader takes; a longer line is refused before any
// per-recipient work.
constexpr size_t CHAT_MAX_TEXT = 1000;
// Longest sender name or text of a private line (the host's greeting rides
// in one as the sender name).
constexpr size_t CHAT_MAX_PRIVATE_TEXT = 2000;
constexpr size_t PUBLIC_CHAT_SCRAMBLE_FROM = 32;
constexpr size_t PRIVATE_CHAT_SCRAMBLE_FROM = 36;

struct ChatKeys {
    uint8_t step = 5;
    uint8_t start = 5;
};
// Two key bytes in 5..254, the step key first, each 5 + the integer part of
// 250 x r with r a 30-bit fraction from the kernel's random bytes.
ChatKeys chat_keys_draw();
uint8_t chat_key_from_fraction(uint32_t fraction30);

// Scrambles (or unscrambles) the payload's region from the frame offset up to
// frame offset n with the keys stored at 24 and 25.
void chat_scramble(uint8_t* payload, size_t n, size_t frameFrom);
// Unscrambles a public line while checking that the bytes at nameEnd and
// textEnd (counted from frame offset 32) are zero and no other byte before
// textEnd is; both -1 only unscrambles. The region is unscrambled either way.
bool chat_unscramble_checked(uint8_t* payload, size_t n, int32_t nameEnd, int32_t textEnd);

struct PublicChat {
    uint32_t slot = 0;
    uint32_t kind = 0;
    ChatKeys keys;
    std::string name;
    std::string text;
};
std::vector<uint8_t> public_chat_write(uint32_t slot, uint32_t kind, const std::string& name,
                                       const std::string& text, ChatKeys keys);
// Reads a scrambled line: offsets below n, the texts zero-ended inside the
// region (the last byte counts as zero), the text at most CHAT_MAX_TEXT and
// the name at most 49 bytes (control bytes left out of it).
int32_t public_chat_read(const uint8_t* payload, size_t n, PublicChat* out);

struct PrivateChat {
    std::string name1, text1, name2, text2;
};
std::vector<uint8_t> private_chat_write(const PrivateChat& line, ChatKeys keys);
int32_t private_chat_read(const uint8_t* payload, size_t n, PrivateChat* out);
