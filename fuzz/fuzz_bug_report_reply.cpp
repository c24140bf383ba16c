// The bug-report reply reader over any bytes: besides crashes it traps on
// an id outside 1..1000 taken as a success and on texts longer than their
// fields.
#include "online/bug_report_sender.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    BugReportSender sender;
    const int32_t id = sender.readReply(std::string(reinterpret_cast<const char*>(data), size));
    if (id != -1 && (id < 1 || id > 1000)) __builtin_trap();
    if (sender.infoText.size() > 199 || sender.statusText.size() > 199) __builtin_trap();
    return 0;
}
