// The CPU the real program takes while it shows its start picture and
// nothing moves: the game is started from its installation folder on the
// offscreen video driver with a fresh data folder, left to settle, and its
// processor time is read over ten seconds. "cores" is that time divided by
// the ten seconds; an idle game should stay well below half a core.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// User plus system time of a process in clock ticks, -1 when unreadable.
long long cpu_ticks(pid_t pid) {
    std::string stat = read_text("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long long utime = -1, stime = -1;
    // Fields after the name: state is the 3rd of the line, utime the 14th.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::atoll(field.c_str());
        if (i == 15) stime = std::atoll(field.c_str());
    }
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}

pid_t start_game(const std::string& home) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string v = *e;
        bool drop = false;
        for (const char* name : {"SDL_VIDEODRIVER=", "SDL_AUDIODRIVER=", "HOME=", "XDG_DATA_HOME=",
                                 "XDG_RUNTIME_DIR=", "DISPLAY="})
            drop = drop || v.rfind(name, 0) == 0;
        if (!drop) env.push_back(v);
    }
    env.push_back("SDL_VIDEODRIVER=offscreen");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("HOME=" + home);
    env.push_back("XDG_DATA_HOME=" + home + "/share");
    env.push_back("XDG_RUNTIME_DIR=" + home + "/run");
    std::vector<char*> envp;
    for (std::string& v : env)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = PV2_GAME_DIR "/provetrki2";
    char* argv[] = {program.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

void BM_IdleStartPictureCpu(benchmark::State& state) {
    char pattern[] = "/tmp/pv2_idle_bench_XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string home = pattern;
    std::filesystem::create_directories(home + "/run");
    std::filesystem::permissions(home + "/run", std::filesystem::perms::owner_all);
    const std::string log = home + "/share/Talvero/ProVetrki2/logs/debug.log";
    const long hz = sysconf(_SC_CLK_TCK);
    for (auto _ : state) {
        pid_t pid = start_game(home);
        if (pid < 0) {
            state.SkipWithError("the game did not start");
            break;
        }
        // The window is open once its handle is logged; the start-up loading
        // then runs out before the picture stands still.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (read_text(log).find("g_hWnd-handle:") == std::string::npos &&
               std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::this_thread::sleep_for(std::chrono::seconds(5));
        const long long before = cpu_ticks(pid);
        const auto from = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const long long after = cpu_ticks(pid);
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        if (before < 0 || after < 0) {
            state.SkipWithError("the game ended before the measurement");
            break;
        }
        state.SetIterationTime(wall);
        state.counters["cores"] = static_cast<double>(after - before) / hz / wall;
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
}

} // namespace

BENCHMARK(BM_IdleStartPictureCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
