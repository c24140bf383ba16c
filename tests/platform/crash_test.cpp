/*
 * Provokes real faults and checks what the crash handler leaves behind. The handler ends the
 * process, so each fault runs in a forked child while the parent reads the exit status, the log
 * and the dump. In the child the handler and the file paths must be set before the fault happens.
 * The signal mapping, the exception names and the dump on request are called directly in the test
 * process, so that last test has to reset the paths it sets.
 */
#include "platform/crash.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <regex>

#include "temp_folder.h"

namespace {

using namespace platform;

// Runs the fault in a child process with the handler installed; returns the
// child's wait status.
int run_crashing_child(const TempFolder& tmp, const std::function<void()>& fault) {
    // The handler and paths are set in the child only, so the test process keeps its own signal
    // handling. The child must not return from here, or it would go on running the remaining tests
    // as a second copy.
    pid_t pid = fork();
    if (pid == 0) {
        alarm(20); // a hung handler ends the child instead of the test run
        crash_install();
        crash_set_files(tmp.file("debug.log").c_str(), tmp.file("crash.dmp").c_str());
        fault();
        // Exit code 0 makes expect_exit_255 fail. _exit also skips the exit handlers and the
        // buffered output inherited from the parent.
        _exit(0); // the fault did not end the process
    }
    // Zero decodes as a normal exit with code 0, so a waitpid that fills nothing in still fails
    // the check for 255.
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

#if defined(__x86_64__)
// A division the CPU faults on; the undefined-behaviour checks would stop
// the program before the CPU does, so they are off here.
__attribute__((noinline, no_sanitize("undefined"))) int divide_on_the_cpu(int a, int b) {
    // Integer division by zero traps on x86-64, while 64-bit ARM, for one, yields 0 without a
    // fault; hence the architecture guard.
    return a / b;
}
#endif

void expect_exit_255(int status) {
    // The exit code is only meaningful after a normal exit, so this check comes first. On failure
    // it leaves this helper only, and the calling test carries on.
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 255);
}

// The addresses go through a volatile so the compiler cannot see them.
__attribute__((noinline)) void write_to(uintptr_t address) {
    volatile uintptr_t at = address;
    *reinterpret_cast<volatile int*>(at) = 1;
}

__attribute__((noinline)) int read_from(uintptr_t address) {
    volatile uintptr_t at = address;
    return *reinterpret_cast<volatile int*>(at);
}

// Depth counts up from 0 and does not meet -1 before the stack runs out. Being volatile, the value
// has to be read each time, so the compiler cannot treat the recursion as endless.
volatile int g_neverReached = -1;

__attribute__((noinline)) int recurse(int depth) {
    if (depth == g_neverReached) return 0;
    // Each level takes at least 512 bytes, so a 256 KiB stack is used up within 512 levels.
    volatile char frame[512];
    frame[0] = static_cast<char>(depth);
    // The addition after the call needs this frame, which keeps the recursion from being turned
    // into a loop that uses no stack.
    return recurse(depth + 1) + frame[0];
}

void* overflowing_thread(void*) {
    // Must come before the recursion and on this very thread: an alternate signal stack belongs to
    // one thread, and a full stack leaves no room to run a handler.
    crash_install_thread_stack();
    recurse(0);
    return nullptr;
}

TEST(CrashHandler, FaultsAreLoggedWithTheirWindowsNamesAndEndWith255) {
    struct Case {
        const char* name;
        std::function<void()> fault;
        const char* lines; // regular expression for what the log gains
    } cases[] = {
        {"write", [] { write_to(0x10); },
         "EXCEPTION_ACCESS_VIOLATION\r\nException: 0x[0-9a-f]+\r\nWrite of address: 0x10\r\n"},
        {"read", [] { read_from(0x20); },
         "EXCEPTION_ACCESS_VIOLATION\r\nException: 0x[0-9a-f]+\r\nRead of address: 0x20\r\n"},
        {"abort", [] { std::abort(); }, "EXCEPTION_UNKNOWN: 6\r\nException: 0x[0-9a-f]+\r\n"},
        {"illegal", [] { __builtin_trap(); },
         "EXCEPTION_ILLEGAL_INSTRUCTION\r\nException: 0x[0-9a-f]+\r\n"},
        {"raised", [] { raise(SIGSEGV); }, // no fault address: no access line
         "EXCEPTION_ACCESS_VIOLATION\r\nException: 0x[0-9a-f]+\r\n"},
#if defined(__x86_64__)
        {"divide",
         [] {
             // Volatile keeps the compiler from seeing the zero and working out the division
             // itself.
             volatile int zero = 0;
             volatile int r = divide_on_the_cpu(10, zero);
             (void)r;
         },
         "EXCEPTION_INT_DIVIDE_BY_ZERO\r\nException: 0x[0-9a-f]+\r\n"},
#endif
        {"stack overflow",
         [] {
             pthread_attr_t attr;
             pthread_attr_init(&attr);
             // A small fixed size makes the overflow quick and independent of the system's limit
             // for the main stack.
             pthread_attr_setstacksize(&attr, 256 * 1024);
             pthread_t t;
             pthread_create(&t, &attr, overflowing_thread, nullptr);
             // Not expected to return: the handler ends the whole process while this thread waits.
             pthread_join(t, nullptr);
         },
         "EXCEPTION_STACK_OVERFLOW\r\nException: 0x[0-9a-f]+\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder tmp;
        // Written beforehand to prove that the handler appends to the log instead of replacing it.
        write_bytes(tmp.file("debug.log"), "earlier line\r\n");
        expect_exit_255(run_crashing_child(tmp, c.fault));
        std::string log = read_bytes(tmp.file("debug.log"));
        // regex_match must cover the whole log, so a missing or extra line fails too. For the
        // write case that is the earlier line, the name, the exception address and the access line
        // with 0x10.
        EXPECT_TRUE(std::regex_match(log, std::regex(std::string("earlier line\r\n") + c.lines)))
            << log;
        std::string dump = read_bytes(tmp.file("crash.dmp"));
        // Searching backwards from position 0 can only match at the very start, so this tests the
        // dump's first line.
        EXPECT_EQ(dump.rfind("Pro vetrki 2 crash dump\r\n", 0), 0u) << dump;
        EXPECT_NE(dump.find("Backtrace:\r\n"), std::string::npos);
    }
}

TEST(CrashHandler, DumpNamesTheExceptionAndItsAddresses) {
    TempFolder tmp;
    expect_exit_255(run_crashing_child(tmp, [] { write_to(0x40); }));
    std::string dump = read_bytes(tmp.file("crash.dmp"));
    EXPECT_NE(dump.find("Signal: 11\r\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("EXCEPTION_ACCESS_VIOLATION\r\n"), std::string::npos);
    EXPECT_NE(dump.find("Fault address: 0x40\r\n"), std::string::npos);
    EXPECT_NE(dump.find("Access: write\r\n"), std::string::npos);
    // The backtrace holds frames of this program.
    EXPECT_NE(dump.find("platform_tests"), std::string::npos);
}

TEST(CrashHandler, ExistingDumpIsReplacedNotOverwrittenInPlace) {
    TempFolder tmp;
    // Much longer than a dump, so writing over it in place would leave a tail of these bytes.
    write_bytes(tmp.file("crash.dmp"), std::string(100000, 'z'));
    expect_exit_255(run_crashing_child(tmp, [] { write_to(0x10); }));
    std::string dump = read_bytes(tmp.file("crash.dmp"));
    // Nothing of the old bytes is left (a single 'z' may be in a path the
    // dump names, such as the random temporary folder's).
    EXPECT_EQ(dump.find(std::string(16, 'z')), std::string::npos);
    EXPECT_LT(dump.size(), 100000u);
    // The dump and the log are the player's own: mode 0600, whatever the
    // old file had.
    for (const char* name : {"crash.dmp", "debug.log"}) {
        struct stat st = {};
        ASSERT_EQ(stat(tmp.file(name).c_str(), &st), 0) << name;
        // The mask drops the file type bits. The dump existed before the crash and the log did
        // not, so both a replaced and a new file are covered.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << name;
    }
}

TEST(CrashHandler, WithoutFilesTheProcessStillEndsWith255) {
    TempFolder tmp;
    // Forks here because run_crashing_child always sets both paths.
    pid_t pid = fork();
    if (pid == 0) {
        alarm(20);
        crash_install();
        crash_set_files(nullptr, nullptr);
        write_to(0x10);
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    expect_exit_255(status);
}

TEST(CrashHandler, SignalsMapToTheWindowsExceptionCodes) {
    struct Case {
        int signal, code;
        bool overflow;
        // When a code has no Windows counterpart the signal number itself is expected, as in the
        // last two rows. SIGABRT thus gives 6, the number in the log line "EXCEPTION_UNKNOWN: 6"
        // above.
        uint32_t expected;
    } cases[] = {
        {SIGSEGV, SEGV_MAPERR, false, EXCEPTION_ACCESS_VIOLATION},
        {SIGSEGV, SEGV_ACCERR, true, EXCEPTION_STACK_OVERFLOW},
        {SIGBUS, BUS_ADRALN, false, EXCEPTION_DATATYPE_MISALIGNMENT},
        {SIGBUS, BUS_ADRERR, false, EXCEPTION_IN_PAGE_ERROR},
        {SIGILL, ILL_ILLOPN, false, EXCEPTION_ILLEGAL_INSTRUCTION},
        {SIGILL, ILL_PRVOPC, false, EXCEPTION_PRIV_INSTRUCTION},
        {SIGFPE, FPE_INTDIV, false, EXCEPTION_INT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_INTOVF, false, EXCEPTION_INT_OVERFLOW},
        {SIGFPE, FPE_FLTDIV, false, EXCEPTION_FLT_DIVIDE_BY_ZERO},
        {SIGFPE, FPE_FLTOVF, false, EXCEPTION_FLT_OVERFLOW},
        {SIGFPE, FPE_FLTUND, false, EXCEPTION_FLT_UNDERFLOW},
        {SIGFPE, FPE_FLTRES, false, EXCEPTION_FLT_INEXACT_RESULT},
        {SIGFPE, FPE_FLTINV, false, EXCEPTION_FLT_INVALID_OPERATION},
        {SIGFPE, FPE_FLTSUB, false, EXCEPTION_ARRAY_BOUNDS_EXCEEDED},
        {SIGFPE, SI_USER, false, static_cast<uint32_t>(SIGFPE)},
        {SIGABRT, SI_TKILL, false, static_cast<uint32_t>(SIGABRT)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.signal << "/" << c.code);
        EXPECT_EQ(crash_code_for_signal(c.signal, c.code, c.overflow), c.expected);
    }
}

TEST(CrashHandler, EveryWindowsCodeHasItsOwnName) {
    struct Case {
        // Written as plain numbers, so the names are checked without relying on the header's
        // constants.
        uint32_t code;
        const char* name;
    } cases[] = {
        {0x80000001, "EXCEPTION_GUARD_PAGE"},
        {0x80000002, "EXCEPTION_DATATYPE_MISALIGNMENT"},
        {0x80000003, "EXCEPTION_BREAKPOINT"},
        {0x80000004, "EXCEPTION_SINGLE_STEP"},
        {0xC0000005, "EXCEPTION_ACCESS_VIOLATION"},
        {0xC0000006, "EXCEPTION_IN_PAGE_ERROR"},
        {0xC0000008, "EXCEPTION_INVALID_HANDLE"},
        {0xC000001D, "EXCEPTION_ILLEGAL_INSTRUCTION"},
        {0xC0000025, "EXCEPTION_NONCONTINUABLE_EXCEPTION"},
        {0xC0000026, "EXCEPTION_INVALID_DISPOSITION"},
        {0xC000008C, "EXCEPTION_ARRAY_BOUNDS_EXCEEDED"},
        {0xC000008D, "EXCEPTION_FLT_DENORMAL_OPERAND"},
        {0xC000008E, "EXCEPTION_FLT_DIVIDE_BY_ZERO"},
        {0xC000008F, "EXCEPTION_FLT_INEXACT_RESULT"},
        {0xC0000090, "EXCEPTION_FLT_INVALID_OPERATION"},
        {0xC0000091, "EXCEPTION_FLT_OVERFLOW"},
        {0xC0000092, "EXCEPTION_FLT_STACK_CHECK"},
        {0xC0000093, "EXCEPTION_FLT_UNDERFLOW"},
        {0xC0000094, "EXCEPTION_INT_DIVIDE_BY_ZERO"},
        {0xC0000095, "EXCEPTION_INT_OVERFLOW"},
        {0xC0000096, "EXCEPTION_PRIV_INSTRUCTION"},
        {0xC00000FD, "EXCEPTION_STACK_OVERFLOW"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(crash_exception_name(c.code), nullptr);
        EXPECT_STREQ(crash_exception_name(c.code), c.name);
    }
    // Codes without a name give null: 6 is a bare signal number, and 0xC0000007 lies between two
    // codes that do have names.
    EXPECT_EQ(crash_exception_name(6), nullptr);
    EXPECT_EQ(crash_exception_name(0xC0000007), nullptr);
}

TEST(CrashHandler, DumpOnRequestNeedsNoException) {
    TempFolder tmp;
    crash_set_files(nullptr, tmp.file("crash.dmp").c_str());
    ASSERT_EQ(crash_write_dump(), 0);
    // The paths outlast this call, so they are cleared before the temporary folder goes; the last
    // check also depends on it.
    crash_set_files(nullptr, nullptr);
    std::string dump = read_bytes(tmp.file("crash.dmp"));
    EXPECT_EQ(dump.rfind("Pro vetrki 2 crash dump\r\nNo exception\r\n", 0), 0u) << dump;
    EXPECT_EQ(crash_write_dump(), -1); // no path set
}

} // namespace
