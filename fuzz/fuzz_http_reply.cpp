// Fuzzes the reply conventions of the web services on arbitrary replies:
// the body, key and value lines, the status, the error and info texts in
// every language, and the service locator's reading of its reply. Besides
// crashes it traps on a value longer than its 199 characters and on a
// locator answer that names no plain host or no port 1..65535.
#include "online/http_client.h"
#include "online/service_locator.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!data || size > (1 << 20)) return 0;
    const std::string reply(reinterpret_cast<const char*>(data), size);
    const std::string body = http_reply_body(reply);
    std::string value;
    for (const char* key : {"status", "count", "info_ru", "ip", "ipd"})
        if (http_reply_value(body, key, &value) && value.size() > 199) __builtin_trap();
    http_reply_status_ok(body);
    for (int language = 0; language < 4; ++language) {
        if (http_reply_error_text(reply, language).size() > 199) __builtin_trap();
        if (http_reply_info_text(body, language).size() > 199) __builtin_trap();
    }
    ServiceLocator locator;
    if (locator.readReply(reply)) {
        if (!locator.host.empty() && !service_host_name_valid(locator.host)) __builtin_trap();
        if (locator.port < 1 || locator.port > 65535) __builtin_trap();
    }
    return 0;
}
