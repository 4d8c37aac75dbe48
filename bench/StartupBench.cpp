// What the player waits for between tapping the icon and seeing the menu, piece by piece: the
// game itself (assets, configuration, settings, the menu scene), a level scene, and the work
// the renderer does on its first frame (baking the interface font's distance atlas and painting
// every texture the scenes name). tools/measure.sh times the whole start in the real program;
// these say where the time goes.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "base/Log.h"
#include "content/Content.h"
#include "graphics/Font.h"
#include "graphics/TextureLibrary.h"
#include "riverbite/Game.h"
#include "scene/Assets.h"

namespace {

void BM_StartGameToMenu(benchmark::State& state) {
    rb::engineLog().setEcho(false, false);
    for (auto _ : state) {
        rb::Game game(rb::GameSetup{.dataDirectory = {}});
        game.start();
        benchmark::DoNotOptimize(game.engine().sceneIndex());
    }
}
BENCHMARK(BM_StartGameToMenu)->Unit(benchmark::kMillisecond);

void BM_LoadLevelScene(benchmark::State& state) {
    rb::engineLog().setEcho(false, false);
    rb::Game game(rb::GameSetup{.dataDirectory = {}});
    game.start();
    for (auto _ : state) game.engine().loadSceneNow(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LoadLevelScene)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);

// The font keeps one baked atlas per file for the whole run, so every round bakes a link of
// its own to the same file.
void BM_BakeInterfaceFont(benchmark::State& state) {
    rb::engineLog().setEcho(false, false);
    const std::filesystem::path font = rb::Assets::defaultRoot() / "fonts" / "DejaVuSans-Bold.ttf";
    const std::filesystem::path links =
        std::filesystem::temp_directory_path() / "riverbite-font-bench";
    std::filesystem::remove_all(links);
    std::filesystem::create_directories(links);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::filesystem::path link = links / (std::to_string(round++) + ".ttf");
        std::filesystem::create_symlink(font, link);
        state.ResumeTiming();
        const rb::Font* baked = rb::Font::load(link);
        if (baked == nullptr) {
            state.SkipWithError("the interface font could not be read");
            break;
        }
        benchmark::DoNotOptimize(baked->atlas().rgba.data());
    }
    std::error_code ignored;
    std::filesystem::remove_all(links, ignored);
}
// Each baked atlas stays in memory (4 MB), so a few rounds are enough.
BENCHMARK(BM_BakeInterfaceFont)->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_PaintEveryTexture(benchmark::State& state) {
    rb::content::install();
    for (auto _ : state) {
        for (const std::string& name : rb::textureNames()) {
            const rb::Image image = rb::paintTexture(name);
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
    state.counters["textures"] = static_cast<double>(rb::textureNames().size());
}
BENCHMARK(BM_PaintEveryTexture)->Unit(benchmark::kMillisecond);

}  // namespace
