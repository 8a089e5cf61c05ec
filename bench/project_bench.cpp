// SPDX-License-Identifier: GPL-3.0-or-later
// Load and save time of N-field projects. Figures only; nothing here fails a build.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "persistence/file_io.h"
#include "persistence/project_file.h"
#include "project_generator.h"

namespace {

// The file sits in the temporary folder under a name that carries n, e.g.
// mailquill_bench_1000.qvf; it is written only when absent, so an existing file is reused without
// checking what it holds.
std::string ProjectFilePath(int n) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("mailquill_bench_" + std::to_string(n) + ".qvf")).string();
    if (!std::filesystem::exists(path)) mq::ProjectFile::Write(mqbench::MakeProject(n), path);
    return path;
}

// Seconds per field, worked out as in export_bench's per_field counter.
void SetPerField(benchmark::State& state, int n) {
    state.counters["per_field"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_LoadProject(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    // The file is prepared before the loop, so writing it is not part of the load time.
    const std::string path = ProjectFilePath(n);
    for (auto _ : state) {
        // A fresh Document each iteration, so every read starts from an empty document.
        mq::Document doc;
        mq::ProjectFile::Read(doc, path);
        benchmark::DoNotOptimize(doc.fields.Count());
    }
    SetPerField(state, n);
    // Iterations times the file size, so the report also shows the read rate in bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(std::filesystem::file_size(path)));
}

void BM_SaveProject(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const mq::Document doc = mqbench::MakeProject(n);
    // The ".out" suffix keeps the save from overwriting the file the load benchmark reads; it is
    // removed after the loop.
    const std::string path = ProjectFilePath(n) + ".out";
    for (auto _ : state) mq::ProjectFile::Write(doc, path);
    std::remove(path.c_str());
    SetPerField(state, n);
}

}  // namespace

BENCHMARK(BM_LoadProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
