// A long public host list: 20,000 rows in name order (about 900 KB, under
// the reply limit) read whole, and read in the steps a frame allows, with the
// longest step as a counter; and the name sort on ordered, reversed and
// equal keys.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/list.h"
#include "core/sortable.h"
#include "online/host_list.h"
#include "online/network_game_info.h"

namespace {

constexpr int ROWS = 20000;

std::string long_list(int rows) {
    std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nstatus=ok\n";
    char row[96];
    for (int n = 0; n < rows; ++n) {
        // About 45 bytes a row, as a service's list of 20,000 rows (908 KB).
        std::snprintf(row, sizeof row, "ip=10.1.%d.%d\nport=4500\nhost=Host %05d\nplayers=%d\n",
                      n / 250, n % 250 + 1, n, n % 9);
        reply += row;
    }
    return reply;
}

void BM_HostListReadWhole(benchmark::State& state) {
    const std::string reply = long_list(ROWS);
    for (auto _ : state) {
        std::vector<NetworkGameInfo*> rows;
        host_list_read_rows(reply, false, &rows);
        benchmark::DoNotOptimize(rows.data());
        for (NetworkGameInfo* r : rows)
            delete r;
    }
    state.counters["reply_kb"] = static_cast<double>(reply.size()) / 1024.0;
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_HostListReadWhole)->Unit(benchmark::kMillisecond);

double thread_cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The list read as the menus read it, a slice per frame: the longest
// slice is what a frame waits at worst (in wall time, and in the thread's
// own CPU time, which a loaded machine does not stretch).
void BM_HostListReadInFrameSteps(benchmark::State& state) {
    const std::string reply = long_list(ROWS);
    double longestMs = 0.0, longestCpuMs = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        HostListReader reader(reply, false);
        for (;;) {
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = thread_cpu_ms();
            const bool done = reader.step(HOST_LIST_READ_SLICE_MS);
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            longestMs = std::max(longestMs, ms);
            longestCpuMs = std::max(longestCpuMs, thread_cpu_ms() - cpuStart);
            ++steps;
            if (done) break;
        }
        benchmark::DoNotOptimize(reader.rows.data());
    }
    state.counters["longest_step_ms"] = longestMs;
    state.counters["longest_step_cpu_ms"] = longestCpuMs;
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HostListReadInFrameSteps)->Unit(benchmark::kMillisecond);

struct Named : sortable {
    std::string name;
    const char* nameKey() override { return name.c_str(); }
};

// 0 in order, 1 reversed, 2 all equal.
void BM_ListSortByName(benchmark::State& state) {
    std::vector<Named> items(ROWS);
    for (int n = 0; n < ROWS; ++n) {
        char name[32];
        const int k = state.range(0) == 0 ? n : state.range(0) == 1 ? ROWS - n : 0;
        std::snprintf(name, sizeof name, "Host %05d", k);
        items[static_cast<size_t>(n)].name = name;
    }
    for (auto _ : state) {
        List list;
        for (Named& item : items)
            list.append(&item);
        list.sortByName();
        benchmark::DoNotOptimize(list.head);
    }
    state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_ListSortByName)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
