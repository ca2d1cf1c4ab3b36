// run_bench.cpp - whole runs of the program: `vertigon convert`, `apply
// effect-lens` (twirl), `apply live-circle` and `apply effect-fractalize`
// (one triangle a piece) on generated grids of closed paths of 100 cubic
// pieces each (10 000 and 100 000 segments; 1 000 000 with --full or
// VTG_BENCH_FULL=1, but for the live circle, whose copies would pass the
// document's limit). Each iteration starts the program built beside this
// benchmark; the time reported is that process's CPU time (user and
// system), as a user running the command sees it.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "platform/resources.hpp"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kPieces = 100;

// A temporary folder for the grids, the results and an empty profile.
class Workspace {
public:
    Workspace() {
        dir_ = fs::temp_directory_path() / ("vtg_run_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "profile");
        ::setenv("USERPROFILE", (dir_ / "profile").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir_ / "profile").c_str(), 1);
    }
    ~Workspace() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The grid of `segments` segments, written on first use.
    std::string grid(long segments) {
        const fs::path path = dir_ / ("grid_" + std::to_string(segments) + ".svg");
        if (!fs::exists(path))
            WriteGrid(path, segments / kPieces);
        return path.string();
    }
    std::string output() const { return (dir_ / "out.svg").string(); }

private:
    // `paths` wavy rings in one group, one per grid cell, with absolute
    // coordinates to three decimals (as bench/peer/make_grid.py writes them).
    static void WriteGrid(const fs::path& path, long paths) {
        const long side = std::max(1L, static_cast<long>(std::ceil(std::sqrt(paths))));
        const double cell = 40, size = static_cast<double>(side) * cell;
        std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        char buf[256];
        std::snprintf(buf, sizeof buf,
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%g\" height=\"%g\" "
                      "viewBox=\"0 0 %g %g\">\n  <g id=\"grid\">\n",
                      size, size, size, size);
        text += buf;
        const double k = 2 * std::numbers::pi / kPieces / 3;
        for (long n = 0; n < paths; ++n) {
            const double cx = (static_cast<double>(n % side) + 0.5) * cell;
            const double cy = (static_cast<double>(n / side) + 0.5) * cell;
            const double seed = static_cast<double>(n) * 0.37;
            struct Node {
                double x, y, t, r;
            };
            std::vector<Node> nodes;
            for (int i = 0; i < kPieces; ++i) {
                const double t = 2 * std::numbers::pi * i / kPieces;
                const double r = 15 + 3 * std::sin(5 * t + seed);
                nodes.push_back({cx + r * std::cos(t), cy + r * std::sin(t), t, r});
            }
            std::snprintf(buf, sizeof buf,
                          "    <path id=\"p%ld\" fill=\"#3070c0\" stroke=\"#000000\" "
                          "stroke-width=\"0.5\" d=\"M%.3f %.3f",
                          n, nodes[0].x, nodes[0].y);
            text += buf;
            for (int i = 0; i < kPieces; ++i) {
                const Node& a = nodes[static_cast<size_t>(i)];
                const Node& b = nodes[static_cast<size_t>((i + 1) % kPieces)];
                std::snprintf(buf, sizeof buf, " C%.3f %.3f %.3f %.3f %.3f %.3f",
                              a.x - a.r * k * std::sin(a.t), a.y + a.r * k * std::cos(a.t),
                              b.x + b.r * k * std::sin(b.t), b.y - b.r * k * std::cos(b.t), b.x,
                              b.y);
                text += buf;
            }
            text += " Z\"/>\n";
        }
        text += "  </g>\n</svg>\n";
        std::ofstream(path, std::ios::binary) << text;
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

// One command on a grid of state.range(0) segments; `command` and `extra`
// around "IN -o OUT".
void WholeRun(benchmark::State& state, std::vector<std::string> command,
              std::vector<std::string> extra) {
    const long segments = state.range(0);
    const std::string in = Work().grid(segments);
    std::vector<std::string> args = std::move(command);
    args.insert(args.end(), {in, "-o", Work().output()});
    args.insert(args.end(), extra.begin(), extra.end());
    for (auto _ : state) {
        const double cpu = RunProgram(args);
        if (cpu < 0) {
            state.SkipWithError("the program failed");
            break;
        }
        state.SetIterationTime(cpu);
    }
    state.counters["segments/s"] =
        benchmark::Counter(static_cast<double>(segments) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void Convert(benchmark::State& state) {
    WholeRun(state, {"convert"}, {});
}
void LensTwirl(benchmark::State& state) {
    WholeRun(state, {"apply", "effect-lens"}, {"--set", "lensKind=2"});
}
void LiveCircle(benchmark::State& state) {
    WholeRun(state, {"apply", "live-circle"}, {});
}
// One triangle a piece, one level.
void Fractalize(benchmark::State& state) {
    WholeRun(state, {"apply", "effect-fractalize"}, {"--set", "generator=1", "--set", "level=1"});
}

void Register(bool full) {
    struct Run {
        const char* name;
        void (*run)(benchmark::State&);
        bool million; // the live circle's 12 copies of 1 000 000 segments are
                      // more than a document may hold: the program refuses them
    };
    for (const Run& r :
         {Run{"Convert", &Convert, true}, Run{"LensTwirl", &LensTwirl, true},
          Run{"LiveCircle", &LiveCircle, false}, Run{"Fractalize", &Fractalize, true}}) {
        benchmark::internal::Benchmark* b = benchmark::RegisterBenchmark(r.name, r.run);
        b->Arg(10000)->Arg(100000);
        if (full && r.million)
            b->Arg(1000000);
        b->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    // --full (or VTG_BENCH_FULL=1) adds the grids of 1 000 000 segments.
    bool full = false;
    if (const char* v = std::getenv("VTG_BENCH_FULL"))
        full = std::strcmp(v, "0") != 0 && *v != '\0';
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--full") == 0)
            full = true;
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    Register(full);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
