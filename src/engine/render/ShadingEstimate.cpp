/*
 * Estimates how many pixels a GPU would shade for a frame by filling its triangles on the CPU into
 * a coarse grid of samples. World triangles are posed, projected, cut at the near plane, culled
 * and filled against one shared depth buffer, so what a batch is charged depends on the batches
 * before it. The interface then goes into a second grid without a depth test. Sample counts are
 * scaled back to pixels, sorted by kind of draw and summed.
 */
#include "render/ShadingEstimate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "render/Frame.h"

namespace rb {
namespace {

// One sample for every this many pixels along each side.
constexpr int kPixelsPerSample = 4;

// A coarse picture of samples: their depths, and how many passed.
class SampleGrid {
public:
    // Sizes round down, so the pixels per sample come from the real grid: 1283 x 720 gives 320 x
    // 180 samples of 16.0375 pixels, not 16. The later members are computed from width_ and
    // height_, which must stay declared before them. Depths start at 1, the far plane.
    SampleGrid(int widthPx, int heightPx)
        : width_(std::max(1, widthPx / kPixelsPerSample)),
          height_(std::max(1, heightPx / kPixelsPerSample)),
          pixelsPerSample_(static_cast<double>(widthPx) * heightPx / (width_ * height_)),
          depth_(static_cast<std::size_t>(width_) * height_, 1.0f) {}

    int width() const { return width_; }
    int height() const { return height_; }

    std::int64_t pixels(std::int64_t samples) const {
        return static_cast<std::int64_t>(
            std::llround(static_cast<double>(samples) * pixelsPerSample_));
    }

    // The samples a triangle covers, in sample coordinates (x right, y either way) with depths
    // 0..1; with `depthTest` only where it is no further than what is there, and with
    // `writeDepth` leaving its own depth.
    std::int64_t fill(const std::array<Vec3, 3>& p, bool depthTest, bool writeDepth) {
        // Twice the signed area; its sign tells the winding. A triangle seen edge-on has almost
        // none and is dropped before the division below.
        const float area =
            (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
        if (std::abs(area) < 1e-12f) return 0;
        const float minX = std::min({p[0].x, p[1].x, p[2].x});
        const float maxX = std::max({p[0].x, p[1].x, p[2].x});
        const float minY = std::min({p[0].y, p[1].y, p[2].y});
        const float maxY = std::max({p[0].y, p[1].y, p[2].y});
        // A sample sits at the centre of its cell, hence the halves. A triangle from x 2.3 to 5.2
        // gives columns 2 to 4, whose centres run from 2.5 to 4.5. Clamping to the grid keeps the
        // depth index in range.
        const int x0 = std::max(0, static_cast<int>(std::ceil(minX - 0.5f)));
        const int x1 = std::min(width_ - 1, static_cast<int>(std::floor(maxX - 0.5f)));
        const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
        const int y1 = std::min(height_ - 1, static_cast<int>(std::floor(maxY - 0.5f)));
        std::int64_t passed = 0;
        const float inverse = 1.0f / area;
        for (int y = y0; y <= y1; ++y) {
            const float sy = static_cast<float>(y) + 0.5f;
            for (int x = x0; x <= x1; ++x) {
                const float sx = static_cast<float>(x) + 0.5f;
                // The weights of the three corners at this sample. Dividing by the signed area
                // makes them positive inside for either winding, so interface quads fill whichever
                // way they turn.
                const float w0 =
                    ((p[1].x - sx) * (p[2].y - sy) - (p[2].x - sx) * (p[1].y - sy)) * inverse;
                const float w1 =
                    ((p[2].x - sx) * (p[0].y - sy) - (p[0].x - sx) * (p[2].y - sy)) * inverse;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                float& there = depth_[static_cast<std::size_t>(y) * width_ + x];
                const float z = w0 * p[0].z + w1 * p[1].z + w2 * p[2].z;
                // An equal depth passes, so a surface drawn again at the same depth is counted
                // again.
                if (depthTest && z > there) continue;
                ++passed;
                if (writeDepth) there = z;
            }
        }
        return passed;
    }

    // Samples still at the far plane: where the sky shows.
    std::int64_t farSamples() const {
        return std::count_if(depth_.begin(), depth_.end(), [](float d) { return d >= 1.0f; });
    }

private:
    int width_;
    int height_;
    double pixelsPerSample_;
    std::vector<float> depth_;
};

// A triangle in clip space cut at the near plane (what lies behind the camera is not drawn),
// as one or two triangles.
int clipToNearPlane(const std::array<Vec4, 3>& in, std::array<std::array<Vec4, 3>, 2>& out) {
    std::array<Vec4, 4> kept{};
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        const Vec4& a = in[static_cast<std::size_t>(i)];
        const Vec4& b = in[static_cast<std::size_t>((i + 1) % 3)];
        // In OpenGL clip space z + w is 0 on the near plane and negative behind it.
        const float da = a.z + a.w;
        const float db = b.z + b.w;
        if (da >= 0.0f) kept[static_cast<std::size_t>(count++)] = a;
        if ((da >= 0.0f) != (db >= 0.0f) && count < 4) {
            // The edge crosses the plane here. With da = 3 and db = -1 the factor is 0.75, and z +
            // w comes out as 3 - 4 * 0.75 = 0.
            kept[static_cast<std::size_t>(count++)] = a + (b - a) * (da / (da - db));
        }
    }
    if (count < 3) return 0;
    out[0] = {kept[0], kept[1], kept[2]};
    if (count == 3) return 1;
    // Four corners are split as a fan from the first, which keeps the winding that culling relies
    // on.
    out[1] = {kept[0], kept[2], kept[3]};
    return 2;
}

// Counts one world draw into the grid, as the GL renderer draws it: every instance, posed,
// faces turned away culled.
std::int64_t drawBatch(const WorldFrame& world, const DrawBatch& batch, SampleGrid& grid) {
    const MeshData* mesh = batch.mesh.data;
    if (mesh == nullptr) return 0;
    const std::size_t first = static_cast<std::size_t>(batch.firstIndex);
    // An index count of 0 stands for the whole mesh.
    const std::size_t count =
        batch.indexCount > 0 ? static_cast<std::size_t>(batch.indexCount) : mesh->indices.size();
    const Pose* pose =
        batch.pose >= 0 ? &world.poses[static_cast<std::size_t>(batch.pose)] : nullptr;
    const float gw = static_cast<float>(grid.width());
    const float gh = static_cast<float>(grid.height());
    std::int64_t passed = 0;
    for (int instance = 0; instance < batch.instanceCount; ++instance) {
        const Mat4 toClip =
            world.viewProjection * world.instances[static_cast<std::size_t>(batch.firstInstance) +
                                                   static_cast<std::size_t>(instance)];
        // Stops at the end of the mesh even when first + count reaches past it.
        const std::size_t end = std::min(first + count, mesh->indices.size());
        for (std::size_t i = first; i + 3 <= end; i += 3) {
            std::array<Vec4, 3> clip{};
            for (std::size_t k = 0; k < 3; ++k) {
                const Vertex& v = mesh->vertices[mesh->indices[i + k]];
                const Vec4 local(v.position, 1.0f);
                const int part = static_cast<int>(std::lround(v.part));
                // The pose moves a part within the model before the instance places the model in
                // the world. A vertex whose part number is out of range is drawn unposed.
                clip[k] = pose != nullptr && part >= 0 && part < kMaxParts
                              ? toClip * (pose->parts[static_cast<std::size_t>(part)] * local)
                              : toClip * local;
            }
            std::array<std::array<Vec4, 3>, 2> pieces{};
            const int n = clipToNearPlane(clip, pieces);
            for (int piece = 0; piece < n; ++piece) {
                std::array<Vec3, 3> screen{};
                for (std::size_t k = 0; k < 3; ++k) {
                    const Vec4& c = pieces[static_cast<std::size_t>(piece)][k];
                    const Vec3 ndc = Vec3(c) / c.w;
                    // Maps -1..1 to the grid, so x = 0 on a grid 320 wide lands at 160, and depth
                    // to 0..1.
                    screen[k] = {(ndc.x + 1.0f) * 0.5f * gw, (ndc.y + 1.0f) * 0.5f * gh,
                                 ndc.z * 0.5f + 0.5f};
                }
                // Our front faces wind clockwise on screen: with y up, a negative area.
                const float area = (screen[1].x - screen[0].x) * (screen[2].y - screen[0].y) -
                                   (screen[2].x - screen[0].x) * (screen[1].y - screen[0].y);
                if (area >= 0.0f) continue;
                // A triangle partly beyond the far plane goes on: its samples past depth 1 fail
                // the depth test, as the grid starts at 1.
                if (std::max({screen[0].z, screen[1].z, screen[2].z}) > 1.0f &&
                    std::min({screen[0].z, screen[1].z, screen[2].z}) > 1.0f)
                    continue;  // beyond the far plane
                // Blended batches are hidden by what is nearer but leave no depth, so what is
                // drawn behind them later still counts in full.
                passed += grid.fill(screen, true, !batch.blended);
            }
        }
    }
    return passed;
}

}  // namespace

ShadingEstimate estimateShading(const Frame& frame, float worldScale) {
    ShadingEstimate out;
    const int screenPixels = frame.widthPx * frame.heightPx;
    // An empty screen yields all zeros, and the overdraw division below never meets a zero.
    if (screenPixels <= 0) return out;
    // A scale this close to 1 counts as full resolution, without a stretch pass.
    const bool scaled = worldScale < 0.999f && frame.world.hasCamera;
    if (frame.world.hasCamera) {
        // At scale 0.5 a 1280 x 720 screen has its world counted at 640 x 360, and the stretch
        // then adds all 921600 screen pixels.
        const int worldWidth =
            scaled ? std::max(1, static_cast<int>(static_cast<float>(frame.widthPx) * worldScale))
                   : frame.widthPx;
        const int worldHeight =
            scaled ? std::max(1, static_cast<int>(static_cast<float>(frame.heightPx) * worldScale))
                   : frame.heightPx;
        SampleGrid grid(worldWidth, worldHeight);
        for (const DrawBatch& batch : frame.world.batches) {
            if (batch.shader == ShaderKind::Sky) {
                // The sky is charged the samples no earlier batch has written a nearer depth to,
                // so its place in the batch order matters.
                out.sky += grid.pixels(grid.farSamples());
                continue;
            }
            const std::int64_t pixels = grid.pixels(drawBatch(frame.world, batch, grid));
            if (batch.shader == ShaderKind::Terrain) {
                out.land += pixels;
            } else if (batch.blended && batch.shader != ShaderKind::Shadow) {
                // Shadows count with the models even when blended, and terrain has already been
                // taken as land.
                out.seeThrough += pixels;
            } else {
                out.models += pixels;
            }
        }
        if (scaled) out.stretch = screenPixels;
    }
    // The interface is counted at full resolution whatever the world's scale.
    SampleGrid screen(frame.widthPx, frame.heightPx);
    // Turns interface positions from pixels into samples: on a screen 1280 wide the factor is
    // 0.25, and x = 100 becomes 25.
    const float sw = static_cast<float>(screen.width()) / static_cast<float>(frame.widthPx);
    const float sh = static_cast<float>(screen.height()) / static_cast<float>(frame.heightPx);
    std::int64_t interfaceSamples = 0;
    for (std::size_t i = 0; i + 2 < frame.ui.indices.size(); i += 3) {
        std::array<Vec3, 3> p{};
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec2 at = frame.ui.vertices[frame.ui.indices[i + k]].position;
            p[k] = {at.x * sw, at.y * sh, 0.0f};
        }
        // With no depth test, overlapping quads each count in full.
        interfaceSamples += screen.fill(p, false, false);
    }
    out.interface = screen.pixels(interfaceSamples);
    out.pixelsShaded =
        out.land + out.models + out.sky + out.seeThrough + out.stretch + out.interface;
    // The average number of times a screen pixel is shaded: 1382400 shaded on 921600 gives 1.5.
    out.overdraw = static_cast<double>(out.pixelsShaded) / screenPixels;
    return out;
}

}  // namespace rb
