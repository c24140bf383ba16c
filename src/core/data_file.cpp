#include "core/data_file.h"

#include "core/atomic_file.h"
#include "core/byte_reader.h"
#include "platform/file_sync.h"
#include "platform/text_file.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

const char kKind2Header[] = "Pro Vetrki datafile v002";
const char kKind1Header[] = "Pro Vetrki lakefile\nCopy";
// The header the program writes; no "<" in it, so tag scans pass over it.
const char kWrittenHeader[] = "Pro Vetrki datafile v002\nMade by Pro Vetrki 2 tools\n";
static_assert(sizeof(kWrittenHeader) - 1 == DATAFILE_HEADER_SIZE);
static_assert(sizeof(kKind2Header) - 1 == DATAFILE_KIND_BYTES);
static_assert(sizeof(kKind1Header) - 1 == DATAFILE_KIND_BYTES);

// A complete tag is "<", at most this many characters in all, then ">".
constexpr int kMaxTagChars = 200;

int kind_of_header(const uint8_t* bytes, int64_t size) {
    if (size < DATAFILE_KIND_BYTES) return DATAFILE_KIND_UNKNOWN;
    if (std::memcmp(bytes, kKind2Header, DATAFILE_KIND_BYTES) == 0) return DATAFILE_KIND_DATAFILE;
    if (std::memcmp(bytes, kKind1Header, DATAFILE_KIND_BYTES) == 0) return DATAFILE_KIND_LAKEFILE;
    return DATAFILE_KIND_UNKNOWN;
}

bool valid_entry_name(const char* name) {
    if (!name) return false;
    size_t n = strnlen(name, DATAFILE_MAX_NAME + 1);
    if (n == 0 || n > DATAFILE_MAX_NAME) return false;
    return std::memchr(name, '<', n) == nullptr && std::memchr(name, '>', n) == nullptr;
}

// Size of an open stream, leaving it at its first byte; -1 when unknown.
int64_t stream_size(FILE* f) {
    if (fseeko(f, 0, SEEK_END) != 0) return -1;
    off_t size = ftello(f);
    if (size < 0 || fseeko(f, 0, SEEK_SET) != 0) return -1;
    return static_cast<int64_t>(size);
}

// Bounded reading over a file of known size or over bytes in memory. No read
// goes past the size measured when the source was opened.
struct Cursor {
    FILE* file = nullptr;
    const uint8_t* mem = nullptr;
    int64_t size = 0;
    int64_t pos = 0;

    int64_t remaining() const { return size - pos; }

    bool read(void* out, int64_t n) {
        if (n < 0 || n > remaining()) return false;
        if (n == 0) return true;
        if (file) {
            if (fread(out, 1, static_cast<size_t>(n), file) != static_cast<size_t>(n)) return false;
        } else {
            std::memcpy(out, mem + pos, static_cast<size_t>(n));
        }
        pos += n;
        return true;
    }
    bool seek(int64_t to) {
        if (to < 0 || to > size) return false;
        if (file && fseeko(file, static_cast<off_t>(to), SEEK_SET) != 0) return false;
        pos = to;
        return true;
    }
    bool skip(int64_t n) { return n >= 0 && n <= remaining() && seek(pos + n); }
    bool i32(int32_t* v) {
        uint8_t b[4];
        if (!read(b, 4)) return false;
        *v = static_cast<int32_t>(load_le32(b));
        return true;
    }
    // Stops every later read, as at the end of the data.
    void end() { pos = size; }
};

enum class TagResult { Found, End, TooLong };

// The tag scan's state between pieces of the source.
struct TagScan {
    bool inTag = false;
    std::string* name = nullptr;
};

// Scans bytes [p, end) of the source; sets *used to the bytes taken and
// returns true when the scan ended there with *result. False: all taken,
// the scan goes on in the next piece. Runs are found with memchr, not byte
// by byte: the bytes outside a tag up to the next "<", and a name up to its
// first "<" or ">" within the limit (a damaged file is mostly such runs).
bool scan_tag_piece(TagScan& scan, const uint8_t* p, const uint8_t* end, bool stopOnLong,
                    size_t* used, TagResult* result) {
    const uint8_t* const begin = p;
    std::string& name = *scan.name;
    while (p < end) {
        if (!scan.inTag) {
            const auto* open = static_cast<const uint8_t*>(std::memchr(p, '<', end - p));
            if (!open) break;
            scan.inTag = true;
            name.clear();
            p = open + 1;
            continue;
        }
        // At most kMaxTagChars - 1 name bytes; the byte after them must close
        // the tag or open another.
        const size_t room = kMaxTagChars - 1 - name.size();
        const size_t window = std::min<size_t>(end - p, room + 1);
        const auto* close = static_cast<const uint8_t*>(std::memchr(p, '>', window));
        const auto* again = static_cast<const uint8_t*>(
            std::memchr(p, '<', close ? static_cast<size_t>(close - p) : window));
        if (again) {
            name.clear();
            p = again + 1;
        } else if (close) {
            name.append(reinterpret_cast<const char*>(p), close - p);
            *used = close + 1 - begin;
            *result = TagResult::Found;
            return true;
        } else if (window == room + 1) {
            name.append(reinterpret_cast<const char*>(p), room);
            p += window;
            if (stopOnLong) {
                *used = p - begin;
                *result = TagResult::TooLong;
                return true;
            }
            scan.inTag = false;
        } else {
            name.append(reinterpret_cast<const char*>(p), window);
            p += window;
        }
    }
    *used = end - begin;
    return false;
}

// Scans to the next complete tag and returns the name between "<" and ">".
// Outside a tag every byte but "<" is skipped; a "<" inside a tag restarts
// it. A tag running past the limit is abandoned (scanning goes on outside a
// tag) or, with stopOnLong, reported. Memory is scanned in one piece, a file
// in pieces read into a buffer; the cursor ends right after the tag.
TagResult next_tag(Cursor& in, std::string& name, bool stopOnLong) {
    TagScan scan;
    scan.name = &name;
    name.clear();
    TagResult result = TagResult::End;
    size_t used = 0;
    if (in.mem) {
        const bool ended =
            scan_tag_piece(scan, in.mem + in.pos, in.mem + in.size, stopOnLong, &used, &result);
        in.pos = ended ? in.pos + static_cast<int64_t>(used) : in.size;
        return ended ? result : TagResult::End;
    }
    uint8_t piece[1024];
    while (in.remaining() > 0) {
        const int64_t start = in.pos;
        const int64_t n = std::min<int64_t>(in.remaining(), sizeof piece);
        if (!in.read(piece, n)) break;
        if (scan_tag_piece(scan, piece, piece + n, stopOnLong, &used, &result)) {
            if (!in.seek(start + static_cast<int64_t>(used))) in.end();
            return result;
        }
    }
    in.end();
    return TagResult::End;
}

// Reads the length, data and checksum of the entry whose tag was just
// scanned. A length that is negative or runs past the end of the source is
// refused before anything is allocated; such a chain cannot be followed, so
// the cursor is put at the end.
std::vector<uint8_t> read_entry_body(Cursor& in, int kind, int* status) {
    std::vector<uint8_t> data;
    int32_t length = 0;
    if (!in.i32(&length) || length < 0 || static_cast<int64_t>(length) + 4 > in.remaining()) {
        in.end();
        *status = DATAFILE_READ_ERROR;
        return data;
    }
    if (length == 0) {
        // A well-formed empty entry: step over its checksum, report no data.
        if (!in.skip(4)) in.end();
        *status = DATAFILE_READ_ERROR;
        return data;
    }
    data.resize(static_cast<size_t>(length));
    int32_t stored = 0;
    if (!in.read(data.data(), length) || !in.i32(&stored)) {
        in.end();
        data.clear();
        data.shrink_to_fit();
        *status = DATAFILE_READ_ERROR;
        return data;
    }
    uint32_t computed = datafile_checksum(data.data(), length, kind);
    *status = computed == static_cast<uint32_t>(stored) ? DATAFILE_OK : DATAFILE_BAD_CHECKSUM;
    return data;
}

// Opens path for reading and measures it; false when either fails.
bool open_cursor(const char* path, Cursor& in) {
    if (!path) return false;
    FILE* f = platform::binary_file_open(path, "rb");
    if (!f) return false;
    int64_t size = stream_size(f);
    if (size < 0) {
        std::fclose(f);
        return false;
    }
    in.file = f;
    in.size = size;
    in.pos = 0;
    return true;
}

int read_kind(Cursor& in) {
    uint8_t head[DATAFILE_KIND_BYTES];
    if (!in.seek(0) || !in.read(head, sizeof head)) return DATAFILE_KIND_UNKNOWN;
    return kind_of_header(head, sizeof head);
}

bool write_all(FILE* f, const void* data, size_t n) {
    return n == 0 || std::fwrite(data, 1, n, f) == n;
}

// Creates path with the header folded into a fresh running checksum.
FILE* create_with_header(const char* path, DataFileWriterState* state, bool exclusive = false) {
    if (!path) return nullptr;
    FILE* f = exclusive ? platform::file_create_exclusive(path, nullptr)
                        : platform::binary_file_open(path, "wb");
    if (!f) return nullptr;
    *state = DataFileWriterState{};
    if (!write_all(f, kWrittenHeader, DATAFILE_HEADER_SIZE)) {
        std::fclose(f);
        return nullptr;
    }
    datafile_checksum_update(kWrittenHeader, DATAFILE_HEADER_SIZE, &state->checksum, &state->index,
                             DATAFILE_KIND_DATAFILE);
    return f;
}

} // namespace

void datafile_checksum_update(const void* data, int64_t length, uint32_t* checksum, int64_t* index,
                              int kind) {
    if (!data || length <= 0 || !checksum || !index) return;
    const uint8_t* b = static_cast<const uint8_t*>(data);
    uint32_t sum = *checksum;
    int64_t i = *index;
    if (kind == DATAFILE_KIND_DATAFILE) {
        for (int64_t k = 0; k < length; ++k, ++i)
            sum ^= static_cast<uint32_t>(b[k] ^ 0x5A) << static_cast<uint32_t>(i % 24);
    } else if (kind == DATAFILE_KIND_LAKEFILE) {
        for (int64_t k = 0; k < length; ++k, ++i) {
            uint32_t v = b[k];
            sum += (i % 2 == 0) ? ~v : v;
        }
    } else {
        i += length;
    }
    *checksum = sum;
    *index = i;
}

uint32_t datafile_checksum(const void* data, int64_t length, int kind) {
    uint32_t sum = 0;
    int64_t index = 0;
    datafile_checksum_update(data, length, &sum, &index, kind);
    return sum;
}

uint32_t datafile_checksum_kind2(const void* data, int64_t length) {
    return datafile_checksum(data, length, DATAFILE_KIND_DATAFILE);
}

int datafile_write_entry(DataFileWriterState* state, FILE* file, const char* name, const void* data,
                         int32_t length) {
    if (!state || !file || !valid_entry_name(name) || length < 0 || (length > 0 && !data))
        return -1;
    size_t n = std::strlen(name);
    std::string head;
    head.reserve(n + 6);
    head.push_back('<');
    head.append(name, n);
    head.push_back('>');
    uint8_t len[4];
    store_le32(len, static_cast<uint32_t>(length));
    head.append(reinterpret_cast<const char*>(len), 4);
    uint8_t tail[4];
    store_le32(tail, datafile_checksum_kind2(data, length));

    if (!write_all(file, head.data(), head.size()) ||
        !write_all(file, data, static_cast<size_t>(length)) || !write_all(file, tail, 4))
        return -1;
    datafile_checksum_update(head.data(), static_cast<int64_t>(head.size()), &state->checksum,
                             &state->index, DATAFILE_KIND_DATAFILE);
    datafile_checksum_update(data, length, &state->checksum, &state->index, DATAFILE_KIND_DATAFILE);
    datafile_checksum_update(tail, 4, &state->checksum, &state->index, DATAFILE_KIND_DATAFILE);
    return 0;
}

// --- DataFile ---

DataFile::~DataFile() {
    close();
}

int DataFile::create(const char* path) {
    close();
    file_ = create_with_header(path, &state_);
    if (!file_) {
        state_ = DataFileWriterState{};
        return -1;
    }
    open_ = true;
    writing_ = true;
    kind_ = DATAFILE_KIND_DATAFILE;
    return 0;
}

int DataFile::createExclusive(const char* path) {
    close();
    file_ = create_with_header(path, &state_, true);
    if (!file_) {
        state_ = DataFileWriterState{};
        return -1;
    }
    open_ = true;
    writing_ = true;
    kind_ = DATAFILE_KIND_DATAFILE;
    return 0;
}

int DataFile::writeEntry(const char* name, const void* data, int32_t length) {
    if (!writing_) return -1;
    return datafile_write_entry(&state_, file_, name, data, length);
}

int DataFile::writeChecksum() {
    if (!writing_) return -1;
    uint8_t b[4];
    store_le32(b, state_.checksum);
    return write_all(file_, b, 4) ? 0 : -1;
}

int DataFile::finish() {
    if (!writing_) return -1;
    int result = writeChecksum();
    if (file_sync_close(file_) != 0) result = -1;
    file_ = nullptr;
    close();
    return result;
}

bool DataFile::startReading(int startMode) {
    startMode_ = startMode;
    open_ = true;
    Cursor in{file_, mem_, size_, 0};
    if (startMode == -1) {
        kind_ = read_kind(in);
        if (kind_ == DATAFILE_KIND_UNKNOWN) {
            close();
            return false;
        }
    } else {
        kind_ = DATAFILE_KIND_DATAFILE;
    }
    if (!in.seek(0)) {
        close();
        return false;
    }
    pos_ = 0;
    return true;
}

bool DataFile::openRead(const char* path, int startMode) {
    close();
    Cursor in;
    if (!open_cursor(path, in)) return false;
    file_ = in.file;
    size_ = in.size;
    return startReading(startMode);
}

bool DataFile::openMemory(const void* data, size_t size, int startMode) {
    close();
    if (!data && size > 0) return false;
    mem_ = static_cast<const uint8_t*>(data);
    size_ = static_cast<int64_t>(size);
    return startReading(startMode);
}

std::vector<uint8_t> DataFile::readNextEntry(char* nameBuffer, size_t bufferSize, int* status) {
    int ignored = 0;
    if (!status) status = &ignored;
    if (nameBuffer && bufferSize > 0) nameBuffer[0] = '\0';
    if (!open_ || writing_) {
        *status = DATAFILE_NOT_OPEN;
        return {};
    }
    Cursor in{file_, mem_, size_, pos_};
    std::string name;
    TagResult tag = next_tag(in, name, true);
    if (tag != TagResult::Found) {
        in.end();
        pos_ = in.pos;
        *status = DATAFILE_NOT_FOUND;
        return {};
    }
    if (nameBuffer && bufferSize > 0) {
        size_t n = std::min(name.size(), bufferSize - 1);
        std::memcpy(nameBuffer, name.data(), n);
        nameBuffer[n] = '\0';
    }
    std::vector<uint8_t> data = read_entry_body(in, kind_, status);
    pos_ = in.pos;
    return data;
}

void DataFile::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    mem_ = nullptr;
    open_ = false;
    writing_ = false;
    startMode_ = -1;
    size_ = 0;
    pos_ = 0;
}

// --- Path-based writers ---

int datafile_write_header(DataFileWriterState* state, const char* path) {
    if (!state) return -1;
    FILE* f = create_with_header(path, state);
    if (!f) return -1;
    return std::fclose(f) == 0 ? 0 : -1;
}

int datafile_append_entry(DataFileWriterState* state, const char* path, const char* name,
                          const void* data, int32_t length) {
    if (!state || !path) return -1;
    FILE* f = platform::binary_file_open(path, "ab");
    if (!f) return -1;
    int result = datafile_write_entry(state, f, name, data, length);
    if (std::fclose(f) != 0) result = -1;
    return result;
}

int datafile_append_checksum(uint32_t checksum, const char* path) {
    if (!path) return -1;
    FILE* f = platform::binary_file_open(path, "ab");
    if (!f) return -1;
    uint8_t b[4];
    store_le32(b, checksum);
    bool ok = write_all(f, b, 4);
    if (file_sync_close(f) != 0) ok = false;
    return ok ? 0 : -1;
}

// --- Readers ---

int datafile_header_kind(const char* path) {
    Cursor in;
    if (!open_cursor(path, in)) return DATAFILE_KIND_UNKNOWN;
    int kind = read_kind(in);
    std::fclose(in.file);
    return kind;
}

namespace {

// The walk of datafile_read_entry over an open cursor.
std::vector<uint8_t> read_named_entry(Cursor& in, const char* name, int* status,
                                      int64_t startOffset, int kind) {
    std::vector<uint8_t> data;
    if (kind == DATAFILE_KIND_UNKNOWN) kind = read_kind(in);
    if (kind == DATAFILE_KIND_UNKNOWN) {
        *status = DATAFILE_UNKNOWN_KIND;
    } else if (!in.seek(std::max<int64_t>(startOffset, 0))) {
        *status = DATAFILE_NOT_FOUND;
    } else {
        *status = DATAFILE_NOT_FOUND;
        std::string tag;
        while (next_tag(in, tag, false) == TagResult::Found) {
            if (tag == name) {
                data = read_entry_body(in, kind, status);
                break;
            }
            // Step over the other entry: its data is never scanned for tags.
            int32_t length = 0;
            if (!in.i32(&length)) break;
            if (length < 0 || !in.skip(static_cast<int64_t>(length) + 4)) {
                *status = DATAFILE_READ_ERROR;
                break;
            }
        }
    }
    return data;
}

} // namespace

std::vector<uint8_t> datafile_read_entry(const char* path, const char* name, int* status,
                                         int64_t startOffset, int kind) {
    int ignored = 0;
    if (!status) status = &ignored;
    if (!valid_entry_name(name)) {
        *status = DATAFILE_NOT_FOUND;
        return {};
    }
    Cursor in;
    if (!open_cursor(path, in)) {
        *status = DATAFILE_CANNOT_OPEN;
        return {};
    }
    std::vector<uint8_t> data = read_named_entry(in, name, status, startOffset, kind);
    std::fclose(in.file);
    return data;
}

std::vector<uint8_t> datafile_read_entry_memory(const uint8_t* bytes, size_t size, const char* name,
                                                int* status) {
    int ignored = 0;
    if (!status) status = &ignored;
    if (!valid_entry_name(name)) {
        *status = DATAFILE_NOT_FOUND;
        return {};
    }
    Cursor in{nullptr, bytes, bytes ? static_cast<int64_t>(size) : 0, 0};
    return read_named_entry(in, name, status, 0, DATAFILE_KIND_UNKNOWN);
}

int datafile_verify_checksum(const char* path) {
    Cursor in;
    if (!open_cursor(path, in)) return -1;
    int result = -1;
    int kind = read_kind(in);
    if (kind != DATAFILE_KIND_UNKNOWN && in.size >= 4 && in.seek(0)) {
        uint32_t sum = 0;
        int64_t index = 0;
        uint8_t buf[16384];
        int64_t left = in.size - 4;
        bool ok = true;
        while (ok && left > 0) {
            int64_t n = std::min<int64_t>(left, sizeof buf);
            ok = in.read(buf, n);
            if (ok) datafile_checksum_update(buf, n, &sum, &index, kind);
            left -= n;
        }
        int32_t stored = 0;
        if (ok && in.i32(&stored) && static_cast<uint32_t>(stored) == sum) result = 0;
    }
    std::fclose(in.file);
    return result;
}

// --- Other ---

int write_whole_file(const void* data, int64_t length, const char* path) {
    if (!path || length < 0 || (length > 0 && !data)) return -1;
    return atomic_write_file(path, data, static_cast<size_t>(length));
}

void reverse_and_xor(void* buffer, int64_t length, const void* key, int64_t keyLength) {
    if (!buffer || length <= 0) return;
    uint8_t* b = static_cast<uint8_t*>(buffer);
    std::reverse(b, b + length);
    if (!key || keyLength <= 0) return;
    const uint8_t* k = static_cast<const uint8_t*>(key);
    for (int64_t i = 0; i < length; ++i)
        b[i] ^= k[i % keyLength];
}
