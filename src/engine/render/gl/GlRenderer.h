// The OpenGL ES 3.0 renderer, also WebGL2 in the browser: it submits the frame that
// FrameBuilder puts together (Frame.h). Meshes go to the GPU the first time they are drawn and
// textures are painted the first time a material names them (or ahead of that, one a frame,
// when the host allows a frame only so many: setTexturesPerFrame). Every mesh draws instanced: a
// still mesh shared by many objects (trees, rocks) in one call, a posed model with its part
// matrices as a uniform array. Its shaders are in render/gl/shaders (GlShaders.h).
//
// Hosts make one with makeGlRenderer() (Renderer.h) once their GL context is current.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "graphics/Image.h"
#include "render/FrameBuilder.h"
#include "render/Renderer.h"

namespace rb {

class Font;

class GlRenderer : public Renderer {
public:
    // A linked shader program and the uniform locations asked of it so far.
    struct Program {
        GLuint id = 0;
        const char* name = "";
        GLuint vertexShader = 0, fragmentShader = 0;  // until the link is checked
        std::unordered_map<std::string, GLint> uniforms;
        int poseLoaded = -2;  // which pose the parts uniform holds now (-1 rest)

        GLint at(const std::string& name) {
            const auto it = uniforms.find(name);
            if (it != uniforms.end()) return it->second;
            const GLint location = glGetUniformLocation(id, name.c_str());
            uniforms.emplace(name, location);
            return location;
        }
    };

    // A mesh on the GPU: its vertex array and buffers.
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLsizei indexCount = 0;
        bool fromLibrary = true;
        std::uint64_t lastFrame = 0;
    };

    ~GlRenderer() override;

    void prepare() override;
    bool init() override;

    void drawFrame(const Scene& scene, int widthPx, int heightPx) override;
    bool drawFrameIfChanged(const Scene& scene, int widthPx, int heightPx) override;

    RenderStats stats() const override { return stats_; }

    void setWorldScale(float scale) override;

    void setTexturesPerFrame(int count) override { texturesPerFrame_ = count; }

    void holdWorldBack() override { worldHeld_ = true; }
    bool releaseWorld() override;

    std::vector<std::uint8_t> readPixels(int widthPx, int heightPx) override;

private:
    // Sends the world's programs (and the stretch) to the driver, once.
    void startWorldLinks();
    // Sends them if need be and checks them, once; false if any failed.
    bool checkWorldShaders();

    void release(GpuMesh& mesh);
    void releaseUnusedMeshes();

    GpuMesh& mesh(const MeshHandle& handle);

    GLuint texture(const std::string& name);
    GLuint paintAndUpload(const std::string& wanted);
    // How a texture is filtered: the font neither mipmapped nor repeating; every other texture
    // from the two mipmap levels around each pixel's size, blended.
    enum class Filter { Font, BlendedLevels };
    GLuint upload(const Image& image, Filter filter);
    // Paints the first of the library's textures not painted yet, if any.
    void paintAhead();

    void bindTexture(int unit, const std::string& name);

    void setLighting(Program& p);

    // `textureEnding` picks a form of the material's texture made for one shader (the water's).
    void setMaterial(Program& p, const Material& m, const char* texture, const char* uvTransform,
                     const char* tint, int unit, const char* textureEnding = "");

    void setGround(Program& p, const Material& grass, const Material& sand);

    void setPose(Program& p, int pose);

    Program& programFor(ShaderKind kind);

    // Submits frame_, which is built; `signature` is its pictureSignature, or 0 if not known.
    void submit(int widthPx, int heightPx, std::uint64_t signature);

    void drawWorld();

    void drawInterface();
    // The quads `first` to `first + count` of the interface's indices, with `program`.
    void drawInterfaceQuads(Program& program, int firstIndex, int indexCount);

    // The offscreen picture the world is drawn into below full scale, made again when its
    // size changes, and its stretch over the screen.
    void bindWorldTarget(int width, int height);
    void releaseWorldTarget();
    void stretchWorld();

    struct WorldTarget {
        GLuint fbo = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
    };

    Program lit_, terrain_, water_, sky_, ui_, panel_, stretch_;
    WorldTarget target_;
    GLuint screenFramebuffer_ = 0;  // the host's, bound when the renderer started
    bool screenHasDepth_ = true;
    float worldScale_ = 1.0f;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GLuint> textures_;
    // The land's grass and sand colours (their textures' averages), by the two textures' names.
    struct Ground {
        Vec3 grassColour{1.0f};
        Vec3 sandColour{1.0f};
    };
    std::unordered_map<std::string, Ground> grounds_;
    int texturesPerFrame_ = -1;
    int texturesPaintedThisFrame_ = 0;
    bool texturesWaiting_ = false;      // this frame drew a texture plain white, waiting its turn
    std::uint64_t drawnSignature_ = 0;  // of the last frame submitted
    float drawnWorldScale_ = 0.0f;
    bool paintedAhead_ = false;  // every library texture is on the GPU
    std::set<std::string> warned_;
    const Font* font_ = nullptr;
    FrameBuilder builder_;
    Frame frame_;
    RenderStats stats_;
    std::uint64_t frameNumber_ = 0;
    bool prepared_ = false;
    bool ready_ = false;
    bool worldHeld_ = false;
    enum class WorldShaders { Unsent, Sent, Linked, Failed };
    WorldShaders worldShaders_ = WorldShaders::Unsent;
};

}  // namespace rb
