// The world is left-handed, and our meshes wind clockwise on screen seen from outside, so
// front faces are GL_CW.
#include "render/gl/GlRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

#include "base/Log.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/TextureLibrary.h"
#include "render/gl/GlShaders.h"

namespace rb {
namespace {

using namespace glsl;
using Program = GlRenderer::Program;

// The water's texture as its shader reads it: its heights beside their neighbours' a wave step
// (in texture coordinates) across and along, under the texture's name and this ending.
constexpr const char* kWithNeighbours = "@neighbours";
constexpr float kWaveStep = 0.012f;

// A shader body after the version line and the shared lighting.
std::string withLighting(const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + kLighting + body;
}

// An interface shader body after the version line and the shared shapes.
std::string withShapes(const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + kShapes + body;
}

// Compiling and linking only ask the driver; its answers are read when the program is checked.
// A driver that works beside the game (a browser's graphics process) compiles meanwhile.
GLuint startCompile(GLenum kind, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void startLink(Program& program, const std::string& vertex, const std::string& fragment,
               const char* name) {
    program.name = name;
    program.vertexShader = startCompile(GL_VERTEX_SHADER, vertex);
    program.fragmentShader = startCompile(GL_FRAGMENT_SHADER, fragment);
    program.id = glCreateProgram();
    glAttachShader(program.id, program.vertexShader);
    glAttachShader(program.id, program.fragmentShader);
    glLinkProgram(program.id);
}

bool compiled(GLuint shader, const char* name) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return true;
    char log[2048] = {0};
    glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
    engineLog().warn(std::string("renderer: the ") + name + " shader does not compile: " + log);
    return false;
}

// Waits for the driver's answer; the shaders go once the program is linked (or has failed).
bool checkLink(Program& program) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        if (compiled(program.vertexShader, program.name) &&
            compiled(program.fragmentShader, program.name)) {
            char log[2048] = {0};
            glGetProgramInfoLog(program.id, sizeof(log) - 1, nullptr, log);
            engineLog().warn(std::string("renderer: the ") + program.name +
                             " shaders do not link: " + log);
        }
    }
    glDeleteShader(program.vertexShader);
    glDeleteShader(program.fragmentShader);
    program.vertexShader = program.fragmentShader = 0;
    return ok == GL_TRUE;
}

// One vertex attribute as the shaders declare it: its location, how many components of which
// type, whether bytes read as 0..1, and where it sits in the vertex.
struct Attribute {
    GLuint location;
    GLint components;
    GLenum type;
    GLboolean normalised;
    std::size_t offset;
};

// Points the bound vertex array's attributes into the bound buffer, `base` bytes in, a vertex
// every `stride` bytes.
void pointAttributes(std::initializer_list<Attribute> attributes, GLsizei stride,
                     std::size_t base = 0) {
    for (const Attribute& a : attributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribPointer(a.location, a.components, a.type, a.normalised, stride,
                              reinterpret_cast<void*>(base + a.offset));
    }
}

// The instance's matrix fills locations 5 to 8, a column each, one matrix per instance drawn.
constexpr GLuint kInstanceLocation = 5;

void pointInstanceMatrices(std::size_t base) {
    pointAttributes({{kInstanceLocation, 4, GL_FLOAT, GL_FALSE, 0},
                     {kInstanceLocation + 1, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4)},
                     {kInstanceLocation + 2, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4)},
                     {kInstanceLocation + 3, 4, GL_FLOAT, GL_FALSE, 3 * sizeof(Vec4)}},
                    sizeof(Mat4), base);
}

void setVec3(Program& p, const char* name, const Vec3& v) {
    glUniform3f(p.at(name), v.x, v.y, v.z);
}
void setVec4(Program& p, const char* name, const Vec4& v) {
    glUniform4f(p.at(name), v.x, v.y, v.z, v.w);
}

}  // namespace

GlRenderer::~GlRenderer() {
    // The context may already be gone with the window; GL ignores names it does not know.
    for (auto& [id, mesh] : meshes_) release(mesh);
    for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
    releaseWorldTarget();
}

void GlRenderer::setWorldScale(float scale) { worldScale_ = std::clamp(scale, 0.1f, 1.0f); }

void GlRenderer::prepare() {
    if (prepared_) return;
    prepared_ = true;
    startLink(ui_, kInterfaceVertex, withShapes(kInterfaceFragment), "interface");
    startLink(panel_, kInterfaceVertex, withShapes(kPanelFragment), "panel");
    if (!worldHeld_) startWorldLinks();
}

// The driver works through the game's commands in order, so a world held back has its shaders
// sent after the first picture's drawing: checking the interface's, and showing that picture,
// waits for nothing else.
void GlRenderer::startWorldLinks() {
    if (worldShaders_ != WorldShaders::Unsent) return;
    worldShaders_ = WorldShaders::Sent;
    const std::string world(kWorldVertex);
    startLink(lit_, world, withLighting(kLitFragment), "lit");
    startLink(terrain_, withLighting(kTerrainVertex), withLighting(kTerrainFragment), "terrain");
    startLink(water_, world, withLighting(kWaterFragment), "water");
    startLink(sky_, kSkyVertex, withLighting(kSkyFragment), "sky");
    startLink(stretch_, kStretchVertex, kStretchFragment, "stretch");
}

bool GlRenderer::checkWorldShaders() {
    startWorldLinks();
    if (worldShaders_ == WorldShaders::Sent) {
        bool linked = true;
        for (Program* program : {&lit_, &terrain_, &water_, &sky_, &stretch_}) {
            linked = checkLink(*program) && linked;
        }
        worldShaders_ = linked ? WorldShaders::Linked : WorldShaders::Failed;
    }
    return worldShaders_ == WorldShaders::Linked;
}

bool GlRenderer::releaseWorld() {
    worldHeld_ = false;
    return checkWorldShaders();
}

bool GlRenderer::init() {
    prepare();
    const bool linked = checkLink(ui_) && checkLink(panel_);
    if (!linked || (!worldHeld_ && !checkWorldShaders())) return false;
    // The screen is whatever framebuffer the host has bound (the window's own, or an offscreen
    // one of the screenshot mode and the tests). A browser on a dense screen gives it no depth
    // buffer, as the world is drawn into a picture of its own there.
    GLint screen = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    screenFramebuffer_ = static_cast<GLuint>(screen);
    GLint depthBits = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    screenHasDepth_ = depthBits > 0;
    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVertices_);
    glGenBuffers(1, &uiIndices_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    pointAttributes({{0, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, position)},
                     {1, 2, GL_FLOAT, GL_FALSE, offsetof(UiVertex, uv)},
                     {2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(UiVertex, colour)},
                     {3, 4, GL_FLOAT, GL_FALSE, offsetof(UiVertex, params)}},
                    sizeof(UiVertex));
    glBindVertexArray(0);
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) engineLog().warn("renderer: the GPU refused to set up the renderer's buffers");
    return ready_;
}

void GlRenderer::drawFrame(const Scene& scene, int widthPx, int heightPx) {
    builder_.build(scene, widthPx, heightPx, frame_, !worldHeld_);
    stats_ = countFrame(frame_);
    if (!ready_) return;
    font_ = interfaceFont(scene);
    submit(widthPx, heightPx, 0);  // no signature: the next drawFrameIfChanged draws
}

bool GlRenderer::drawFrameIfChanged(const Scene& scene, int widthPx, int heightPx) {
    builder_.build(scene, widthPx, heightPx, frame_, !worldHeld_);
    stats_ = countFrame(frame_);
    if (!ready_) return false;
    const std::uint64_t signature = pictureSignature(frame_);
    if (signature == drawnSignature_ && worldScale_ == drawnWorldScale_ && !texturesWaiting_ &&
        !worldHeld_)
        return false;
    font_ = interfaceFont(scene);
    submit(widthPx, heightPx, signature);
    return true;
}

void GlRenderer::submit(int widthPx, int heightPx, std::uint64_t signature) {
    drawnSignature_ = signature;
    drawnWorldScale_ = worldScale_;
    ++frameNumber_;
    texturesPaintedThisFrame_ = 0;
    texturesWaiting_ = false;
    const Lighting& light = frame_.world.light;
    // Below full scale the world is drawn into a smaller picture of its own and stretched over
    // the screen; the interface is then drawn at the screen's own resolution on top. A screen
    // with no depth buffer has the world drawn that way at any scale.
    const bool scaled = (worldScale_ < 0.999f || !screenHasDepth_) && frame_.world.hasCamera;
    const int worldWidth =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(widthPx) * worldScale_)) : widthPx;
    const int worldHeight =
        scaled ? std::max(1, static_cast<int>(static_cast<float>(heightPx) * worldScale_))
               : heightPx;
    if (scaled) bindWorldTarget(worldWidth, worldHeight);
    glViewport(0, 0, worldWidth, worldHeight);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // With a camera the sky fills every pixel nothing solid covers, so only the depth needs
    // clearing (with the stencil, which lets the driver clear the two in one sweep).
    glClearColor(light.horizonColour.x, light.horizonColour.y, light.horizonColour.z, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT |
            (frame_.world.hasCamera ? 0 : GL_COLOR_BUFFER_BIT));
    if (frame_.world.hasCamera) drawWorld();
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer_);
        glViewport(0, 0, widthPx, heightPx);
        stretchWorld();
    }
    drawInterface();
    if (worldHeld_) startWorldLinks();
    releaseUnusedMeshes();
    if (texturesPaintedThisFrame_ < texturesPerFrame_) paintAhead();
}

std::vector<std::uint8_t> GlRenderer::readPixels(int widthPx, int heightPx) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widthPx) *
                                     static_cast<std::size_t>(heightPx) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; images start at the top.
    const std::size_t row = static_cast<std::size_t>(widthPx) * 4;
    for (int y = 0; y < heightPx / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((heightPx - 1 - y) * row));
    }
    return pixels;
}

void GlRenderer::release(GpuMesh& mesh) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
}

void GlRenderer::releaseUnusedMeshes() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (!it->second.fromLibrary && it->second.lastFrame != frameNumber_) {
            release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

GlRenderer::GpuMesh& GlRenderer::mesh(const MeshHandle& handle) {
    auto it = meshes_.find(handle.id);
    if (it == meshes_.end()) {
        GpuMesh m;
        m.fromLibrary = handle.fromLibrary;
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vertices);
        glGenBuffers(1, &m.indices);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(handle.data->vertices.size() * sizeof(Vertex)),
                     handle.data->vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(handle.data->indices.size() * sizeof(std::uint32_t)),
                     handle.data->indices.data(), GL_STATIC_DRAW);
        pointAttributes({{0, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, position)},
                         {1, 3, GL_FLOAT, GL_FALSE, offsetof(Vertex, normal)},
                         {2, 2, GL_FLOAT, GL_FALSE, offsetof(Vertex, uv)},
                         {3, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(Vertex, colour)},
                         {4, 1, GL_FLOAT, GL_FALSE, offsetof(Vertex, part)}},
                        sizeof(Vertex));
        for (GLuint column = 0; column < 4; ++column)
            glVertexAttribDivisor(kInstanceLocation + column, 1);
        glBindVertexArray(0);
        m.indexCount = static_cast<GLsizei>(handle.data->indices.size());
        it = meshes_.emplace(handle.id, m).first;
    }
    it->second.lastFrame = frameNumber_;
    return it->second;
}

GLuint GlRenderer::texture(const std::string& name) {
    const std::string& wanted = name.empty() ? std::string("white") : name;
    const auto it = textures_.find(wanted);
    if (it != textures_.end()) return it->second;
    // Text always shows; a painted texture past this frame's allowance waits for a later one.
    if (wanted != kFontTexture && wanted != "white") {
        if (texturesPerFrame_ >= 0 && texturesPaintedThisFrame_ >= texturesPerFrame_) {
            texturesWaiting_ = true;
            return texture("white");
        }
        ++texturesPaintedThisFrame_;
    }
    return paintAndUpload(wanted);
}

void GlRenderer::paintAhead() {
    if (paintedAhead_) return;
    for (const std::string& name : textureNames()) {
        if (!textures_.contains(name)) {
            paintAndUpload(name);
            return;
        }
    }
    paintedAhead_ = true;  // the library is filled before the first frame; nothing more comes
}

GLuint GlRenderer::paintAndUpload(const std::string& wanted) {
    Image image;
    bool font = false;
    if (wanted == kFontTexture) {
        if (font_ != nullptr) image = font_->atlas();
        font = true;
    } else if (wanted.ends_with(kWithNeighbours)) {
        // The water's heights, each beside its neighbours a wave step across and along.
        image = paintTexture(wanted.substr(0, wanted.size() - std::strlen(kWithNeighbours)));
        if (!image.rgba.empty()) {
            image = withNeighbourHeights(
                image, static_cast<int>(std::lround(kWaveStep * static_cast<float>(image.width))));
        }
    } else {
        image = paintTexture(wanted);
    }
    if (image.rgba.empty()) {
        if (warned_.insert(wanted).second)
            engineLog().warn("renderer: no texture named \"" + wanted + "\"");
        image = paintTexture("white");
    }
    const GLuint id = upload(image, font ? Filter::Font : Filter::BlendedLevels);
    textures_.emplace(wanted, id);
    return id;
}

GLuint GlRenderer::upload(const Image& image, Filter filter) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.rgba.data());
    if (filter == Filter::Font) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        Image level = image;
        for (GLint n = 1; level.width > 1 || level.height > 1; ++n) {
            level = halfSize(level);
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, level.width, level.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, level.rgba.data());
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return id;
}

void GlRenderer::bindTexture(int unit, const std::string& name) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture(name));
}

void GlRenderer::setLighting(Program& p) {
    const WorldFrame& w = frame_.world;
    const Lighting& l = w.light;
    setVec3(p, "uTowardSun", glm::normalize(l.towardSun));
    setVec3(p, "uSunColour", l.sunColour);
    setVec3(p, "uSkyAmbient", l.skyAmbient);
    setVec3(p, "uGroundAmbient", l.groundAmbient);
    setVec3(p, "uFogColour", l.horizonColour);
    setVec3(p, "uCamera", w.cameraPosition);
    glUniform2f(p.at("uFog"), l.fogStartDistance, l.fogEndDistance);
}

void GlRenderer::setMaterial(Program& p, const Material& m, const char* texture,
                             const char* uvTransform, const char* tint, int unit,
                             const char* textureEnding) {
    bindTexture(unit, m.mainTexture.name + textureEnding);
    glUniform1i(p.at(texture), unit);
    glUniform4f(p.at(uvTransform), m.mainTextureScale.x, m.mainTextureScale.y,
                m.mainTextureOffset.x, m.mainTextureOffset.y);
    setVec4(p, tint, m.color);
}

// The land's grass and sand colours, from their textures the first time the land is drawn with
// them (counted as one painting); the land's shader works out their grain itself.
void GlRenderer::setGround(Program& p, const Material& grass, const Material& sand) {
    const std::string key = grass.mainTexture.name + "+" + sand.mainTexture.name;
    auto it = grounds_.find(key);
    if (it == grounds_.end()) {
        if (texturesPerFrame_ >= 0 && texturesPaintedThisFrame_ >= texturesPerFrame_) {
            texturesWaiting_ = true;
            setVec3(p, "uGrassColour", Vec3(grass.color));
            setVec3(p, "uSandColour", Vec3(sand.color));
            return;
        }
        ++texturesPaintedThisFrame_;
        const auto average = [](const Image& image) {
            if (image.rgba.empty()) return Vec3(1.0f);
            const std::array<float, 3> c = image.averageColour();
            return Vec3(c[0], c[1], c[2]);
        };
        it = grounds_
                 .emplace(key, Ground{average(paintTexture(grass.mainTexture.name)),
                                      average(paintTexture(sand.mainTexture.name))})
                 .first;
    }
    glUniform4f(p.at("uUvTransform"), grass.mainTextureScale.x, grass.mainTextureScale.y,
                grass.mainTextureOffset.x, grass.mainTextureOffset.y);
    setVec3(p, "uGrassColour", it->second.grassColour * Vec3(grass.color));
    setVec3(p, "uSandColour", it->second.sandColour * Vec3(sand.color));
}

void GlRenderer::setPose(Program& p, int pose) {
    if (p.poseLoaded == pose && pose < 0) return;
    static const std::array<Mat4, kMaxParts> rest = [] {
        std::array<Mat4, kMaxParts> a;
        a.fill(Mat4(1.0f));
        return a;
    }();
    const Mat4* parts =
        pose >= 0 ? frame_.world.poses[static_cast<std::size_t>(pose)].parts.data() : rest.data();
    glUniformMatrix4fv(p.at("uParts[0]"), kMaxParts, GL_FALSE, &parts[0][0][0]);
    p.poseLoaded = pose;
}

GlRenderer::Program& GlRenderer::programFor(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Terrain:
            return terrain_;
        case ShaderKind::Water:
            return water_;
        case ShaderKind::Sky:
            return sky_;
        default:
            return lit_;
    }
}

void GlRenderer::drawWorld() {
    const WorldFrame& w = frame_.world;
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(w.instances.size() * sizeof(Mat4)),
                 w.instances.data(), GL_STREAM_DRAW);
    for (Program* p : {&lit_, &terrain_, &water_, &sky_}) {
        glUseProgram(p->id);
        setLighting(*p);
        if (p != &sky_)
            glUniformMatrix4fv(p->at("uViewProjection"), 1, GL_FALSE, &w.viewProjection[0][0]);
        p->poseLoaded = -2;
    }
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    Program* current = nullptr;
    for (const DrawBatch& batch : w.batches) {
        Program& p = programFor(batch.shader);
        if (&p != current) {
            glUseProgram(p.id);
            current = &p;
        }
        if (batch.shader == ShaderKind::Sky) {
            // At the far plane, so only where the depth is still as cleared.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);  // the screen-filling triangle winds the other way
            const Mat4 inverse = glm::inverse(w.viewProjection);
            glUniformMatrix4fv(p.at("uInverseViewProjection"), 1, GL_FALSE, &inverse[0][0]);
            setVec3(p, "uZenith", w.light.zenithColour);
            glBindVertexArray(emptyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            continue;
        }
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        if (batch.blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (batch.shader == ShaderKind::Shadow) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1.0f, -4.0f);
        }
        const Material& material = *batch.material;
        if (batch.shader == ShaderKind::Terrain) {
            setGround(p, material, *batch.secondMaterial);
        } else {
            // The water reads its slopes with its heights, from their neighbours (water.frag).
            const bool water = batch.shader == ShaderKind::Water;
            setMaterial(p, material, "uTexture", "uUvTransform", "uTint", 0,
                        water ? kWithNeighbours : "");
        }
        if (batch.shader == ShaderKind::Water)
            setVec3(p, "uSkyColour", w.light.horizonColour * 0.6f + w.light.zenithColour * 0.4f);
        if (&p == &lit_) {
            const bool lit = batch.shader == ShaderKind::Lit;
            glUniform1f(p.at("uLit"), lit ? 1.0f : 0.0f);
            glUniform1f(p.at("uFogFadesAlpha"), batch.shader == ShaderKind::Shadow ? 1.0f : 0.0f);
        }
        setPose(p, batch.pose);
        GpuMesh& m = mesh(batch.mesh);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        pointInstanceMatrices(static_cast<std::size_t>(batch.firstInstance) * sizeof(Mat4));
        glDrawElementsInstanced(
            GL_TRIANGLES, batch.indexCount > 0 ? batch.indexCount : m.indexCount, GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<std::size_t>(batch.firstIndex) *
                                    sizeof(std::uint32_t)),
            batch.instanceCount);
        if (batch.shader == ShaderKind::Shadow) glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

void GlRenderer::bindWorldTarget(int width, int height) {
    if (target_.fbo == 0 || target_.width != width || target_.height != height) {
        releaseWorldTarget();
        target_.width = width;
        target_.height = height;
        glGenTextures(1, &target_.colour);
        glBindTexture(GL_TEXTURE_2D, target_.colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glGenRenderbuffers(1, &target_.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, target_.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glGenFramebuffers(1, &target_.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_.colour,
                               0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                  target_.depth);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
}

void GlRenderer::releaseWorldTarget() {
    if (target_.fbo != 0) glDeleteFramebuffers(1, &target_.fbo);
    if (target_.depth != 0) glDeleteRenderbuffers(1, &target_.depth);
    if (target_.colour != 0) glDeleteTextures(1, &target_.colour);
    target_ = WorldTarget{};
}

// The world's picture over the whole screen, smoothly stretched. On a dense screen this touches
// every pixel of it each frame, so it is one triangle through a shader that does nothing but
// sample: through the interface's shader it cost nearly twice as much.
void GlRenderer::stretchWorld() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(stretch_.id);
    glUniform1i(stretch_.at("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.colour);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderer::drawInterface() {
    const UiFrame& ui = frame_.ui;
    if (ui.indices.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (Program* p : {&panel_, &ui_}) {
        glUseProgram(p->id);
        glUniform2f(p->at("uScreen"), static_cast<float>(frame_.widthPx),
                    static_cast<float>(frame_.heightPx));
    }
    glUniform1i(ui_.at("uTexture"), 0);  // ui_ is the program in use: a uniform is a program's
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                 ui.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                 ui.indices.data(), GL_STREAM_DRAW);
    // A batch's quads go in runs: shapes through the panel's shader, which reads no texture,
    // the rest (textures and letters) through the interface's. The order, and so the picture,
    // stays the batch's. The first frame draws them all through the interface's, which fills
    // shapes just the same: a software driver makes each shader ready on its first draw, and
    // the first picture then waits for one fewer.
    constexpr int kQuadIndices = 6;
    const bool panels = frameNumber_ > 1;
    const auto isShape = [&ui, panels](int index) {
        return panels && ui.vertices[ui.indices[static_cast<std::size_t>(index)]].params.x >= 1.5f;
    };
    for (const UiBatch& batch : ui.batches) {
        if (batch.indexCount == 0) continue;
        bindTexture(0, batch.texture);
        const int end = batch.firstIndex + batch.indexCount;
        for (int first = batch.firstIndex; first < end;) {
            const bool shapes = isShape(first);
            int last = first + kQuadIndices;
            while (last < end && isShape(last) == shapes) last += kQuadIndices;
            drawInterfaceQuads(shapes ? panel_ : ui_, first, last - first);
            first = last;
        }
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderer::drawInterfaceQuads(Program& program, int firstIndex, int indexCount) {
    glUseProgram(program.id);
    glDrawElements(
        GL_TRIANGLES, indexCount, GL_UNSIGNED_INT,
        reinterpret_cast<void*>(static_cast<std::size_t>(firstIndex) * sizeof(std::uint32_t)));
}

std::unique_ptr<Renderer> makeGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace rb
