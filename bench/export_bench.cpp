// Export time of N-field projects, per field. Figures only.
#include <benchmark/benchmark.h>

#include "export/code_export.h"
#include "export/export_context.h"
#include "model/reporter.h"
#include "project_generator.h"
#include "settings/language.h"
#include "settings/platform.h"

namespace {

// Exports the N-field project in one design; the figures of both designs stand side by side.
void ExportDesign(benchmark::State& state, int formType) {
    const int n = static_cast<int>(state.range(0));
    const mq::Document doc = mqbench::MakeProject(n);
    const mq::TQVPlatform platform;  // the resources beside this benchmark program
    mq::SilentReporter reporter;
    mq::ExportContext context(doc, platform, mq::LanguageTable::LoadFile(platform.GetApplicationFolder("lang.ini")),
                              "Deutsch", 77, reporter);
    context.formTypeOverride = formType;
    size_t bytes = 0;
    try {
        mq::TExportFactory::GenerateHTML(formType, context);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (auto _ : state) {
        const std::string page = mq::TExportFactory::GenerateHTML(formType, context);
        bytes = page.size();
        benchmark::DoNotOptimize(page.data());
    }
    state.counters["per_field"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["page_KiB"] = static_cast<double>(bytes) / 1024.0;
}

void BM_ExportStandard(benchmark::State& state) { ExportDesign(state, 0); }
void BM_ExportBootstrap(benchmark::State& state) { ExportDesign(state, 1); }

}  // namespace

BENCHMARK(BM_ExportBootstrap)->Arg(100)->Arg(1000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportStandard)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
