#pragma once
// The bounds of debug.log (core/debug_log.cpp): a flood of one line cannot
// fill it, nor can a long run grow it without end.

#include <cstddef>
#include <cstdint>

// Past DEBUG_LOG_MAX_BYTES the log keeps its header lines and its newest
// DEBUG_LOG_KEPT_BYTES, with a line telling that the older part went.
constexpr long DEBUG_LOG_MAX_BYTES = 1 << 20;
constexpr size_t DEBUG_LOG_KEPT_BYTES = 1 << 19;
// Lines of one form (the same text but for its numbers; a number in a
// dotted address or version counts as text) that follow one another are
// written once in DEBUG_LOG_REPEAT_MS; the rest are held back and counted,
// and the next line of the run written, or the last one held when another
// line comes or the log closes, carries "(N more like it held back)". Of
// lines of one form between other lines (a heading and its details) the
// first DEBUG_LOG_REPEATS_WRITTEN in DEBUG_LOG_REPEAT_MS are written and
// the rest counted alike.
constexpr uint32_t DEBUG_LOG_REPEAT_MS = 1000;
constexpr int32_t DEBUG_LOG_REPEATS_WRITTEN = 10;
