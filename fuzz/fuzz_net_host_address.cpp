// Fuzzes the reader of data\NetHostAddress.dat with the input as the file's
// text. Besides crashes it traps when a text comes out unterminated or longer
// than 199 characters, or a port outside 1..65535.
#include "core/net_host_address.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace {

void check_text(const char* text) {
    if (strnlen(text, SERVICE_TEXT_SIZE) >= SERVICE_TEXT_SIZE) __builtin_trap();
}

void check_port(int32_t port) {
    if (port < 1 || port > 65535) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 20)) return 0;
    ServiceAddresses a;
    net_host_address_read_text(reinterpret_cast<const char*>(data), data ? size : 0, &a);
    for (const char* text :
         {a.netHost, a.netHostPage, a.netRecordsHost, a.netRecordsPage, a.netReportHost,
          a.netReportPage, a.netProxy, a.netProxyUser, a.netProxyPassword})
        check_text(text);
    for (int32_t port : {a.netHostPort, a.netRecordsPort, a.netReportPort, a.netProxyPort})
        check_port(port);
    return 0;
}
