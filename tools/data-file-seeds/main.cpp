// Writes the seed corpus of the data-file fuzz target: valid files of both
// header kinds and damaged ones. Usage: data-file-seeds <folder>
// The valid data file comes from the game's own writer; the old lake-file
// kind is never written by the game, so it is put together here.
#include "core/data_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Appends the lowest byte first: 0x01020304 becomes 04 03 02 01.
void put32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Overwrites four bytes in place, in the same byte order as put32. The caller must make sure that
// at + 4 does not pass the end.
void set32(Bytes& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// A file that cannot be opened gives an empty result, not an error.
Bytes load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool save(const std::string& folder, const char* name, const Bytes& content) {
    std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(content.data()),
              static_cast<std::streamsize>(content.size()));
    return static_cast<bool>(out);
}

// Old lake file: its own header and the kind-1 checksum rule throughout.
Bytes lake_file() {
    const char head[] = "Pro Vetrki lakefile\nCopyright seed lake\n";
    Bytes b(head, head + sizeof head - 1);
    struct {
        const char* name;
        const char* data;
    } entries[] = {{"STRINGINFO_FI", "Seed lake\0"}, {"VISUAL_MAP", "\x0a\x05<map>\x01\x02"}};
    for (const auto& e : entries) {
        // The terminating NUL counts as data. Both entries come to 10 bytes: "Seed lake" is 9 plus
        // 1, and the binary one is 2 + 5 + 2 plus 1.
        size_t n = std::strlen(e.data) + 1;
        b.push_back('<');
        b.insert(b.end(), e.name, e.name + std::strlen(e.name));
        b.push_back('>');
        put32(b, static_cast<uint32_t>(n));
        b.insert(b.end(), e.data, e.data + n);
        put32(b, datafile_checksum(e.data, static_cast<int64_t>(n), DATAFILE_KIND_LAKEFILE));
    }
    // The closing checksum covers everything so far, including the header and the entries' own
    // checksums, so it has to be appended last.
    put32(b, datafile_checksum(b.data(), static_cast<int64_t>(b.size()), DATAFILE_KIND_LAKEFILE));
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    const std::string temp = folder + "/.writer.tmp";

    DataFile out;
    // Four little-endian bytes holding 3. The literal adds a fifth, its NUL, so the length is
    // passed as 4 and not as sizeof.
    const char total[] = "\x03\x00\x00\x00";
    const char record[] = "a record <with> tag-like bytes";
    // 0x3C and 0x3E are '<' and '>', so tag characters turn up inside binary data as well as in
    // the text record.
    const uint8_t binary[] = {0, 1, 2, 0x3C, 0x3E, 0xFF, 0x80, 0x5A};
    if (out.create(temp.c_str()) != 0 || out.writeEntry("Total", total, 4) != 0 ||
        out.writeEntry(" ", record, sizeof record) != 0 ||
        out.writeEntry("GAMEDATA_TEAMINFO", binary, sizeof binary) != 0 ||
        out.writeEntry("EMPTY", nullptr, 0) != 0 || out.finish() != 0) {
        std::fprintf(stderr, "cannot write %s\n", temp.c_str());
        return 1;
    }
    const Bytes valid = load(temp);
    // Reuses the same path, which is why the first file was loaded beforehand. With no writeEntry
    // between create and finish, the result has no entries.
    if (out.create(temp.c_str()) != 0 || out.finish() != 0) return 1;
    const Bytes headerOnly = load(temp);
    std::remove(temp.c_str());

    // Offsets inside the valid file: the first entry's length field and data.
    const size_t firstLength = DATAFILE_HEADER_SIZE + 1 + 5 + 1;
    // Steps over the first entry's length (4), data (4) and checksum (4), then the three-byte tag
    // "< >". Both offsets depend on the names, sizes and order of the entries written above.
    const size_t secondLength = firstLength + 4 + 4 + 4 + 3;

    Bytes truncated(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2));
    Bytes negative = valid;
    // Read as a signed 32-bit number this is -256.
    set32(negative, secondLength, 0xFFFFFF00u);
    Bytes huge = valid;
    // The largest positive signed 32-bit length, far beyond the end of the file.
    set32(huge, firstLength, 0x7FFFFFFFu);
    Bytes badEntry = valid;
    // Four bytes past the length field lies the first data byte, which turns from 0x03 into 0x43
    // while the stored checksums stay as they were.
    badEntry[firstLength + 4] ^= 0x40;
    Bytes badFile = valid;
    badFile.back() ^= 0x01;
    // Keeps the real header so that a reader gets as far as the 230-character tag. One data byte
    // and a zero checksum follow, with no closing file checksum.
    Bytes longTag(valid.begin(), valid.begin() + DATAFILE_HEADER_SIZE);
    longTag.push_back('<');
    longTag.insert(longTag.end(), 230, 'N');
    longTag.push_back('>');
    put32(longTag, 1);
    longTag.push_back('x');
    put32(longTag, 0);
    const char unknownHead[] = "Pro Vetrki datafile v003\n<Total>\x04\x00\x00\x00";
    const Bytes unknown(unknownHead, unknownHead + sizeof unknownHead - 1);
    const Bytes shortFile(valid.begin(), valid.begin() + 10);
    const Bytes lake = lake_file();
    Bytes lakeTruncated = lake;
    // Nine bytes are the file checksum (4), the last entry's checksum (4) and the final data byte,
    // so the cut falls inside that entry's data.
    lakeTruncated.resize(lakeTruncated.size() - 9);

    struct {
        const char* name;
        // Held by reference, so the byte vectors above must stay alive until the loop below is
        // done.
        const Bytes& content;
    } seeds[] = {
        {"valid_datafile.dat", valid},
        {"valid_header_only.dat", headerOnly},
        {"valid_lakefile.ves", lake},
        {"truncated.dat", truncated},
        {"truncated_lakefile.ves", lakeTruncated},
        {"negative_length.dat", negative},
        {"huge_length.dat", huge},
        {"bad_entry_checksum.dat", badEntry},
        {"bad_file_checksum.dat", badFile},
        {"long_tag.dat", longTag},
        {"unknown_header.dat", unknown},
        {"short.dat", shortFile},
    };
    // Stops at the first file that fails; those already written stay in the folder.
    for (const auto& s : seeds) {
        if (!save(folder, s.name, s.content)) {
            std::fprintf(stderr, "cannot write %s/%s\n", folder.c_str(), s.name);
            return 1;
        }
    }
    return 0;
}
