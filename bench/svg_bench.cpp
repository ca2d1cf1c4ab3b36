// SVG reading and writing of a document of 100 000 segments (100 curved
// paths of 1 000 segments each).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

#include "host/doc/art.hpp"
#include "host/svg/path_data.hpp"
#include "host/svg/svg.hpp"

namespace {

constexpr int kPaths = 100;
constexpr int kSegmentsPerPath = 1000;

// Builds the document both SVG benchmarks use. Each path is created through CreateArt and named
// "p0" to "p99". Even-numbered paths are closed. Each path gets 1 000 segments whose two handles
// sit 1.234567 left and right of the anchor and 0.5 above and below it, so no handle lies on its
// anchor.
hostapp::doc::Document* MakeDocument(hostapp::doc::DocStore& store) {
    hostapp::doc::Document* d = store.newDocument(1000, 1000);
    for (int p = 0; p < kPaths; ++p) {
        hostapp::doc::ArtNode* a = nullptr;
        hostapp::doc::CreateArt(*d, kVtgArtPath, kVtgPlaceInsideOnBottom, nullptr, a);
        a->s.name = "p" + std::to_string(p);
        a->s.closed = p % 2 == 0;
        a->s.segments.resize(kSegmentsPerPath);
        for (int i = 0; i < kSegmentsPerPath; ++i) {
            // t grows by 0.01 per segment and by 1 per path, so path 3, segment 10 has t = 3.1.
            // The x radius grows from 200 at i = 0 to 599.6 at i = 999 while the y radius stays
            // 280, which turns each path into a widening curve.
            const double t = i * 0.01 + p;
            const VtgPoint q{500 + 400 * std::cos(t) * (0.5 + 0.001 * i),
                             500 + 400 * std::sin(t) * 0.7};
            a->s.segments[static_cast<size_t>(i)] = {
                q, {q.x - 1.234567, q.y + 0.5}, {q.x + 1.234567, q.y - 0.5}, 0};
        }
    }
    // Resets d->pending to its empty value before the document is handed to the benchmarks.
    d->pending = {};
    return d;
}

void BM_WriteSvg100kSegments(benchmark::State& state) {
    hostapp::doc::DocStore store;
    hostapp::doc::Document* d = MakeDocument(store);
    size_t bytes = 0;
    for (auto _ : state) {
        // Each iteration serialises the whole document anew. bytes keeps the last size for the
        // counter below.
        std::string text = hostapp::svg::WriteSvgText(*d);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // The segment count is set from the constants, not from the written text.
    state.counters["segments"] = kPaths * kSegmentsPerPath;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteSvg100kSegments)->Unit(benchmark::kMillisecond);

void BM_ReadSvg100kSegments(benchmark::State& state) {
    std::string text;
    {
        // The text is written once, before timing starts. The enclosing block ends this store
        // before any read is timed.
        hostapp::doc::DocStore store;
        text = hostapp::svg::WriteSvgText(*MakeDocument(store));
    }
    for (auto _ : state) {
        hostapp::doc::DocStore store; // a fresh host each time: the registry never shrinks
        hostapp::doc::Document* d = nullptr;
        hostapp::svg::SvgError error;
        // A failed read stops the benchmark with the reader's message instead of reporting a time.
        if (!hostapp::svg::ReadSvgText(store, text, "bench.svg", d, error))
            state.SkipWithError(error.message.c_str());
        benchmark::DoNotOptimize(d);
    }
    state.counters["segments"] = kPaths * kSegmentsPerPath;
}
BENCHMARK(BM_ReadSvg100kSegments)->Unit(benchmark::kMillisecond);

// Path data of `pieces` cubic pieces written to three decimals, as drawing
// programs save them, from the `first` on.
std::string CubicPathData(int pieces, int first = 0) {
    // The data starts with a move to 500 500. Each piece then adds a cubic whose end point lies on
    // an ellipse with radii 400 and 280 at angle t.
    std::string d = "M500 500";
    for (int i = first; i < first + pieces; ++i) {
        const double t = i * 0.01;
        const double x = 500 + 400 * std::cos(t), y = 500 + 400 * std::sin(t) * 0.7;
        // Coordinates stay between about 98.7 and 901.3, so each number prints in at most seven
        // characters and one piece fits well inside 96 bytes.
        char piece[96];
        std::snprintf(piece, sizeof piece, " C%.3f %.3f %.3f %.3f %.3f %.3f", x - 1.234, y + 0.5,
                      x + 1.234, y - 0.5, x, y);
        d += piece;
    }
    return d;
}

// Path data alone: 100 000 cubic pieces.
void BM_ParsePathData100kSegments(benchmark::State& state) {
    const std::string d = CubicPathData(100000);
    for (auto _ : state) {
        std::vector<hostapp::svg::Subpath> out;
        hostapp::svg::PathDataError error;
        if (!hostapp::svg::ParsePathData(d, out, error))
            state.SkipWithError(error.reason.c_str());
        benchmark::DoNotOptimize(out);
    }
    state.counters["segments"] = 100000;
}
BENCHMARK(BM_ParsePathData100kSegments)->Unit(benchmark::kMillisecond);

// Checking the same amount of path data on reading, as 100 paths of 1 000
// pieces each: what a file opened and saved again pays for its paths.
void BM_ScanPlainPathData100kSegments(benchmark::State& state) {
    std::vector<std::string> paths;
    for (int i = 0; i < 100; ++i)
        paths.push_back(CubicPathData(1000, i * 1000) + "Z");
    for (auto _ : state) {
        for (const std::string& d : paths) {
            hostapp::svg::PlainPathData plain;
            if (!hostapp::svg::ScanPlainPathData(d, plain))
                state.SkipWithError("not plain");
            benchmark::DoNotOptimize(plain);
        }
    }
    state.counters["segments"] = 100000;
}
BENCHMARK(BM_ScanPlainPathData100kSegments)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
