#pragma once
// The tagged data-file container shared by lake files, the lake caches,
// records.dat, the daily records files and game.dat.
//
// Layout (integers 32-bit little-endian, signed):
//   header    "Pro Vetrki datafile v002" LF, a 26-character maker line, LF (52 bytes)
//   entries   "<" name ">", length L, L data bytes, checksum of the data   (any number)
//   checksum  running checksum of every byte before it, header included
// Older lake files start with "Pro Vetrki lakefile" LF "Copy" instead and use
// the other checksum rule. Both checksums only detect damage.
//
// Readers never trust a length from the file: a length that is negative or
// runs past the end of the file is a read error, and nothing is allocated for it.
// Writers leave a partly written file behind on failure; callers write to a
// temporary name and put it in place with atomic_replace_file (core/atomic_file.h).

#include <cstdint>
#include <cstdio>
#include <vector>

// Header kinds.
constexpr int DATAFILE_KIND_UNKNOWN = -1;
constexpr int DATAFILE_KIND_LAKEFILE = 1; // old lake files, read only
constexpr int DATAFILE_KIND_DATAFILE = 2; // the kind the program writes

constexpr int DATAFILE_HEADER_SIZE = 52;
constexpr int DATAFILE_KIND_BYTES = 24; // the header bytes that decide the kind
constexpr int DATAFILE_MAX_NAME = 199;  // entry names are 1 to 199 characters

// Read status codes.
enum DataFileStatus : int {
    DATAFILE_OK = 0,           // entry read, checksum matches
    DATAFILE_CANNOT_OPEN = 1,  // the file cannot be opened
    DATAFILE_UNKNOWN_KIND = 2, // the header kind is unknown
    DATAFILE_NOT_FOUND = 3,    // bad name or no such entry; sequential: no more entries
    DATAFILE_READ_ERROR = 4,   // length, data or checksum unreadable, or length <= 0
    DATAFILE_BAD_CHECKSUM = 5, // entry read, checksum differs (data still returned)
    DATAFILE_NOT_OPEN = 6,     // sequential reading on a DataFile that is not open
};

// A running checksum: the kind-2 value of every byte folded in so far and
// how many bytes that was. Used by DataFile and by writers that reopen the
// file for every entry (datafile_append_entry).
struct DataFileWriterState {
    uint32_t checksum = 0;
    int64_t index = 0;
};

// Checksum of a buffer by a kind's rule (any kind but 1 and 2 gives 0):
//   kind 1: sum of b_i, with all 32 bits inverted for even i
//   kind 2: xor of (b_i ^ 0x5A) << (i mod 24)
uint32_t datafile_checksum(const void* data, int64_t length, int kind);
uint32_t datafile_checksum_kind2(const void* data, int64_t length);
// Folds more bytes into a running (checksum, index) pair.
void datafile_checksum_update(const void* data, int64_t length, uint32_t* checksum, int64_t* index,
                              int kind);

// One tagged data file being written or read.
class DataFile {
public:
    DataFile() = default;
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    // Writing. create truncates the file and writes the header; 0 or -1.
    int create(const char* path);
    // The same for a new file only (a temporary file of an atomic save): it
    // fails when anything, a link included, already has the name.
    int createExclusive(const char* path);
    // One entry; 0, or -1 for a name outside 1..199 characters (or holding
    // "<" or ">"), a negative length, no open file or a short write.
    int writeEntry(const char* name, const void* data, int32_t length);
    // Appends the 4-byte running checksum; 0 or -1.
    int writeChecksum();
    // Appends the running checksum, flushes, syncs to disk and closes.
    // 0 only when every byte reached the disk; the file is closed either way.
    int finish();

    // Reading. startMode -1 takes the kind from the header (false when it is
    // unknown); any other value reads the file as kind 2. True when open.
    bool openRead(const char* path, int startMode = -1);
    // The same over bytes in memory, which must stay valid until close.
    bool openMemory(const void* data, size_t size, int startMode = -1);
    // The next entry in file order: its name goes into nameBuffer (cut to
    // bufferSize - 1 characters and terminated), its data is returned.
    // Status 3 after the last entry; after a read error (4) no more entries come.
    std::vector<uint8_t> readNextEntry(char* nameBuffer, size_t bufferSize, int* status);

    void close();

    bool isOpen() const { return open_; }
    int kind() const { return kind_; }
    int startMode() const { return startMode_; }
    uint32_t checksum() const { return state_.checksum; }
    int64_t index() const { return state_.index; }
    DataFileWriterState& state() { return state_; }
    FILE* file() { return file_; }

private:
    bool startReading(int startMode);

    DataFileWriterState state_;
    FILE* file_ = nullptr;
    const uint8_t* mem_ = nullptr; // bytes read by openMemory
    bool open_ = false;
    bool writing_ = false;
    int kind_ = DATAFILE_KIND_UNKNOWN;
    int startMode_ = -1;
    int64_t size_ = 0; // size of what is being read
    int64_t pos_ = 0;  // read position in it
};

// Writes one entry to an open file and folds every byte written into state.
// 0 or -1 as DataFile::writeEntry.
int datafile_write_entry(DataFileWriterState* state, FILE* file, const char* name, const void* data,
                         int32_t length);

// Writing without keeping the file open (the per-lake cache file).
// Creates the file with the header and starts the running checksum in state.
int datafile_write_header(DataFileWriterState* state, const char* path);
// Reopens the file for appending and writes one entry.
int datafile_append_entry(DataFileWriterState* state, const char* path, const char* name,
                          const void* data, int32_t length);
// Appends the 4-byte checksum and syncs the file to disk.
int datafile_append_checksum(uint32_t checksum, const char* path);

// 1, 2, or -1 for an unknown header, a file shorter than 24 bytes or no file.
int datafile_header_kind(const char* path);

// Finds the first entry of that exact name by walking the chain of entries
// from startOffset (from the start of the file when 0 or less) and returns
// its data with a status code. kind -1 reads the kind from the header; any
// other value is used as the kind without looking.
std::vector<uint8_t> datafile_read_entry(const char* path, const char* name, int* status,
                                         int64_t startOffset = 0, int kind = -1);
// The same over the bytes of a whole file in memory (as read from disk):
// the same walk, the same results, no file opened.
std::vector<uint8_t> datafile_read_entry_memory(const uint8_t* bytes, size_t size, const char* name,
                                                int* status);

// 0 when the last four bytes equal the running checksum (by the header
// kind's rule) of every byte before them; -1 when they differ or the file is
// empty, unreadable or of unknown kind.
int datafile_verify_checksum(const char* path);

// Writes a buffer as a new file, replacing any old one atomically; 0 or -1.
int write_whole_file(const void* data, int64_t length, const char* path);

// Reverses the bytes in place, then xors byte i with key[i mod keyLength].
void reverse_and_xor(void* buffer, int64_t length, const void* key, int64_t keyLength);
