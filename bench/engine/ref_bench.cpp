// Cost of Ref<T>: reading a handle against a raw pointer, and making one from a pointer.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/testing/scene_runner.h"

using namespace engine;

namespace {

class Piece : public Component {
  public:
    int value = 1;
};

struct Board {
    SceneRunner runner;
    std::vector<Piece*> raw;
    std::vector<Ref<Piece>> refs;
    explicit Board(int n) {
        SceneRegistry::add("BenchRefs", [](World&) {});
        runner.load("BenchRefs");
        for (int i = 0; i < n; ++i) {
            Piece* p = runner.world().createObject("Piece")->addComponent<Piece>();
            raw.push_back(p);
            refs.emplace_back(p);
        }
    }
};

// What a game does each frame with the pieces it keeps: read each one.
void BM_ReadRawPointers(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int sum = 0;
        for (Piece* p : b.raw) sum += p->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRawPointers)->Arg(100)->Arg(1000);

void BM_ReadRefs(benchmark::State& state) {
    Board b(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        int sum = 0;
        for (const Ref<Piece>& p : b.refs)
            if (Piece* q = p.get()) sum += q->value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadRefs)->Arg(100)->Arg(1000);

// Making a Ref from a pointer whose target already has its token (the common case).
void BM_MakeRef(benchmark::State& state) {
    Board b(100);
    for (auto _ : state) {
        for (Piece* p : b.raw) {
            Ref<Piece> r(p);
            benchmark::DoNotOptimize(r);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_MakeRef);

}  // namespace

BENCHMARK_MAIN();
