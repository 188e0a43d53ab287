// Start-up cost of the asset pipeline: each stage alone and the whole preload, with the bytes
// of texture and sound memory they leave behind.
#include <benchmark/benchmark.h>

#include <iterator>

#include "engine/assets/art.h"
#include "engine/assets/scene_pictures.h"
#include "engine/assets/texture_library.h"
#include "engine/audio/sound_bank.h"
#include "engine/core/log.h"
#include "platform/sdl/sdl_images.h"

using namespace engine;

namespace {

std::shared_ptr<ImageCodec> codec() {
    static auto c = std::make_shared<platform::sdl::SdlImageCodec>();
    return c;
}

// Every catalogue picture decoded (what the asset gallery asks for).
void BM_LoadAllPictures(benchmark::State& state) {
    Log::setQuiet(true);
    size_t bytes = 0;
    for (auto _ : state) {
        TextureLibrary library;
        library.setCodec(codec());
        benchmark::DoNotOptimize(library.pictures().size());
        bytes = library.textureBytes();
    }
    state.counters["texture_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_LoadAllPictures)->Unit(benchmark::kMillisecond);

// A scene's first picture lookup: that picture alone is decoded.
void BM_FirstPictureLookup(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        TextureLibrary library;
        library.setCodec(codec());
        benchmark::DoNotOptimize(library.find("cat")->id);
    }
}
BENCHMARK(BM_FirstPictureLookup)->Unit(benchmark::kMillisecond);

// A picture drawn large for the first time: rasterised from its SVG at the size step (the
// argument), what a large screen pays once per picture and step.
void BM_PictureFromSvg(benchmark::State& state) {
    Log::setQuiet(true);
    const int pixels = static_cast<int>(state.range(0));
    const char* const names[] = {"cat", "tractor", "strawberry", "rainbow"};
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TextureLibrary library;
        library.setCodec(codec());
        const Texture& t = *library.find(names[i++ % std::size(names)]);
        state.ResumeTiming();
        benchmark::DoNotOptimize(library.forDrawing(t, pixels).id);
    }
}
BENCHMARK(BM_PictureFromSvg)
    ->Arg(256)
    ->Arg(384)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);

void BM_ComposeScenePictures(benchmark::State& state) {
    Log::setQuiet(true);
    TextureLibrary library;
    library.setCodec(codec());
    library.pictures();
    auto lookup = [&](std::string_view n) -> const Image* {
        const Texture* t = library.find(n);
        return t ? &t->image : nullptr;
    };
    for (auto _ : state)
        for (const std::string& name : scenePictureNames())
            benchmark::DoNotOptimize(composeScenePicture(name, lookup).data());
    state.counters["pictures"] = static_cast<double>(scenePictureNames().size());
    state.counters["texture_MB"] = scenePictureNames().size() * 1024.0 * 1024 * 4 / (1 << 20);
}
BENCHMARK(BM_ComposeScenePictures)->Unit(benchmark::kMillisecond);

void BM_RasteriseArt(benchmark::State& state) {
    Log::setQuiet(true);
    size_t bytes = 0;
    for (auto _ : state) {
        TextureLibrary library;
        library.setCodec(codec());
        for (const ArtPiece& p : artPieces()) benchmark::DoNotOptimize(library.find(p.name));
        bytes = library.textureBytes();
    }
    state.counters["texture_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_RasteriseArt)->Unit(benchmark::kMillisecond);

void BM_SynthesizeSoundBank(benchmark::State& state) {
    Log::setQuiet(true);
    size_t bytes = 0;
    for (auto _ : state) {
        SoundBank bank;
        bank.preload();
        bytes = bank.bytes();
    }
    state.counters["sound_MB"] = static_cast<double>(bytes) / (1 << 20);
}
BENCHMARK(BM_SynthesizeSoundBank)->Unit(benchmark::kMillisecond);

// What a scene's first sound lookup costs now that clips are made when first played: the
// recipes are parsed, nothing is synthesised (a headless recording never needs the samples).
void BM_SoundBankFirstLookup(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        SoundBank bank;
        benchmark::DoNotOptimize(bank.clip("win").length());
    }
}
BENCHMARK(BM_SoundBankFirstLookup)->Unit(benchmark::kMillisecond);

// The same plus the one clip played: its synthesis alone.
void BM_SoundBankFirstPlay(benchmark::State& state) {
    Log::setQuiet(true);
    for (auto _ : state) {
        SoundBank bank;
        benchmark::DoNotOptimize(bank.clip("win").samples().data());
    }
}
BENCHMARK(BM_SoundBankFirstPlay)->Unit(benchmark::kMillisecond);

// Everything the app does before its first frame when it preloads.
void BM_WholeAssetStartup(benchmark::State& state) {
    Log::setQuiet(true);
    size_t textures = 0, sounds = 0;
    for (auto _ : state) {
        TextureLibrary library;
        library.setCodec(codec());
        library.preload();
        SoundBank bank;
        bank.preload();
        textures = library.textureBytes();
        sounds = bank.bytes();
    }
    state.counters["texture_MB"] = static_cast<double>(textures) / (1 << 20);
    state.counters["sound_MB"] = static_cast<double>(sounds) / (1 << 20);
}
BENCHMARK(BM_WholeAssetStartup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
