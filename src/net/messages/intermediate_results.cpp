/*
 * Turns interim standings into a byte block and back. buildMessage lays out a 16-byte header and
 * one key/value pair per entry. readMessage checks size, version and pair count before it stores
 * the first pair, and entries hands the stored pairs out again as a list.
 */
#include "net/messages/intermediate_results.h"

#include "core/byte_reader.h"

std::vector<uint8_t> IntermediateResults::buildMessage(int32_t seconds, uint16_t gameType,
                                                       const std::vector<ResultEntry>& entries) {
    ByteWriter w;
    w.u32(static_cast<uint32_t>(INTERMEDIATE_RESULTS_HEADER + 8 * entries.size()));
    w.u32(0);
    w.i32(seconds);
    w.u16(gameType);
    w.u16(static_cast<uint16_t>(entries.size()));
    for (const ResultEntry& e : entries) {
        w.i32(e.key);
        w.i32(e.value);
    }
    return std::move(w.data());
}

bool IntermediateResults::readMessage(const uint8_t* block, int64_t* available) {
    clear();
    const int64_t given = available ? *available : -1;
    // A block whose size the caller does not know is not read at all.
    if (!block || given < 0) return false;
    if (given < 2) {
        *available = 0;
        return false;
    }
    ByteReader r(block, static_cast<size_t>(given));
    const uint32_t size = r.u32();
    // A block cut short leaves *available as it was given; the refusals further down set it to the
    // block's own size.
    if (!r.ok() || static_cast<int64_t>(size) > given) return false;
    const uint32_t version = r.u32();
    if (version != 0) {
        *available = size;
        return false;
    }
    const int32_t secondsLeft = r.i32();
    const uint16_t type = r.u16();
    const uint16_t k = r.u16();
    // Three pairs need 16 + 8 * 3 = 40 bytes. A larger size passes too, and the bytes behind the
    // last pair are not read.
    if (!r.ok() || static_cast<uint64_t>(size) < INTERMEDIATE_RESULTS_HEADER + 8ull * k ||
        k > INTERMEDIATE_RESULTS_MAX_PAIRS) {
        *available = size;
        return false;
    }
    ByteReader body(block, size);
    body.skip(INTERMEDIATE_RESULTS_HEADER);
    for (uint32_t i = 0; i < k; ++i) {
        const int32_t key = body.i32();
        const int32_t value = body.i32();
        // Widening through intptr_t keeps the sign, so the narrowing cast in entries() gives -1
        // back as -1.
        pairs.setByPointer(reinterpret_cast<const void*>(static_cast<intptr_t>(key)), value);
    }
    seconds = secondsLeft;
    gameType = type;
    *available = size;
    return true;
}

void IntermediateResults::clear() {
    // seconds and gameType keep the values of the last block read.
    pairs.clear();
}

std::vector<ResultEntry> IntermediateResults::entries() const {
    std::vector<ResultEntry> out;
    List& list = const_cast<List&>(pairs.list);
    for (ListNode* node = list.head->next; node != list.tail; node = node->next) {
        const Pair* pair = static_cast<const Pair*>(node->item);
        out.push_back({static_cast<int32_t>(reinterpret_cast<intptr_t>(pair->key)), pair->value});
    }
    return out;
}
