/*
 * Turns a finished frame into numbers without changing it. countFrame tallies what submitting it
 * costs, and pictureSignature folds its contents into one 64-bit hash. Both walk the world's
 * batches and then the interface's, in list order, and that order counts: state changes come from
 * comparing neighbours, and the hash depends on the sequence of bytes fed to it.
 */
#include "render/Frame.h"

#include <string>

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
        // The sky adds a draw call and its triangles but no object. Another batch with 5 instances
        // adds one draw call and 5 objects.
        stats.objectsDrawn += batch.shader == ShaderKind::Sky ? 0 : batch.instanceCount;
        // A pair that differs in shader, material and mesh at once still counts as one change. The
        // first batch has no neighbour before it and counts none.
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
        // Going from the last world batch to the first interface batch is a switch too.
        if (i > 0 || !frame.world.batches.empty()) ++stats.stateChanges;
    }
    stats.drawCalls = stats.worldDrawCalls + stats.uiDrawCalls;
    return stats;
}

namespace {

// FNV-1a, over whatever bytes the picture is made of.
class Signature {
public:
    void add(const void* bytes, std::size_t count) {
        const auto* p = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < count; ++i) {
            hash_ ^= p[i];
            hash_ *= 0x100000001b3ULL;
        }
    }
    // Hashes the raw bytes of the value, so T must be plain data: a pointer inside would bring its
    // address into the hash.
    template <typename T>
    void add(const T& value) {
        add(&value, sizeof(T));
    }
    // The length goes in first, so that "ab" then "c" hashes differently from "a" then "bc".
    void add(const std::string& text) {
        add(text.size());
        add(text.data(), text.size());
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

void addMaterial(Signature& s, const Material* m) {
    s.add(m != nullptr);  // what a material holds counts, not where it lives
    if (m == nullptr) return;
    s.add(m->mainTexture.name);
    s.add(m->mainTextureOffset);
    s.add(m->mainTextureScale);
    s.add(m->color);
}

}  // namespace

std::uint64_t pictureSignature(const Frame& frame) {
    Signature s;
    s.add(frame.widthPx);
    s.add(frame.heightPx);
    const WorldFrame& w = frame.world;
    s.add(w.hasCamera);
    s.add(w.viewProjection);
    s.add(w.cameraPosition);
    for (const DrawBatch& b : w.batches) {
        s.add(b.shader);
        // A level's land and water are made again by every frame builder, under new ids: they
        // count by what they hold.
        if (b.mesh.fromLibrary || b.mesh.data == nullptr) {
            s.add(b.mesh.id);
        } else {
            s.add(b.mesh.data->vertices.size());
            s.add(b.mesh.data->indices.size());
        }
        addMaterial(s, b.material);
        addMaterial(s, b.secondMaterial);
        s.add(b.firstIndex);
        s.add(b.indexCount);
        s.add(b.instanceCount);
        s.add(b.blended);
        // The matrices themselves are hashed and firstInstance is not, so where a batch's
        // instances sit in the shared array makes no difference.
        for (int i = 0; i < b.instanceCount; ++i)
            s.add(w.instances[static_cast<std::size_t>(b.firstInstance) +
                              static_cast<std::size_t>(i)]);
        // A negative pose index means the batch has no pose.
        if (b.pose >= 0) s.add(w.poses[static_cast<std::size_t>(b.pose)].parts);
    }
    const UiFrame& ui = frame.ui;
    // With no vertices the byte count is 0 and the pointer is never read.
    s.add(ui.vertices.data(), ui.vertices.size() * sizeof(UiVertex));
    s.add(ui.indices.size());
    for (const UiBatch& b : ui.batches) {
        s.add(b.texture);
        s.add(b.firstIndex);
        s.add(b.indexCount);
    }
    return s.value();
}

}  // namespace rb
