// The host's chat commands and word filter. Compare within one run: the word
// filter on a 1,000-byte line in REPLACE mode against OFF (the cost a clean
// host pays), a clean line against one full of words, and one dispatch of
// each command word at its shortest spelling by the hosting player.
#include <benchmark/benchmark.h>

#include <string>

#include "../tests/netplay/host_test_support.h"
#include "host/chat_word_filter.h"
#include "netplay/commands/chat_command.h"

namespace {

std::string line_of(const char* piece) {
    std::string line;
    while (line.size() < 1000)
        line += piece;
    line.resize(1000);
    return line;
}

void BM_WordFilter(benchmark::State& state) {
    const int32_t mode = static_cast<int32_t>(state.range(0));
    const std::string line = line_of(state.range(1) ? "oh vittu what a shit day " : "nice pike ");
    ChatWordFilter filter;
    for (auto _ : state) {
        const char* filtered = nullptr;
        const char* marked = nullptr;
        benchmark::DoNotOptimize(filter.apply(mode, line.c_str(), &filtered, &marked));
    }
    static const char* const MODES[] = {"OFF", "BLOCK", "BEEP", "REPLACE"};
    state.SetLabel(std::string(MODES[mode]) +
                   (state.range(1) ? ", forbidden words" : ", clean line"));
}
BENCHMARK(BM_WordFilter)
    ->Args({CHAT_FILTER_OFF, 1})
    ->Args({CHAT_FILTER_BLOCK, 0})
    ->Args({CHAT_FILTER_REPLACE, 0})
    ->Args({CHAT_FILTER_REPLACE, 1});

// The search itself on a clean line that is full of near misses: digits and
// signs that fold to letters, and first letters of the words.
void BM_WordFilterNearMisses(benchmark::State& state) {
    const std::string line = line_of("v1tu 5hi ass-ho fuc perke1 n4z ");
    ChatWordFilter filter;
    for (auto _ : state) {
        const char* filtered = nullptr;
        const char* marked = nullptr;
        benchmark::DoNotOptimize(
            filter.apply(CHAT_FILTER_REPLACE, line.c_str(), &filtered, &marked));
    }
    state.SetLabel("REPLACE, near misses");
}
BENCHMARK(BM_WordFilterNearMisses);

void BM_DispatchEachWord(benchmark::State& state) {
    const ChatCommand& entry = chat_command_table()[static_cast<size_t>(state.range(0))];
    HostWorld world;
    TestHost host(world.log.folder);
    GameClientInfo* me = host.addLocalPlayer(CLIENT_KIND_HOST, "Host", 0, true, "");
    const std::string line = std::string(entry.word).substr(0, static_cast<size_t>(entry.prefix));
    std::string reply;
    for (auto _ : state) {
        benchmark::DoNotOptimize(host.runChatCommand(me, line, false, &reply));
        ChatLine dropped;
        while (host.popOldestChatLine(&dropped)) {
        }
    }
    state.SetLabel("/" + line);
}
BENCHMARK(BM_DispatchEachWord)->DenseRange(0, 55);

} // namespace
