// SPDX-License-Identifier: GPL-3.0-or-later
// Export time of N-field projects, per field. Figures only.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "export/export_factory.h"
#include "export/export_context.h"
#include "model/reporter.h"
#include "project_generator.h"
#include "settings/app_folders.h"
#include "settings/language.h"

namespace {

// Exports the N-field project in one design; the figures of both designs stand side by side.
void ExportDesign(benchmark::State& state, const mq::PageDesign& design) {
    // n comes from each registration's Arg() below, from 100 up to 20000 fields.
    const int n = static_cast<int>(state.range(0));
    // The project and its export context are built before the loop, so only page generation is
    // timed.
    const mq::Document doc = mqbench::MakeProject(n);
    const mq::AppFolders platform;  // the resources beside this benchmark program
    mq::SilentReporter reporter;
    mq::ExportContext context(doc, platform, mq::LanguageTable::LoadFile(platform.GetApplicationFolder("lang.ini")),
                              "Deutsch", 77, reporter);
    // The context keeps only a pointer to the design; it stays valid here because both live until
    // the function returns.
    context.designOverride = &design;
    size_t bytes = 0;
    // One export outside the loop: if it throws, the benchmark is skipped with the error's text
    // and the timed loop never runs.
    try {
        mq::ExportFactory::GenerateHTML(design, context);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // bytes keeps the size of the last page for the page_KiB counter.
    for (auto _ : state) {
        const std::string page = mq::ExportFactory::GenerateHTML(design, context);
        bytes = page.size();
        // DoNotOptimize keeps the compiler from dropping the page as unused.
        benchmark::DoNotOptimize(page.data());
    }
    // kIsIterationInvariantRate turns n into fields per second (n times iterations over elapsed
    // time), and kInvert flips that to seconds per field: 1000 fields at 5 ms an iteration report
    // 5 µs.
    state.counters["per_field"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // Size of the last page in KiB, e.g. 204800 bytes gives 200.
    state.counters["page_KiB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_ExportStandard(benchmark::State& state) { ExportDesign(state, mq::PageDesign::Standard()); }
void BM_ExportBootstrap(benchmark::State& state) { ExportDesign(state, mq::PageDesign::Bootstrap()); }

// Both designs of the same project in turns, so that a machine whose speed
// drifts between two benchmarks cannot tilt the comparison: the cost of each
// per field, and Bootstrap's cost against Standard's.
void BM_ExportBothDesignsInTurn(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const mq::Document doc = mqbench::MakeProject(n);
    const mq::AppFolders platform;
    mq::SilentReporter reporter;
    const mq::LanguageTable table = mq::LanguageTable::LoadFile(platform.GetApplicationFolder("lang.ini"));
    // The index picks the design, its context and its slot in spent and bytes: 0 is Standard, 1 is
    // Bootstrap.
    const mq::PageDesign* designs[] = {&mq::PageDesign::Standard(), &mq::PageDesign::Bootstrap()};
    // Two contexts share the document, folders, language table and reporter, so the loop only
    // switches between them.
    mq::ExportContext standard(doc, platform, table, "Deutsch", 77, reporter);
    standard.designOverride = designs[0];
    mq::ExportContext bootstrap(doc, platform, table, "Deutsch", 77, reporter);
    bootstrap.designOverride = designs[1];
    using Clock = std::chrono::steady_clock;
    // Each design's own time, summed over all iterations; the library's time per iteration covers
    // both exports together.
    Clock::duration spent[2] = {};
    size_t bytes[2] = {};
    for (auto _ : state) {
        // Both exports run inside the same iteration, one after the other, so any drift in the
        // machine's speed falls on both alike.
        for (int type = 0; type < 2; ++type) {
            const auto start = Clock::now();
            const std::string page = mq::ExportFactory::GenerateHTML(*designs[type], type == 0 ? standard : bootstrap);
            spent[type] += Clock::now() - start;
            bytes[type] = page.size();
            benchmark::DoNotOptimize(page.data());
        }
    }
    const double runs = static_cast<double>(state.iterations());
    // Mean nanoseconds per field: 4e7 ns spent over 20 runs of 1000 fields gives 2000 ns.
    auto perField = [&](int type) { return std::chrono::duration<double, std::nano>(spent[type]).count() / runs / n; };
    state.counters["standard_ns_per_field"] = perField(0);
    state.counters["bootstrap_ns_per_field"] = perField(1);
    // Above 1 means a Bootstrap page costs more per field than a Standard one.
    state.counters["bootstrap_to_standard"] = perField(1) / perField(0);
    // Bootstrap's last page size over Standard's.
    state.counters["page_KiB_ratio"] = static_cast<double>(bytes[1]) / static_cast<double>(bytes[0]);
}

}  // namespace

// Bootstrap and the paired run go up to 20000 fields; Standard alone stops at 10000.
BENCHMARK(BM_ExportBootstrap)->Arg(100)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportStandard)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportBothDesignsInTurn)->Arg(100)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
