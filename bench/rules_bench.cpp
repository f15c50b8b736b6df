// The pure rules: check character, code body, omocodia variants, verification.
#include <benchmark/benchmark.h>

#include "register/loaded_register.h"
#include "rules/code_body.h"
#include "rules/omocodia.h"
#include "rules/verify.h"
#include "sample_codes.h"

namespace velmoro::bench {
namespace {

void CheckCharacter(benchmark::State& state) {
    std::string body = "PRVSMP80A01H501";
    for (auto _ : state) {
        benchmark::DoNotOptimize(body.data());
        benchmark::DoNotOptimize(rules::CheckCharacter(body));
    }
}
BENCHMARK(CheckCharacter);

void ComposeCodeBody(benchmark::State& state) {
    std::string surname = "PROVA";
    std::string name = "ESEMPIO";
    for (auto _ : state) {
        benchmark::DoNotOptimize(surname.data());
        benchmark::DoNotOptimize(name.data());
        benchmark::DoNotOptimize(rules::ComposeCodeBody(surname, name, "80", 1, 1, "M", "H501"));
    }
}
BENCHMARK(ComposeCodeBody);

void BuildVariants(benchmark::State& state) {
    std::string body = "PRVSMP80A01H501";
    for (auto _ : state) {
        benchmark::DoNotOptimize(body.data());
        benchmark::DoNotOptimize(rules::BuildVariants(body));
    }
}
BENCHMARK(BuildVariants);

// Verification against the register held in memory, with the outcome's
// texts, as "verifica - --json" runs it, over many codes.
void VerifyCode(benchmark::State& state) {
    registry::LoadedRegister places(VELMORO_COMUNI_DB);
    const std::vector<std::string> codes = SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), 4096);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rules::VerifyCode(codes[i++ % codes.size()], places, Today));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(VerifyCode);

// The same reading and place without texts copied, as "verifica -" runs it.
void ReadCodeAndPlace(benchmark::State& state) {
    const registry::LoadedRegister places(VELMORO_COMUNI_DB);
    const std::vector<std::string> codes = SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), 4096);
    std::size_t i = 0;
    for (auto _ : state) {
        const rules::CodeReading reading = rules::ReadCode(codes[i++ % codes.size()], Today);
        benchmark::DoNotOptimize(reading);
        benchmark::DoNotOptimize(places.PlaceOfCode(reading.PlaceCode(), reading.placeDate));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ReadCodeAndPlace);

// The same through the reader of a batch, with today's century rule worked
// out once, as verifica - reads its codes.
void CodeReaderAndPlace(benchmark::State& state) {
    const registry::LoadedRegister places(VELMORO_COMUNI_DB);
    const std::vector<std::string> codes = SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), 4096);
    const rules::CodeReader reader(Today);
    rules::CodeReading reading;
    std::size_t i = 0;
    for (auto _ : state) {
        reader.Read(codes[i++ % codes.size()], reading);
        benchmark::DoNotOptimize(reading);
        benchmark::DoNotOptimize(places.PlaceOfCode(reading.PlaceCode(), reading.placeDay));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(CodeReaderAndPlace);

}  // namespace
}  // namespace velmoro::bench
