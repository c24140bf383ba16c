// Fuzzes the text-mode reader: the input is read as a CRLF text file with
// fgetc and with fread in odd-sized pieces. Besides crashes it traps on
// broken promises: both read the same text,
// which is the input with every CR LF pair turned into LF and nothing else
// changed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/text_file.h"

#include "fuzz_data_home.h"

namespace {

std::string expected_text(const uint8_t* data, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        out.push_back(static_cast<char>(data[i]));
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1 << 16)) return 0;
    // A regular file in the run's private home, as the reader requires.
    static const std::string path = fuzz_scratch_folder("text") + "/in.txt";
    {
        FILE* out = std::fopen(path.c_str(), "wb");
        if (!out) return 0;
        if (size > 0) std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    const std::string want = expected_text(data, size);

    FILE* f = platform::text_file_open(path.c_str(), "r");
    if (!f) std::abort();
    std::string byChar;
    for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f))
        byChar.push_back(static_cast<char>(c));
    std::fclose(f);

    f = platform::text_file_open(path.c_str(), "rt");
    if (!f) std::abort();
    std::string byPiece;
    char piece[7];
    size_t got;
    while ((got = std::fread(piece, 1, sizeof piece, f)) > 0)
        byPiece.append(piece, got);
    std::fclose(f);

    if (byChar != want || byPiece != want) std::abort();
    return 0;
}
