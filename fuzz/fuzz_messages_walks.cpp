// Feeds the input to the readers of one family of game messages (the first
// byte picks the id): every reader must refuse what does not fit its sizes,
// counts and texts, keep its spans inside the payload, and a body it takes
// must come back from its writer as a body it takes again.
#include "message_reencode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_message_family(data, size, FAMILY_WALKS);
    return 0;
}
