/*
 * Turns a fatal signal into log lines, a dump file and a message on standard error, then ends the
 * process. crash_install() sets up the handler, and crash_set_files() names the files; until then
 * their paths are empty and no file is written. On a signal, describe() gathers the facts into a
 * CrashInfo that the log and dump writers share. Each further thread needs its own call of
 * crash_install_thread_stack() for its overflow to be reported. crash_write_dump() writes the same
 * kind of dump from a running program, without a signal.
 */
#include "platform/crash.h"

#include "platform/fd_io.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// Everything the handler touches is prepared beforehand: the paths, a spare
// descriptor (closed in the handler so that an open cannot fail for want of
// descriptors) and the backtrace machinery (loaded by one early call).
constexpr size_t CRASH_PATH_SIZE = 4096;
char g_logPath[CRASH_PATH_SIZE];
char g_dumpPath[CRASH_PATH_SIZE];
int g_spareFd = -1;
// 0 while nothing has crashed, then the kernel thread id of the thread that reports.
std::atomic<long> g_crashingThread{0};

constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};

struct NamedCode {
    uint32_t code;
    const char* name;
};

constexpr NamedCode EXCEPTION_NAMES[] = {
    {EXCEPTION_GUARD_PAGE, "EXCEPTION_GUARD_PAGE"},
    {EXCEPTION_DATATYPE_MISALIGNMENT, "EXCEPTION_DATATYPE_MISALIGNMENT"},
    {EXCEPTION_BREAKPOINT, "EXCEPTION_BREAKPOINT"},
    {EXCEPTION_SINGLE_STEP, "EXCEPTION_SINGLE_STEP"},
    {EXCEPTION_ACCESS_VIOLATION, "EXCEPTION_ACCESS_VIOLATION"},
    {EXCEPTION_IN_PAGE_ERROR, "EXCEPTION_IN_PAGE_ERROR"},
    {EXCEPTION_INVALID_HANDLE, "EXCEPTION_INVALID_HANDLE"},
    {EXCEPTION_ILLEGAL_INSTRUCTION, "EXCEPTION_ILLEGAL_INSTRUCTION"},
    {EXCEPTION_NONCONTINUABLE_EXCEPTION, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
    {EXCEPTION_INVALID_DISPOSITION, "EXCEPTION_INVALID_DISPOSITION"},
    {EXCEPTION_ARRAY_BOUNDS_EXCEEDED, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
    {EXCEPTION_FLT_DENORMAL_OPERAND, "EXCEPTION_FLT_DENORMAL_OPERAND"},
    {EXCEPTION_FLT_DIVIDE_BY_ZERO, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
    {EXCEPTION_FLT_INEXACT_RESULT, "EXCEPTION_FLT_INEXACT_RESULT"},
    {EXCEPTION_FLT_INVALID_OPERATION, "EXCEPTION_FLT_INVALID_OPERATION"},
    {EXCEPTION_FLT_OVERFLOW, "EXCEPTION_FLT_OVERFLOW"},
    {EXCEPTION_FLT_STACK_CHECK, "EXCEPTION_FLT_STACK_CHECK"},
    {EXCEPTION_FLT_UNDERFLOW, "EXCEPTION_FLT_UNDERFLOW"},
    {EXCEPTION_INT_DIVIDE_BY_ZERO, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
    {EXCEPTION_INT_OVERFLOW, "EXCEPTION_INT_OVERFLOW"},
    {EXCEPTION_PRIV_INSTRUCTION, "EXCEPTION_PRIV_INSTRUCTION"},
    {EXCEPTION_STACK_OVERFLOW, "EXCEPTION_STACK_OVERFLOW"},
};

enum class Access { Unknown, Read, Write };

// Filled by describe(). The pc stays 0 when it cannot be learned.
struct CrashInfo {
    int signal = 0;
    uint32_t code = 0;
    uintptr_t pc = 0;
    uintptr_t faultAddress = 0;
    // A separate flag, because 0 is a real fault address: that of a null pointer access.
    bool hasFaultAddress = false;
    Access access = Access::Unknown;
};

// A line built without the C library's formatting (not async-signal-safe).
// Kept small: the handler may run on a small alternate stack.
struct Line {
    // Not null-terminated: length says how much is valid, and text beyond 120 characters is cut
    // off.
    char text[120];
    size_t length = 0;

    Line& add(const char* s) {
        while (*s && length < sizeof text)
            text[length++] = *s++;
        return *this;
    }
    Line& hex(uintptr_t v) {
        // Two hex digits a byte, so 16 for a 64-bit value. They come out lowest first and are
        // copied backwards; the do loop makes 0 print as 0x0.
        char digits[2 * sizeof v];
        int n = 0;
        do {
            digits[n++] = "0123456789abcdef"[v & 0xf];
            v >>= 4;
        } while (v);
        add("0x");
        while (n > 0 && length < sizeof text)
            text[length++] = digits[--n];
        return *this;
    }
    Line& dec(int32_t value) {
        // Widened first, because the lowest 32-bit value has no positive counterpart in 32 bits.
        int64_t v = value;
        if (v < 0) {
            add("-");
            v = -v;
        }
        char digits[12];
        int n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n > 0 && length < sizeof text)
            text[length++] = digits[--n];
        return *this;
    }
    // The log and the dump are Windows text files.
    Line& end() { return add("\r\n"); }
};

void write_text(int fd, const char* text) {
    fd_write_all(fd, text, std::strlen(text));
}

void write_line(int fd, const Line& line) {
    if (fd >= 0) fd_write_all(fd, line.text, line.length);
}

Line exception_name_line(uint32_t code) {
    Line line;
    if (const char* name = crash_exception_name(code)) {
        line.add(name);
    } else {
        // Signals without an exception code of their own arrive here as their number: SIGABRT
        // gives "EXCEPTION_UNKNOWN: 6".
        line.add("EXCEPTION_UNKNOWN: ").dec(static_cast<int32_t>(code));
    }
    return line.end();
}

int open_for_crash(const char* path, int flags) {
    // An empty path means that no file is wanted or that the given one was too long.
    if (!path[0]) return -1;
    // One spare is enough for both files, since the log is closed again before the dump is opened.
    if (g_spareFd >= 0) {
        ::close(g_spareFd);
        g_spareFd = -1;
    }
    // Private to the player like every file the game writes; an older file
    // with looser rights is tightened. Never through a link.
    int fd = ::open(path, flags | O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) ::fchmod(fd, 0600);
    return fd;
}

void write_log_lines(const CrashInfo& ci) {
    // The log is appended to and keeps its earlier lines, while the dump is cut to nothing and
    // holds just the latest report.
    int fd = open_for_crash(g_logPath, O_APPEND);
    if (fd < 0) return;
    write_line(fd, exception_name_line(ci.code));
    write_line(fd, Line().add("Exception: ").hex(ci.pc).end());
    if (ci.code == EXCEPTION_ACCESS_VIOLATION && ci.access != Access::Unknown) {
        Line line;
        line.add(ci.access == Access::Write ? "Write of address: " : "Read of address: ");
        write_line(fd, line.hex(ci.faultAddress).end());
    }
    ::close(fd);
}

// A null ci writes a dump without an exception. Returns -1 when the file cannot be opened,
// otherwise 0.
int write_dump(const CrashInfo* ci) {
    int fd = open_for_crash(g_dumpPath, O_TRUNC);
    if (fd < 0) return -1;
    write_line(fd, Line().add("Pro vetrki 2 crash dump").end());
    if (ci) {
        write_line(fd, Line().add("Signal: ").dec(ci->signal).end());
        write_line(fd, Line().add("Exception code: ").hex(ci->code).end());
        write_line(fd, exception_name_line(ci->code));
        write_line(fd, Line().add("Exception address: ").hex(ci->pc).end());
        if (ci->hasFaultAddress)
            write_line(fd, Line().add("Fault address: ").hex(ci->faultAddress).end());
        if (ci->access != Access::Unknown)
            write_line(
                fd,
                Line().add("Access: ").add(ci->access == Access::Write ? "write" : "read").end());
    } else {
        write_line(fd, Line().add("No exception").end());
    }
    write_line(fd, Line().add("Thread: ").dec(static_cast<int32_t>(syscall(SYS_gettid))).end());
    write_line(fd, Line().add("Backtrace:").end());
    void* frames[64];
    // The frames go into a fixed array, and backtrace_symbols_fd() writes straight to the
    // descriptor, so no memory is allocated for the names.
    int count = backtrace(frames, 64);
    backtrace_symbols_fd(frames, count, fd);
    ::close(fd);
    return 0;
}

CrashInfo describe(int sig, const siginfo_t* info, const void* context) {
    CrashInfo ci;
    ci.signal = sig;
    uintptr_t sp = 0;
    bool hasSp = false;
    if (sig == SIGSEGV || sig == SIGBUS) {
        ci.faultAddress = reinterpret_cast<uintptr_t>(info->si_addr);
        ci.hasFaultAddress = info->si_code > 0; // a real fault, not a kill or raise
    }
#if defined(__x86_64__)
    if (context) {
        const ucontext_t* uc = static_cast<const ucontext_t*>(context);
        ci.pc = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
        sp = static_cast<uintptr_t>(uc->uc_mcontext.gregs[REG_RSP]);
        hasSp = true;
        // A page fault's error code tells a write (bit 1) from a read.
        if (sig == SIGSEGV && ci.hasFaultAddress && uc->uc_mcontext.gregs[REG_TRAPNO] == 14)
            ci.access = (uc->uc_mcontext.gregs[REG_ERR] & 2) ? Access::Write : Access::Read;
    }
#elif defined(__aarch64__)
    if (context) {
        const ucontext_t* uc = static_cast<const ucontext_t*>(context);
        ci.pc = static_cast<uintptr_t>(uc->uc_mcontext.pc);
        sp = static_cast<uintptr_t>(uc->uc_mcontext.sp);
        hasSp = true;
    }
#else
    (void)context;
#endif
    // Without a pc from the context, these two signals still carry the address of the failing
    // instruction in si_addr.
    if (!ci.pc && (sig == SIGILL || sig == SIGFPE))
        ci.pc = reinterpret_cast<uintptr_t>(info->si_addr);
    // A fault right at the stack pointer is the stack running into its guard.
    constexpr uintptr_t GUARD_REACH = 64 * 1024;
    // The reach is added on both sides rather than subtracted, so small addresses do not wrap
    // below 0. With sp at 0x7f0000020000, a fault at 0x7f000001fff8 is 8 bytes below it and counts
    // as an overflow; a null pointer access gives only 0x10000, far under sp, and stays an access
    // violation.
    bool stackOverflow = sig == SIGSEGV && ci.hasFaultAddress && hasSp &&
                         ci.faultAddress + GUARD_REACH >= sp && ci.faultAddress < sp + GUARD_REACH;
    ci.code = crash_code_for_signal(sig, info->si_code, stackOverflow);
    // The dump prints an access line whenever this is known, so it is cleared for an overflow.
    if (stackOverflow) ci.access = Access::Unknown;
    return ci;
}

// Runs on the alternate stack where the thread has one, and does not return: the reporting thread
// leaves through _exit(), which skips exit handlers and destructors that could touch broken state.
void crash_handler(int sig, siginfo_t* info, void* context) {
    long self = syscall(SYS_gettid);
    long expected = 0;
    // The first thread to swap 0 for its id does the reporting. On failure the exchange puts the
    // stored id into expected, which tells a second fault of the same thread from a crash in
    // another one.
    if (!g_crashingThread.compare_exchange_strong(expected, self)) {
        if (expected == self) _exit(255); // a fault inside the handler itself
        for (;;)
            pause(); // another thread is reporting; it ends the process
    }
    CrashInfo ci = describe(sig, info, context);
    write_log_lines(ci);
    const char* name = crash_exception_name(ci.code);
    write_text(2, "Pro vetrki 2: ");
    write_text(2, name ? name : "fatal signal");
    if (g_logPath[0]) {
        write_text(2, ", see ");
        write_text(2, g_logPath);
    }
    write_text(2, "\n");
    // The dump comes last: should the backtrace fault, the log lines and the message are already
    // out.
    write_dump(&ci);
    _exit(255);
}

// Owns the alternate stack of one thread. At the thread's end the stack is switched off before it
// is unmapped, or a late signal would be delivered onto memory that is gone. A null memory means
// there is nothing of ours to release.
struct AltStack {
    void* memory = nullptr;
    size_t size = 0;
    ~AltStack() {
        if (!memory) return;
        stack_t ss{};
        ss.ss_flags = SS_DISABLE;
        sigaltstack(&ss, nullptr);
        munmap(memory, size);
    }
};

thread_local AltStack t_altStack;

void copy_path(char* out, const char* path) {
    out[0] = '\0';
    if (!path) return;
    size_t n = std::strlen(path);
    // The longest path that fits has 4095 characters plus its terminator. A longer one leaves out
    // empty, which turns that file off.
    if (n >= CRASH_PATH_SIZE) return; // cut paths would name another file
    std::memcpy(out, path, n + 1);
}

} // namespace

// Returns null for a code outside the table, so callers need their own fallback text. It is called
// from the handler and therefore just scans constant data.
const char* crash_exception_name(uint32_t code) {
    for (const NamedCode& n : EXCEPTION_NAMES)
        if (n.code == code) return n.name;
    return nullptr;
}

// Translates a signal and its si_code to an exception code. What has no counterpart, such as
// SIGABRT or an unlisted floating point cause, keeps its signal number.
uint32_t crash_code_for_signal(int signal, int signalCode, bool stackOverflow) {
    switch (signal) {
    case SIGSEGV:
        return stackOverflow ? EXCEPTION_STACK_OVERFLOW : EXCEPTION_ACCESS_VIOLATION;
    case SIGBUS:
        // A misaligned address is told apart; other bus errors, such as touching a mapped file
        // beyond its end, count as failed paging.
        return signalCode == BUS_ADRALN ? EXCEPTION_DATATYPE_MISALIGNMENT : EXCEPTION_IN_PAGE_ERROR;
    case SIGILL:
        return signalCode == ILL_PRVOPC || signalCode == ILL_PRVREG ? EXCEPTION_PRIV_INSTRUCTION
                                                                    : EXCEPTION_ILLEGAL_INSTRUCTION;
    case SIGFPE:
        switch (signalCode) {
        case FPE_INTDIV:
            return EXCEPTION_INT_DIVIDE_BY_ZERO;
        case FPE_INTOVF:
            return EXCEPTION_INT_OVERFLOW;
        case FPE_FLTDIV:
            return EXCEPTION_FLT_DIVIDE_BY_ZERO;
        case FPE_FLTOVF:
            return EXCEPTION_FLT_OVERFLOW;
        case FPE_FLTUND:
            return EXCEPTION_FLT_UNDERFLOW;
        case FPE_FLTRES:
            return EXCEPTION_FLT_INEXACT_RESULT;
        case FPE_FLTINV:
            return EXCEPTION_FLT_INVALID_OPERATION;
        case FPE_FLTSUB:
            return EXCEPTION_ARRAY_BOUNDS_EXCEEDED;
        default:
            return static_cast<uint32_t>(signal);
        }
    default:
        return static_cast<uint32_t>(signal);
    }
}

bool crash_install_thread_stack() {
    stack_t current{};
    // A stack that the thread already has is kept and stays with whoever set it up; t_altStack
    // remains empty then.
    if (sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;
    size_t size = 64 * 1024;
#ifdef _SC_SIGSTKSZ
    // The system's minimum depends on how large the saved registers are. With a minimum of 20000
    // the size grows from 65536 to 80000.
    long minimum = sysconf(_SC_SIGSTKSZ);
    if (minimum > 0 && size < static_cast<size_t>(minimum) * 4)
        size = static_cast<size_t>(minimum) * 4;
#endif
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return false;
    stack_t ss{};
    ss.ss_sp = memory;
    ss.ss_size = size;
    if (sigaltstack(&ss, nullptr) != 0) {
        munmap(memory, size);
        return false;
    }
    // Recorded only once the kernel has accepted the stack, so the destructor does not switch off
    // or unmap something that was not set.
    t_altStack.memory = memory;
    t_altStack.size = size;
    return true;
}

void crash_install() {
    void* warm[1];
    backtrace(warm, 1);
    // The check keeps a repeated call from leaking a descriptor.
    if (g_spareFd < 0) g_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    // Covers the calling thread alone, and comes before the handlers that rely on it.
    crash_install_thread_stack();
    struct sigaction sa {};
    sa.sa_sigaction = crash_handler;
    // SA_ONSTACK lets the handler run when the normal stack is used up. SA_NODEFER leaves the
    // signal unblocked, so that a fault inside the handler enters it again and reaches the _exit()
    // there.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&sa.sa_mask);
    for (int sig : CRASH_SIGNALS)
        sigaction(sig, &sa, nullptr);
}

// A null path turns that file off. The paths are copied, so the caller may free its strings
// afterwards.
void crash_set_files(const char* logPath, const char* dumpPath) {
    copy_path(g_logPath, logPath);
    copy_path(g_dumpPath, dumpPath);
}

int crash_write_dump() {
    int rc = write_dump(nullptr);
    // Opening the dump gave up the spare descriptor; the program goes on running, so a later crash
    // needs a new one.
    if (g_spareFd < 0) g_spareFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return rc;
}

} // namespace platform
