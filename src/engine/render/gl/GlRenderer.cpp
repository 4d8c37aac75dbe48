// The OpenGL ES 3.0 renderer, also WebGL2 in the browser: it submits the frame that
// FrameBuilder puts together (Frame.h). Meshes go to the GPU the first time they are drawn and
// textures are painted the first time a material names them. Every mesh draws instanced: a
// still mesh shared by many objects (trees, rocks) in one call, a posed model with its part
// matrices as a uniform array.
//
// The world is left-handed, and our meshes wind clockwise on screen seen from outside, so
// front faces are GL_CW.
#include <GLES3/gl3.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <unordered_map>

#include "core/Log.h"
#include "render/Font.h"
#include "render/Frame.h"
#include "render/Renderer.h"
#include "render/Textures.h"

namespace rb {
namespace {

// --- Shaders ---------------------------------------------------------------------------------

const char* const kWorldVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColour;
layout(location = 4) in float aPart;
layout(location = 5) in mat4 aInstance;
uniform mat4 uViewProjection;
uniform mat4 uParts[12];
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
void main() {
    mat4 model = aInstance * uParts[int(aPart + 0.5)];
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(model) * aNormal;
    vUv = aUv;
    vColour = aColour;
    gl_Position = uViewProjection * world;
}
)";

// Shared by the world's fragment shaders: sun, sky and ground light, and fog.
const char* const kLightingCommon = R"(
uniform vec3 uTowardSun;
uniform vec3 uSunColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform vec3 uCamera;
uniform vec2 uFog;
float fogAmount(vec3 world) { return smoothstep(uFog.x, uFog.y, distance(world, uCamera)); }
vec3 sunlit(vec3 base, vec3 n) {
    float sun = max(dot(n, uTowardSun), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    return base * (ambient + uSunColour * sun);
}
)";

const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;
uniform vec4 uTint;
uniform float uLit;
uniform float uFogFadesAlpha;
out vec4 fragColour;
void main() {
    vec4 tex = texture(uTexture, vUv * uUvTransform.xy + uUvTransform.zw);
    vec3 base = mix(vec3(1.0), tex.rgb, vColour.a) * vColour.rgb * uTint.rgb;
    float alpha = uTint.a * mix(1.0, tex.a, vColour.a);
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 c = mix(base, sunlit(base, n), uLit);
    float fog = fogAmount(vWorld);
    fragColour = vec4(mix(c, uFogColour, fog), alpha * mix(1.0, 1.0 - fog, uFogFadesAlpha));
}
)";

const char* const kTerrainFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform sampler2D uTexture2;
uniform vec4 uUvTransform;
uniform vec4 uUvTransform2;
uniform vec4 uTint;
uniform vec4 uTint2;
out vec4 fragColour;
void main() {
    vec2 grassUv = vUv * uUvTransform.xy + uUvTransform.zw;
    // Two scales of the same grass hide its repeats.
    vec3 grass = mix(texture(uTexture, grassUv).rgb, texture(uTexture, grassUv * 0.21 + 0.37).rgb, 0.45) * uTint.rgb;
    vec3 sand = texture(uTexture2, vUv * uUvTransform2.xy + uUvTransform2.zw).rgb * uTint2.rgb;
    float sandy = smoothstep(0.25, 0.75, vColour.a + (grass.g - 0.5) * 0.5);
    vec3 base = mix(grass, sand, sandy) * vColour.rgb;
    vec3 c = sunlit(base, normalize(vNormal));
    fragColour = vec4(mix(c, uFogColour, fogAmount(vWorld)), 1.0);
}
)";

const char* const kWaterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
uniform vec4 uUvTransform;
uniform vec4 uTint;
uniform vec3 uSkyColour;
out vec4 fragColour;
void main() {
    vec2 uv = vUv * uUvTransform.xy + uUvTransform.zw;
    // A second layer drifts the other way; together they make small waves.
    vec2 uv2 = vUv * uUvTransform.xy * 1.7 + vec2(-uUvTransform.w * 0.6, uUvTransform.z * 1.4) + 0.37;
    float h = texture(uTexture, uv).r + texture(uTexture, uv2).r;
    float hx = texture(uTexture, uv + vec2(0.012, 0.0)).r + texture(uTexture, uv2 + vec2(0.012, 0.0)).r;
    float hz = texture(uTexture, uv + vec2(0.0, 0.012)).r + texture(uTexture, uv2 + vec2(0.0, 0.012)).r;
    vec3 n = normalize(vec3((h - hx) * 2.0, 1.0, (h - hz) * 2.0));
    vec3 toEye = normalize(uCamera - vWorld);
    float facing = max(dot(n, toEye), 0.0);
    float fresnel = pow(1.0 - facing, 3.0);
    vec3 c = uTint.rgb * (0.6 + 0.35 * h);
    c = sunlit(c, vec3(0.0, 1.0, 0.0)) * 0.75;
    c = mix(c, uSkyColour, fresnel * 0.65);
    vec3 halfway = normalize(uTowardSun + toEye);
    c += uSunColour * pow(max(dot(n, halfway), 0.0), 90.0) * 0.9;
    float alpha = mix(uTint.a, 1.0, fresnel * 0.8);
    fragColour = vec4(mix(c, uFogColour, fogAmount(vWorld)), alpha);
}
)";

const char* const kSkyVertex = R"(#version 300 es
precision highp float;
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uZenith;
out vec4 fragColour;
void main() {
    vec4 nearPoint = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 farPoint = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
    float up = dir.y;
    vec3 c = mix(uFogColour, uZenith, pow(clamp(up, 0.0, 1.0), 0.5));
    // Below the horizon (seen only where no land is drawn, as in the menu) a hazy meadow.
    vec3 meadow = mix(uFogColour * 0.9, vec3(0.36, 0.55, 0.3), smoothstep(0.0, 0.5, -up));
    c = mix(c, meadow, smoothstep(0.0, 0.02, -up));
    float sun = max(dot(dir, uTowardSun), 0.0);
    c += uSunColour * (pow(sun, 900.0) * 1.5 + pow(sun, 14.0) * 0.22);
    fragColour = vec4(c, 1.0);
}
)";

const char* const kUiVertex = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aParams;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColour = aColour;
    vParams = aParams;
    gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColour;
in vec4 vParams;
uniform sampler2D uTexture;
out vec4 fragColour;
void main() {
    int mode = int(vParams.x + 0.5);
    if (mode == 0) {
        fragColour = texture(uTexture, vUv) * vColour;
    } else if (mode == 1) {
        float d = texture(uTexture, vUv).a;
        float w = max(fwidth(d) * 0.7, 0.004);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        float edge = smoothstep(0.5 - vParams.y - w, 0.5 - vParams.y + w, d);
        float alpha = max(fill, edge * 0.7) * vColour.a;
        fragColour = vec4(vColour.rgb * fill, alpha);
    } else if (mode == 2) {
        vec2 halfSize = vParams.yz;
        float r = vParams.w;
        vec2 q = abs(vUv) - halfSize + r;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        float shade = 1.0 - 0.12 * (vUv.y / max(halfSize.y, 1.0));
        fragColour = vec4(vColour.rgb * shade, vColour.a * clamp(0.5 - d, 0.0, 1.0));
    } else {
        float d = abs(length(vUv) - vParams.y) - vParams.z;
        fragColour = vec4(vColour.rgb, vColour.a * clamp(0.5 - d, 0.0, 1.0));
    }
}
)";

std::string fragmentSource(const char* body) {
    return std::string("#version 300 es\nprecision highp float;\n") + kLightingCommon + body;
}

GLuint compile(GLenum kind, const std::string& source, const char* name) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {0};
        glGetShaderInfoLog(shader, sizeof(log) - 1, nullptr, log);
        engineLog().warn(std::string("renderer: the ") + name + " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

struct Program {
    GLuint id = 0;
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

bool link(Program& program, const std::string& vertex, const std::string& fragment,
          const char* name) {
    const GLuint vs = compile(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, fragment, name);
    if (vs == 0 || fs == 0) return false;
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {0};
        glGetProgramInfoLog(program.id, sizeof(log) - 1, nullptr, log);
        engineLog().warn(std::string("renderer: the ") + name + " shaders do not link: " + log);
        return false;
    }
    return true;
}

void setVec3(Program& p, const char* name, const Vec3& v) {
    glUniform3f(p.at(name), v.x, v.y, v.z);
}
void setVec4(Program& p, const char* name, const Vec4& v) {
    glUniform4f(p.at(name), v.x, v.y, v.z, v.w);
}

struct GpuMesh {
    GLuint vao = 0;
    GLuint vertices = 0;
    GLuint indices = 0;
    GLsizei indexCount = 0;
    bool fromLibrary = true;
    std::uint64_t lastFrame = 0;
};

class GlRenderer : public Renderer {
public:
    ~GlRenderer() override {
        // The context may already be gone with the window; GL ignores names it does not know.
        for (auto& [id, mesh] : meshes_) release(mesh);
        for (auto& [name, texture] : textures_) glDeleteTextures(1, &texture);
        releaseWorldTarget();
    }

    void setWorldScale(float scale) override { worldScale_ = std::clamp(scale, 0.1f, 1.0f); }

    bool init() override {
        const std::string world(kWorldVertex);
        if (!link(lit_, world, fragmentSource(kLitFragment), "lit") ||
            !link(terrain_, world, fragmentSource(kTerrainFragment), "terrain") ||
            !link(water_, world, fragmentSource(kWaterFragment), "water") ||
            !link(sky_, kSkyVertex, fragmentSource(kSkyFragment), "sky") ||
            !link(ui_, kUiVertex, kUiFragment, "interface")) {
            return false;
        }
        glGenBuffers(1, &instanceBuffer_);
        glGenVertexArrays(1, &emptyVao_);
        glGenVertexArrays(1, &uiVao_);
        glGenBuffers(1, &uiVertices_);
        glGenBuffers(1, &uiIndices_);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
        const GLsizei stride = sizeof(UiVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, colour)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(UiVertex, params)));
        glBindVertexArray(0);
        ready_ = glGetError() == GL_NO_ERROR;
        if (!ready_) engineLog().warn("renderer: the GPU refused to set up the renderer's buffers");
        return ready_;
    }

    void drawFrame(const Scene& scene, int widthPx, int heightPx) override {
        builder_.build(scene, widthPx, heightPx, frame_);
        stats_ = countFrame(frame_);
        if (!ready_) return;
        font_ = interfaceFont(scene);
        ++frameNumber_;
        const Lighting& light = frame_.world.light;
        // Below full scale the world is drawn into a smaller picture of its own and stretched
        // over the screen; the interface is then drawn at the screen's own resolution on top.
        const bool scaled = worldScale_ < 0.999f && frame_.world.hasCamera;
        const int worldWidth =
            scaled ? std::max(1, static_cast<int>(widthPx * worldScale_)) : widthPx;
        const int worldHeight =
            scaled ? std::max(1, static_cast<int>(heightPx * worldScale_)) : heightPx;
        if (scaled) {
            bindWorldTarget(worldWidth, worldHeight);
        }
        glViewport(0, 0, worldWidth, worldHeight);
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(light.horizonColour.x, light.horizonColour.y, light.horizonColour.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (frame_.world.hasCamera) drawWorld();
        if (scaled) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, widthPx, heightPx);
            stretchWorld();
        }
        drawInterface();
        releaseUnusedMeshes();
    }

    RenderStats stats() const override { return stats_; }

    std::vector<std::uint8_t> readPixels(int widthPx, int heightPx) override {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(widthPx) *
                                         static_cast<std::size_t>(heightPx) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, widthPx, heightPx, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL's rows start at the bottom; images start at the top.
        const std::size_t row = static_cast<std::size_t>(widthPx) * 4;
        for (int y = 0; y < heightPx / 2; ++y) {
            std::swap_ranges(
                pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                pixels.begin() + static_cast<std::ptrdiff_t>((heightPx - 1 - y) * row));
        }
        return pixels;
    }

private:
    void release(GpuMesh& mesh) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vertices);
        glDeleteBuffers(1, &mesh.indices);
    }

    void releaseUnusedMeshes() {
        for (auto it = meshes_.begin(); it != meshes_.end();) {
            if (!it->second.fromLibrary && it->second.lastFrame != frameNumber_) {
                release(it->second);
                it = meshes_.erase(it);
            } else {
                ++it;
            }
        }
    }

    GpuMesh& mesh(const MeshHandle& handle) {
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
            glBufferData(
                GL_ELEMENT_ARRAY_BUFFER,
                static_cast<GLsizeiptr>(handle.data->indices.size() * sizeof(std::uint32_t)),
                handle.data->indices.data(), GL_STATIC_DRAW);
            const GLsizei stride = sizeof(Vertex);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, colour)));
            glEnableVertexAttribArray(4);
            glVertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offsetof(Vertex, part)));
            for (GLuint column = 0; column < 4; ++column) {
                glEnableVertexAttribArray(5 + column);
                glVertexAttribDivisor(5 + column, 1);
            }
            glBindVertexArray(0);
            m.indexCount = static_cast<GLsizei>(handle.data->indices.size());
            it = meshes_.emplace(handle.id, m).first;
        }
        it->second.lastFrame = frameNumber_;
        return it->second;
    }

    GLuint texture(const std::string& name) {
        const std::string& wanted = name.empty() ? std::string("white") : name;
        const auto it = textures_.find(wanted);
        if (it != textures_.end()) return it->second;
        Image image;
        bool font = false;
        if (wanted == kFontTexture) {
            if (font_ != nullptr) image = font_->atlas();
            font = true;
        } else {
            image = paintTexture(wanted);
        }
        if (image.rgba.empty()) {
            if (warned_.insert(wanted).second)
                engineLog().warn("renderer: no texture named \"" + wanted + "\"");
            image = paintTexture("white");
        }
        GLuint id = 0;
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, image.rgba.data());
        if (font) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        } else {
            glGenerateMipmap(GL_TEXTURE_2D);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        textures_.emplace(wanted, id);
        return id;
    }

    void bindTexture(int unit, const std::string& name) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, texture(name));
    }

    void setLighting(Program& p) {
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

    void setMaterial(Program& p, const Material& m, const char* texture, const char* uvTransform,
                     const char* tint, int unit) {
        bindTexture(unit, m.mainTexture.name);
        glUniform1i(p.at(texture), unit);
        glUniform4f(p.at(uvTransform), m.mainTextureScale.x, m.mainTextureScale.y,
                    m.mainTextureOffset.x, m.mainTextureOffset.y);
        setVec4(p, tint, m.color);
    }

    void setPose(Program& p, int pose) {
        if (p.poseLoaded == pose && pose < 0) return;
        static const std::array<Mat4, kMaxParts> rest = [] {
            std::array<Mat4, kMaxParts> a;
            a.fill(Mat4(1.0f));
            return a;
        }();
        const Mat4* parts = pose >= 0
                                ? frame_.world.poses[static_cast<std::size_t>(pose)].parts.data()
                                : rest.data();
        glUniformMatrix4fv(p.at("uParts[0]"), kMaxParts, GL_FALSE, &parts[0][0][0]);
        p.poseLoaded = pose;
    }

    Program& programFor(ShaderKind kind) {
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

    void drawWorld() {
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
                glDisable(GL_DEPTH_TEST);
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
                setMaterial(p, material, "uTexture", "uUvTransform", "uTint", 0);
                setMaterial(p, *batch.secondMaterial, "uTexture2", "uUvTransform2", "uTint2", 1);
            } else {
                setMaterial(p, material, "uTexture", "uUvTransform", "uTint", 0);
            }
            if (batch.shader == ShaderKind::Water)
                setVec3(p, "uSkyColour",
                        w.light.horizonColour * 0.6f + w.light.zenithColour * 0.4f);
            if (&p == &lit_) {
                const bool lit = batch.shader == ShaderKind::Lit;
                glUniform1f(p.at("uLit"), lit ? 1.0f : 0.0f);
                glUniform1f(p.at("uFogFadesAlpha"),
                            batch.shader == ShaderKind::Shadow ? 1.0f : 0.0f);
            }
            setPose(p, batch.pose);
            GpuMesh& m = mesh(batch.mesh);
            glBindVertexArray(m.vao);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
            const std::size_t base = static_cast<std::size_t>(batch.firstInstance) * sizeof(Mat4);
            for (GLuint column = 0; column < 4; ++column) {
                glVertexAttribPointer(5 + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                                      reinterpret_cast<void*>(base + column * sizeof(Vec4)));
            }
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    batch.instanceCount);
            if (batch.shader == ShaderKind::Shadow) glDisable(GL_POLYGON_OFFSET_FILL);
        }
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
    }

    // The offscreen picture the world is drawn into below full scale, made again when its
    // size changes.
    void bindWorldTarget(int width, int height) {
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
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                                   target_.colour, 0);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                      target_.depth);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, target_.fbo);
    }

    void releaseWorldTarget() {
        if (target_.fbo != 0) glDeleteFramebuffers(1, &target_.fbo);
        if (target_.depth != 0) glDeleteRenderbuffers(1, &target_.depth);
        if (target_.colour != 0) glDeleteTextures(1, &target_.colour);
        target_ = WorldTarget{};
    }

    // The world's picture over the whole screen, smoothly stretched, through the interface's
    // own shader as one textured quad (GL's rows run bottom up, the screen's top down).
    void stretchWorld() {
        const float w = static_cast<float>(frame_.widthPx);
        const float h = static_cast<float>(frame_.heightPx);
        const std::array<UiVertex, 4> corners = {
            UiVertex{Vec2(0.0f, 0.0f), Vec2(0.0f, 1.0f)}, UiVertex{Vec2(w, 0.0f), Vec2(1.0f, 1.0f)},
            UiVertex{Vec2(w, h), Vec2(1.0f, 0.0f)}, UiVertex{Vec2(0.0f, h), Vec2(0.0f, 0.0f)}};
        const std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glUseProgram(ui_.id);
        glUniform2f(ui_.at("uScreen"), w, h);
        glUniform1i(ui_.at("uTexture"), 0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
        glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof(indices), indices.data(), GL_STREAM_DRAW);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target_.colour);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
        glBindVertexArray(0);
    }

    void drawInterface() {
        const UiFrame& ui = frame_.ui;
        if (ui.indices.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui_.id);
        glUniform2f(ui_.at("uScreen"), static_cast<float>(frame_.widthPx),
                    static_cast<float>(frame_.heightPx));
        glUniform1i(ui_.at("uTexture"), 0);
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(ui.vertices.size() * sizeof(UiVertex)),
                     ui.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIndices_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(ui.indices.size() * sizeof(std::uint32_t)),
                     ui.indices.data(), GL_STREAM_DRAW);
        for (const UiBatch& batch : ui.batches) {
            if (batch.indexCount == 0) continue;
            bindTexture(0, batch.texture);
            glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(batch.firstIndex) *
                                                   sizeof(std::uint32_t)));
        }
        glBindVertexArray(0);
        glDisable(GL_BLEND);
    }

    struct WorldTarget {
        GLuint fbo = 0, colour = 0, depth = 0;
        int width = 0, height = 0;
    };

    Program lit_, terrain_, water_, sky_, ui_;
    WorldTarget target_;
    float worldScale_ = 1.0f;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    GLuint uiVao_ = 0, uiVertices_ = 0, uiIndices_ = 0;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;
    std::unordered_map<std::string, GLuint> textures_;
    std::set<std::string> warned_;
    const Font* font_ = nullptr;
    FrameBuilder builder_;
    Frame frame_;
    RenderStats stats_;
    std::uint64_t frameNumber_ = 0;
    bool ready_ = false;
};

}  // namespace

std::unique_ptr<Renderer> makeGlRenderer() { return std::make_unique<GlRenderer>(); }

}  // namespace rb
