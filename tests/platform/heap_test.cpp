// Handing the heap's free memory back to the system: the pages of freed
// blocks that lie between blocks still in use leave the resident set, and
// the blocks still in use keep their contents.

#include "platform/heap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Under a sanitizer the heap is the sanitizer's own, which keeps freed
// blocks back on purpose: the trim has nothing of ours to hand back.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
constexpr bool kOwnHeap = false;
#else
constexpr bool kOwnHeap = true;
#endif

// The process's resident anonymous memory in MB, -1 when it cannot be read.
double resident_anon_mb() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return -1;
    char line[256];
    double mb = -1;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "RssAnon:", 8) == 0) mb = std::atol(line + 8) / 1024.0;
    std::fclose(f);
    return mb;
}

TEST(Heap, FreedBlocksBetweenLiveOnesLeaveTheResidentSet) {
    // 64 MB in blocks small enough for the heap itself, every page touched,
    // and every eighth block kept so that no freed stretch reaches the top.
    constexpr size_t kBlock = 64 * 1024, kBlocks = 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    for (size_t i = 0; i < kBlocks; ++i) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), static_cast<int>(i & 0x7F), kBlock);
    }
    for (size_t i = 0; i < kBlocks; ++i)
        if (i % 8 != 7) blocks[i].reset();
    const double freed = resident_anon_mb();
    platform::heap_return_free();
    const double returned = resident_anon_mb();
    ASSERT_GT(freed, 0);
    if (kOwnHeap)
        EXPECT_GT(freed - returned, 40.0) << freed << " MB before, " << returned << " MB after";
    for (size_t i = 7; i < kBlocks; i += 8) {
        const char expected = static_cast<char>(i & 0x7F);
        ASSERT_EQ(blocks[i][0], expected) << i;
        ASSERT_EQ(blocks[i][kBlock - 1], expected) << i;
    }
}

} // namespace
