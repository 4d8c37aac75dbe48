// The renderer without a GPU: it builds every frame exactly as the GL renderer does and counts
// what it would submit. The scenario runner, the tests and the benchmarks draw with it.
#include <algorithm>
#include <memory>

#include "render/FrameBuilder.h"
#include "render/Renderer.h"
#include "render/ShadingEstimate.h"

namespace rb {
namespace {

class NullRenderer : public Renderer {
public:
    explicit NullRenderer(bool estimatePixels) : estimatePixels_(estimatePixels) {}

    bool init() override { return true; }
    void drawFrame(const Scene& scene, int widthPx, int heightPx) override {
        builder_.build(scene, widthPx, heightPx, frame_);
        stats_ = countFrame(frame_);
        if (estimatePixels_) stats_.shading = estimateShading(frame_, worldScale_);
    }
    bool drawFrameIfChanged(const Scene& scene, int widthPx, int heightPx) override {
        drawFrame(scene, widthPx, heightPx);
        const std::uint64_t signature = pictureSignature(frame_);
        const bool changed = signature != drawnSignature_ || worldScale_ != drawnWorldScale_;
        drawnSignature_ = signature;
        drawnWorldScale_ = worldScale_;
        return changed;
    }
    RenderStats stats() const override { return stats_; }
    void setWorldScale(float scale) override { worldScale_ = std::clamp(scale, 0.1f, 1.0f); }

private:
    bool estimatePixels_;
    float worldScale_ = 1.0f;
    std::uint64_t drawnSignature_ = 0;
    float drawnWorldScale_ = 0.0f;
    FrameBuilder builder_;
    Frame frame_;
    RenderStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> makeNullRenderer(bool estimatePixels) {
    return std::make_unique<NullRenderer>(estimatePixels);
}

}  // namespace rb
