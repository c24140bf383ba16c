#pragma once
// The one UTF-8 codec: the window's text input and clipboard and the game's
// character-set conversions decode with it.

#include <cstdint>
#include <string>

namespace platform {

// Decodes the UTF-8 sequence at p into c and moves p past it; false (p past
// the bytes it could use) for a malformed one. The text must end with a 0
// byte, which no sequence runs over.
bool utf8_decode(const unsigned char*& p, uint32_t& c);

// UTF-16 (surrogate pairs joined; a lone surrogate becomes U+FFFD) to UTF-8.
std::string utf16_to_utf8(const char16_t* units);
// UTF-8 to UTF-16; every malformed sequence becomes U+FFFD.
std::u16string utf8_to_utf16(const char* text);

} // namespace platform
