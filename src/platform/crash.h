#pragma once
// Fatal signals. The handler runs on an alternate signal stack and uses only
// async-signal-safe calls: it appends the exception lines to the log file
// with write(2) (CRLF line ends), writes a small text dump (exception name,
// addresses, backtrace) and ends the process with exit code 255.

#include <cstdint>

namespace platform {

// Exception codes with their Windows values; the log names them so.
constexpr uint32_t EXCEPTION_GUARD_PAGE = 0x80000001;
constexpr uint32_t EXCEPTION_DATATYPE_MISALIGNMENT = 0x80000002;
constexpr uint32_t EXCEPTION_BREAKPOINT = 0x80000003;
constexpr uint32_t EXCEPTION_SINGLE_STEP = 0x80000004;
constexpr uint32_t EXCEPTION_ACCESS_VIOLATION = 0xC0000005;
constexpr uint32_t EXCEPTION_IN_PAGE_ERROR = 0xC0000006;
constexpr uint32_t EXCEPTION_INVALID_HANDLE = 0xC0000008;
constexpr uint32_t EXCEPTION_ILLEGAL_INSTRUCTION = 0xC000001D;
constexpr uint32_t EXCEPTION_NONCONTINUABLE_EXCEPTION = 0xC0000025;
constexpr uint32_t EXCEPTION_INVALID_DISPOSITION = 0xC0000026;
constexpr uint32_t EXCEPTION_ARRAY_BOUNDS_EXCEEDED = 0xC000008C;
constexpr uint32_t EXCEPTION_FLT_DENORMAL_OPERAND = 0xC000008D;
constexpr uint32_t EXCEPTION_FLT_DIVIDE_BY_ZERO = 0xC000008E;
constexpr uint32_t EXCEPTION_FLT_INEXACT_RESULT = 0xC000008F;
constexpr uint32_t EXCEPTION_FLT_INVALID_OPERATION = 0xC0000090;
constexpr uint32_t EXCEPTION_FLT_OVERFLOW = 0xC0000091;
constexpr uint32_t EXCEPTION_FLT_STACK_CHECK = 0xC0000092;
constexpr uint32_t EXCEPTION_FLT_UNDERFLOW = 0xC0000093;
constexpr uint32_t EXCEPTION_INT_DIVIDE_BY_ZERO = 0xC0000094;
constexpr uint32_t EXCEPTION_INT_OVERFLOW = 0xC0000095;
constexpr uint32_t EXCEPTION_PRIV_INSTRUCTION = 0xC0000096;
constexpr uint32_t EXCEPTION_STACK_OVERFLOW = 0xC00000FD;

// The name of an exception code; null for a code without a name.
const char* crash_exception_name(uint32_t code);

// The exception code of a fatal signal; codes without a Windows counterpart
// (SIGABRT) are the signal number. stackOverflow: the fault hit the guard
// area of the stack.
uint32_t crash_code_for_signal(int signal, int signalCode, bool stackOverflow);

// Installs the handler for SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT and
// gives the calling thread its alternate signal stack.
void crash_install();

// Gives the calling thread an alternate signal stack, so that a stack
// overflow on it still reaches the handler. Every thread that may overflow
// its stack calls it once; the stack is freed when the thread ends.
bool crash_install_thread_stack();

// The files the handler writes: the log it appends to and the dump it
// (re)writes. Either may be null for none. Paths are copied.
void crash_set_files(const char* logPath, const char* dumpPath);

// Writes the dump file now (backtrace of the calling thread, no exception).
// Async-signal-safe; 0 when written, -1 when the file could not be created.
int crash_write_dump();

} // namespace platform
