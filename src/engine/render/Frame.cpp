#include "render/Frame.h"

#include "graphics/Font.h"
#include "scene/Scene.h"
#include "scene/World.h"

namespace rb {

const Font* interfaceFont(const Scene& scene) {
    return Font::load(scene.world().assets().root() / "fonts" / "DejaVuSans-Bold.ttf");
}

RenderStats countFrame(const Frame& frame) {
    RenderStats stats;
    stats.widthPx = frame.widthPx;
    stats.heightPx = frame.heightPx;
    const DrawBatch* previous = nullptr;
    for (const DrawBatch& batch : frame.world.batches) {
        ++stats.worldDrawCalls;
        stats.triangles += batch.triangles;
        stats.objectsDrawn += batch.shader == ShaderKind::Sky ? 0 : batch.instanceCount;
        if (previous != nullptr &&
            (previous->shader != batch.shader || previous->material != batch.material ||
             previous->mesh.id != batch.mesh.id ||
             (previous->material != nullptr && batch.material != nullptr &&
              previous->material->mainTexture.name != batch.material->mainTexture.name))) {
            ++stats.stateChanges;
        }
        previous = &batch;
    }
    for (std::size_t i = 0; i < frame.ui.batches.size(); ++i) {
        if (frame.ui.batches[i].indexCount == 0) continue;
        ++stats.uiDrawCalls;
        stats.triangles += frame.ui.batches[i].indexCount / 3;
        if (i > 0 || !frame.world.batches.empty()) ++stats.stateChanges;
    }
    stats.drawCalls = stats.worldDrawCalls + stats.uiDrawCalls;
    return stats;
}

}  // namespace rb
