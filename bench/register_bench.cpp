// The register on the shipped comuni.db: one computation with its own open and
// close, and the suggestion list as the birthplace field opens and narrows it.
#include <benchmark/benchmark.h>

#include <string>

#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "rules/compute.h"
#include "sample_codes.h"

namespace velmoro::bench {
namespace {

const rules::PersonalData Prova = {"PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA"};

void ComputeCode(benchmark::State& state) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::ComputeCode(Prova, places, Today));
    }
}
BENCHMARK(ComputeCode)->Unit(benchmark::kMicrosecond);

// What a batch run pays before its first row: the table read into memory.
void LoadRegister(benchmark::State& state) {
    for (auto _ : state) {
        registry::LoadedRegister places(VELMORO_COMUNI_DB);
        benchmark::DoNotOptimize(places.RowCount());
    }
}
BENCHMARK(LoadRegister)->Unit(benchmark::kMillisecond);

// The same from the rows, as a file without the writer's copy is read.
void LoadRegisterFromRows(benchmark::State& state) {
    for (auto _ : state) {
        registry::LoadedRegister places(VELMORO_COMUNI_DB,
                                        registry::LoadedRegister::ReadFrom::Rows);
        benchmark::DoNotOptimize(places.RowCount());
    }
}
BENCHMARK(LoadRegisterFromRows)->Unit(benchmark::kMillisecond);

// What the grid reads of every row.
std::size_t ReadRows(const registry::MunicipalityRegister& places) {
    std::size_t bytes = 0;
    for (const registry::MunicipalityRow& row : places.ListRows()) {
        bytes += row.comune.size() + row.provincia.size();
    }
    return bytes;
}

// "C" begins the most names of any letter.
const char* const Prefixes[] = {"", "S", "C", "SAN ", "ROMA"};

// The field gains the focus: the list opens on its text; it closes when the
// field is left.
void OpenList(benchmark::State& state) {
    const std::string prefix = Prefixes[state.range(0)];
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    for (auto _ : state) {
        places.OpenList(prefix);
        benchmark::DoNotOptimize(ReadRows(places));
        places.CloseList();
    }
    places.OpenList(prefix);
    state.counters["rows"] = places.ListRowCount();
    state.SetLabel("\"" + prefix + "\"");
}
BENCHMARK(OpenList)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// One key press on an open list: the list statement runs again for the text
// and every row is read.
void RequeryList(benchmark::State& state) {
    const std::string prefix = Prefixes[state.range(0)];
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    places.OpenList("");
    for (auto _ : state) {
        places.RequeryList(prefix);
        benchmark::DoNotOptimize(ReadRows(places));
    }
    state.counters["rows"] = places.ListRowCount();
    state.SetLabel("\"" + prefix + "\"");
    places.CloseList();
}
BENCHMARK(RequeryList)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmoro::bench
