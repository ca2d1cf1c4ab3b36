// copies_bench.cpp - whole runs of `vertigon apply live-circle` on one small
// star, from 1 000 to 32 000 copies, once with the star named by an id (every
// copy then needs an id of its own when saved) and once without. The time
// reported is the program's CPU time (user and system); both series should
// grow linearly with the count.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/resources.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// A temporary folder for the two stars, the result and an empty profile.
class Workspace {
public:
    Workspace() {
        dir_ = fs::temp_directory_path() / ("vtg_copies_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "profile");
        ::setenv("USERPROFILE", (dir_ / "profile").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "profile").c_str(), 1);
        WriteStar(dir_ / "named.svg", " id=\"star\"");
        WriteStar(dir_ / "plain.svg", "");
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    std::string star(bool named) const {
        return (dir_ / (named ? "named.svg" : "plain.svg")).string();
    }
    std::string output() const { return (dir_ / "out.svg").string(); }

private:
    static void WriteStar(const fs::path& path, const char* id) {
        std::ofstream(path, std::ios::binary)
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"360\" height=\"360\" "
               "viewBox=\"0 0 360 360\">\n  <path"
            << id
            << " d=\"M180 68 L151 148 L66 151 L132 203 L109 285 L180 238 L251 285 L228 203 "
               "L294 151 L209 148 Z\" fill=\"#ff9e2e\" stroke=\"#8c330d\"/>\n</svg>\n";
    }

    fs::path dir_;
};

Workspace& Work() {
    static Workspace work;
    return work;
}

// Runs the program with `args`; its CPU seconds, or -1 when it failed.
double RunProgram(const std::vector<std::string>& args) {
    const std::string program = platform::BinaryFolder() + "/vertigon";
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int e = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (e != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A live circle of state.range(0) copies of the star.
void Circle(benchmark::State& state, bool named) {
    const long copies = state.range(0);
    const std::vector<std::string> args = {
        "--quiet", "apply",         "live-circle", Work().star(named),
        "-o",      Work().output(), "--set",       "copies=" + std::to_string(copies)};
    for (auto _ : state) {
        const double cpu = RunProgram(args);
        if (cpu < 0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(cpu);
    }
    state.counters["copies/s"] =
        benchmark::Counter(static_cast<double>(copies) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void CircleNamed(benchmark::State& state) {
    Circle(state, true);
}
void CirclePlain(benchmark::State& state) {
    Circle(state, false);
}

BENCHMARK(CircleNamed)
    ->RangeMultiplier(2)
    ->Range(1000, 32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CirclePlain)
    ->RangeMultiplier(2)
    ->Range(1000, 32000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
