// The renderer without a GPU: it builds every frame exactly as the GL renderer does and counts
// what it would submit. The scenario runner, the tests and the benchmarks draw with it.
#include <memory>

#include "render/FrameBuilder.h"
#include "render/Renderer.h"

namespace rb {
namespace {

class NullRenderer : public Renderer {
public:
    bool init() override { return true; }
    void drawFrame(const Scene& scene, int widthPx, int heightPx) override {
        builder_.build(scene, widthPx, heightPx, frame_);
        stats_ = countFrame(frame_);
    }
    RenderStats stats() const override { return stats_; }

private:
    FrameBuilder builder_;
    Frame frame_;
    RenderStats stats_;
};

}  // namespace

std::unique_ptr<Renderer> makeNullRenderer() { return std::make_unique<NullRenderer>(); }

}  // namespace rb
