/*
 * Keeps small named values in one file each, scrambled with a keystream made from a constant and a
 * salt drawn at each store. Storing builds the whole file image in memory, writes it to a
 * temporary file and renames that over the old one; loading checks the layout, undoes the
 * scrambling and hands the value out only if the check value fits. Store, load and remove all get
 * their path from secret_file_path, so an invalid name or an empty folder ends them before a file
 * is touched. Buffers that held the clear value are overwritten before they are freed.
 */
#include "platform/secret.h"

#include "platform/fd_io.h"
#include "platform/random_bytes.h"
#include "platform/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {

namespace {

// File layout (integers little-endian):
//   0   4  magic "PVS1"
//   4  16  random salt
//  20   4  value length n
//  24   n  value XOR keystream(salt)
//  24+n 4  FNV-1a over salt and the clear value
constexpr char MAGIC[4] = {'P', 'V', 'S', '1'};
// The sizes and KEY_MIX are part of the file format: after a change, secret_load rejects files
// written before.
constexpr size_t SALT_SIZE = 16;
constexpr size_t HEADER_SIZE = 4 + SALT_SIZE + 4;
constexpr uint64_t KEY_MIX = 0x5076323a53656372ULL;

std::atomic<unsigned> g_tempCounter{0};

uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// XOR undoes itself, so the same call scrambles and restores. Each generated word covers 8 bytes,
// low byte first: byte 10 uses bits 16 to 23 of the second word.
void apply_keystream(const uint8_t* salt, uint8_t* bytes, size_t n) {
    uint64_t state = KEY_MIX;
    for (size_t i = 0; i < SALT_SIZE; ++i)
        state = (state ^ salt[i]) * 0x100000001b3ULL;
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i) {
        if (i % 8 == 0) word = splitmix64(state);
        bytes[i] ^= static_cast<uint8_t>(word >> (8 * (i % 8)));
    }
}

// Works on the clear bytes, so it has to run before apply_keystream when storing and after it when
// loading.
uint32_t check_value(const uint8_t* salt, const uint8_t* clear, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < SALT_SIZE; ++i)
        h = (h ^ salt[i]) * 16777619u;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ clear[i]) * 16777619u;
    return h;
}

// Written byte by byte, so the file does not depend on the processor's byte order: 300 becomes 2C
// 01 00 00.
void put_u32(uint8_t* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<uint8_t>(v >> (8 * i));
}

uint32_t get_u32(const uint8_t* in) {
    return static_cast<uint32_t>(in[0]) | static_cast<uint32_t>(in[1]) << 8 |
           static_cast<uint32_t>(in[2]) << 16 | static_cast<uint32_t>(in[3]) << 24;
}

// Without kernel randomness the salt still varies the scrambling, so the
// clock based fill of random_bytes still does its job.
void fill_salt(uint8_t* salt) {
    random_bytes(salt, SALT_SIZE);
}

// A rename or removal changes the folder, not the file, so the folder needs its own fsync to
// survive a power loss. Failures are ignored; the change itself is already done.
void sync_folder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writing through a volatile pointer keeps the compiler from dropping stores to memory that is
// about to be freed.
void wipe(std::vector<uint8_t>& bytes) {
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

} // namespace

bool secret_name_valid(const char* name) {
    if (!name || !*name) return false;
    size_t n = 0;
    for (const char* p = name; *p; ++p, ++n) {
        char c = *p;
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '_' || c == '-';
        // n counts the characters before this one, so 64 characters pass and the 65th is refused.
        // With '/' and '.' excluded, a name cannot lead out of the folder.
        if (!ok || n >= 64) return false;
    }
    return true;
}

std::string secret_file_path(const std::string& folder, const char* name) {
    if (!secret_name_valid(name) || folder.empty()) return {};
    return folder + "/" + name + ".secret";
}

bool secret_store(const std::string& folder, const char* name, const std::string& value) {
    std::string path = secret_file_path(folder, name);
    if (path.empty() || value.size() > SECRET_MAX_LENGTH) return false;
    // An empty value has no file form, since secret_load refuses a length of 0; storing one
    // deletes the file.
    if (value.empty()) return secret_remove(folder, name);

    std::vector<uint8_t> bytes(HEADER_SIZE + value.size() + 4);
    std::memcpy(bytes.data(), MAGIC, 4);
    uint8_t* salt = bytes.data() + 4;
    fill_salt(salt);
    put_u32(bytes.data() + 4 + SALT_SIZE, static_cast<uint32_t>(value.size()));
    uint8_t* body = bytes.data() + HEADER_SIZE;
    std::memcpy(body, value.data(), value.size());
    put_u32(body + value.size(), check_value(salt, body, value.size()));
    apply_keystream(salt, body, value.size());

    int fd = -1;
    std::string temp;
    // O_EXCL refuses a name that exists, such as a leftover of an earlier process with the same
    // id. The next round then takes the next counter value; other errors end the loop.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        char suffix[48];
        std::snprintf(suffix, sizeof suffix, ".tmp%ld-%u", static_cast<long>(::getpid()),
                      g_tempCounter.fetch_add(1));
        temp = path + suffix;
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        wipe(bytes);
        return false;
    }
    // The umask can only take bits away; fchmod makes the mode exact anyway.
    bool ok = ::fchmod(fd, 0600) == 0;
    ok = ok && fd_write_all(fd, bytes.data(), bytes.size());
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    wipe(bytes);
    // rename swaps the file in one step, so a reader finds either the old value or the new one.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    sync_folder(folder);
    return true;
}

// value may be null to test only whether the secret loads. Otherwise it is emptied first, so after
// a failure it holds nothing old.
bool secret_load(const std::string& folder, const char* name, std::string* value) {
    if (value) value->clear();
    std::string path = secret_file_path(folder, name);
    if (path.empty()) return false;
    // The one regular-file opener: a FIFO or a device put in the file's
    // place is refused without waiting on it.
    int fd = regular_file_open_fd(path.c_str(), O_RDONLY | O_NOFOLLOW);
    if (fd < 0) return false;
    struct stat st;
    // The size is limited before it decides how much memory is allocated.
    if (::fstat(fd, &st) != 0 || st.st_size < 0 ||
        static_cast<uint64_t>(st.st_size) > HEADER_SIZE + SECRET_MAX_LENGTH + 4) {
        ::close(fd);
        return false;
    }
    // A copy restored with looser rights is tightened again.
    if ((st.st_mode & 0777) != 0600 && st.st_uid == ::geteuid()) ::fchmod(fd, 0600);

    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size));
    size_t got = 0;
    while (got < bytes.size()) {
        ssize_t r = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (r < 0 && errno == EINTR) continue;
        // An end of file here means the file shrank after fstat; got then stays short and the
        // content is rejected.
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    ::close(fd);
    bool ok = got == bytes.size() && bytes.size() >= HEADER_SIZE + 4 &&
              std::memcmp(bytes.data(), MAGIC, 4) == 0;
    uint64_t n = ok ? get_u32(bytes.data() + 4 + SALT_SIZE) : 0;
    // The stored length must account for the exact file size: a value of 5 bytes needs 24 + 5 + 4
    // = 33. n is 64 bits wide, so the sum cannot wrap.
    ok = ok && n > 0 && HEADER_SIZE + n + 4 == bytes.size();
    if (ok) {
        const uint8_t* salt = bytes.data() + 4;
        uint8_t* body = bytes.data() + HEADER_SIZE;
        apply_keystream(salt, body, static_cast<size_t>(n));
        ok = check_value(salt, body, static_cast<size_t>(n)) == get_u32(body + n);
        if (ok && value) value->assign(reinterpret_cast<const char*>(body), static_cast<size_t>(n));
    }
    wipe(bytes);
    return ok;
}

bool secret_remove(const std::string& folder, const char* name) {
    std::string path = secret_file_path(folder, name);
    if (path.empty()) return false;
    if (::unlink(path.c_str()) == 0) {
        sync_folder(folder);
        return true;
    }
    // A file that is already missing counts as removed.
    return errno == ENOENT;
}

} // namespace platform
