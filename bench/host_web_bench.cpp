// The host's web site: info page and info.json requests per second, each a
// whole loopback exchange answered within the host's update, against the
// cost of one host update; and a PIN holder's query over a 16 MB day file.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/folders.h"

#include "../tests/netplay/web/web_test_support.h"
#include "host/web/play_log_file.h"
#include "host/web/result_log.h"

namespace {

// One iteration is one web_get, so items per second reads as requests per second. The target comes
// from the BENCHMARK_CAPTURE lines.
void BM_WebRequest(benchmark::State& state, const char* target) {
    HostWorld world;
    // The world is declared first, so it outlives the host built on its log folder.
    WebHost host(world.log.folder);
    if (!host.startAndWait()) {
        state.SkipWithError("no listening port");
        return;
    }
    host.helloText = "Tervetuloa pilkille";
    for (auto _ : state) {
        const WebReply r = web_get(host, host.port(), target);
        if (r.status != "HTTP/1.1 200 OK") state.SkipWithError("no page");
    }
    state.SetItemsProcessed(state.iterations());
}
// Rates come from wall time, since CPU time would leave out any waiting on the socket.
BENCHMARK_CAPTURE(BM_WebRequest, InfoPage, "/index.html")->UseRealTime();
BENCHMARK_CAPTURE(BM_WebRequest, InfoJson, "/info.json")->UseRealTime();

// No request is made in the loop, so this is the cost of an update with no visitor.
void BM_HostUpdate(benchmark::State& state) {
    HostWorld world;
    WebHost host(world.log.folder);
    if (!host.startAndWait()) {
        state.SkipWithError("no listening port");
        return;
    }
    for (auto _ : state)
        host.update();
}
BENCHMARK(BM_HostUpdate);

void BM_ResultQueryOver16MB(benchmark::State& state) {
    HostWorld world;
    world.settings.PlayLogFile = 1;
    play_log_set_paths();
    ResultCompetition c;
    c.lake = "Ahvenlampi";
    c.gameTypeName = "Normal";
    // One name more than there are species, because the bag below is filled from index 1 and slot
    // 0 is left over.
    c.speciesNames.assign(RESULT_LOG_SPECIES + 1, "Ahven");
    ResultParticipant p;
    p.name = "Pilkkija";
    p.result = 100;
    for (int s = 1; s <= RESULT_LOG_SPECIES; ++s)
        p.bag[s] = {1, 100, 100};
    // Copies p twenty times, so its bag has to be filled before this.
    c.participants.assign(20, p);
    // One competition's entry, repeated to just under the day file's limit.
    resultlog_write_json(c, ResultLogTime{1, 3, 2026, 10, 0});
    const std::string path = resultlog_list_files(true).front();
    std::vector<uint8_t> one;
    file_read_all(path.c_str(), RESULT_LOG_JSON_LIMIT, &one);
    const std::string text(one.begin(), one.end());
    const std::string head = "{ \"Competition\": [\r\n";
    // Cuts off the opening head and the last two characters, the closing "]}", leaving a bare
    // entry that can be repeated between them.
    const std::string entry = text.substr(head.size(), text.size() - head.size() - 2);
    std::string day = head;
    while (day.size() + entry.size() + 8 < static_cast<size_t>(RESULT_LOG_JSON_LIMIT))
        day += entry + "\t,\r\n";
    day += entry + "]}";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // first query. Binary mode keeps the bytes equal to day.size().
    std::ofstream(path, std::ios::binary) << day;
    world.settings.setResultLogPin("k4la");
    for (auto _ : state) {
        int32_t error = 0;
        benchmark::DoNotOptimize(resultlog_query("k4la", true, 100, "", &error));
    }
    // Counts the whole day file for each query.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(day.size()));
}
BENCHMARK(BM_ResultQueryOver16MB)->Unit(benchmark::kMillisecond);

} // namespace
