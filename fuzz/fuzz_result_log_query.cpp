// Reading a day file of the result logs for a query: any bytes as the file,
// with or without a begin time. The first line of the input is the begin
// time ("-" for none), its first byte also picks the JSON or text form.
#include <cstdlib>
#include <string>

#include "host/web/result_log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 1 << 20) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t line = input.find('\n');
    const std::string since = input.substr(0, line);
    const std::string file = line == std::string::npos ? std::string() : input.substr(line + 1);
    const bool json = (data[0] & 1) != 0;
    ResultLogTime begin;
    const bool hasSince = resultlog_read_time(since.c_str(), &begin);
    if (hasSince && (begin.month < 0 || begin.month > 99 || begin.minute > 99)) std::abort();
    for (int32_t count : {1, 5, 100}) {
        ResultExtract out;
        resultlog_extract_bytes(file, json, count, hasSince ? &begin : nullptr, &out);
        if (out.returned < 0 || out.returned > out.inFile) std::abort();
        if (!hasSince && out.returned > count) std::abort();
        // What is returned is the file's own tail (less a closing "]}").
        if (out.text.size() > file.size()) std::abort();
        if (!out.text.empty() && file.find(out.text) == std::string::npos) std::abort();
        if (out.returned == 0 && !out.text.empty()) std::abort();
    }
    return 0;
}
