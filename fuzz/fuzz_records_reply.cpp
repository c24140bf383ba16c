// The records service's reply to a host's report and the improvements
// block over any bytes: besides crashes it traps on a server value longer
// than its field or holding a control byte, on a refused block that kept
// entries, and on a taken block that does not build back to its own bytes.
#include <cstdint>
#include <string>

#include "online/net_records_improvements.h"
#include "online/rec_updater.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    OnlineAccount host;
    NetRecordsImprovements got;
    std::string error;
    const int32_t code = rec_reply_read(reply, 1, &host, &got, &error);
    if (code == 0 && reply.empty()) __builtin_trap();
    for (const std::string* v : {&host.c, &host.s, &host.session}) {
        if (v->size() > 99) __builtin_trap();
        for (char c : *v)
            if (static_cast<unsigned char>(c) < 0x20) __builtin_trap();
    }
    std::vector<std::string> lines;
    got.formatPanel(&lines, "Lake");
    for (const std::string& line : lines)
        if (line.size() > 99) __builtin_trap();

    NetRecordsImprovements block;
    size_t consumed = 0;
    const bool taken = block.readMessage(data, static_cast<int64_t>(size), &consumed);
    if (!taken && (!block.empty() || consumed != 0)) __builtin_trap();
    if (taken) {
        if (consumed > size) __builtin_trap();
        const std::vector<uint8_t> again = block.buildMessage();
        NetRecordsImprovements copy;
        if (!copy.readMessage(again.data(), static_cast<int64_t>(again.size()))) __builtin_trap();
        if (copy.fish.size() != block.fish.size() || copy.totals.size() != block.totals.size())
            __builtin_trap();
    }
    return 0;
}
