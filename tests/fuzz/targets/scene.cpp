// Any text as a scene file: the loader either builds the scene or rejects it with a message,
// and a scene it builds plays a frame. Templates are the shipped ones plus a few that
// place themselves (tests/fuzz/templates).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/HostileAssets.h"
#include "scene/SceneLoader.h"
#include "support/EngineFixture.h"

namespace {

rb::test::EngineFixture* fixture = nullptr;
std::filesystem::path sceneFile;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path folder = rb::test::makeTempDirectory("fuzz-scene");
    fixture = new rb::test::EngineFixture({}, rb::test::makeHostileAssetRoot(folder / "assets"));
    sceneFile = folder / "input.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(sceneFile, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    try {
        fixture->engine().loadSceneFileNow(sceneFile.string());
    } catch (const rb::SceneError&) {
        return 0;
    }
    fixture->frames(1);
    rb::engineLog().takeGameLines();
    rb::engineLog().takeWarnings();
    return 0;
}
