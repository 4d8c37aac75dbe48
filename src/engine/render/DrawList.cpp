#include "render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>

#include "anim/Animation.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "physics/Terrain.h"
#include "render/MeshRenderer.h"
#include "render/Models.h"
#include "render/TerrainMesh.h"
#include "view/Camera.h"

namespace rb {

struct WorldDrawListBuilder::TerrainMeshes {
    // What the meshes were built from, to see when the level's terrain is another one.
    float halfSize = 0, waterLevel = 0, waterDepth = 0, shoreWidth = 0;
    std::vector<Vec4> areas;
    MeshData land;
    MeshData water;
    std::uint64_t landId = 0;
    std::uint64_t waterId = 0;

    bool builtFrom(const Terrain& t) const {
        return halfSize == t.halfSize && waterLevel == t.waterLevel && waterDepth == t.waterDepth &&
               shoreWidth == t.shoreWidth && areas == t.waterAreas;
    }
};

namespace {

// The materials the renderer falls back on when the catalogue lacks one.
const Material& fallbackMaterial(const std::string& name) {
    static const std::map<std::string, Material> fallbacks = [] {
        std::map<std::string, Material> m;
        Material grass;
        grass.name = "Grass";
        grass.mainTexture.name = "grass";
        grass.mainTextureScale = Vec2(0.25f);
        m["Grass"] = grass;
        Material sand;
        sand.name = "Sand";
        sand.mainTexture.name = "sand";
        sand.mainTextureScale = Vec2(0.3f);
        m["Sand"] = sand;
        Material water;
        water.name = "Water";
        water.shader = "water";
        water.mainTexture.name = "water";
        water.mainTextureScale = Vec2(0.06f);
        water.color = Vec4(0.3f, 0.55f, 0.6f, 0.82f);
        m["Water"] = water;
        Material plain;
        plain.name = "Default";
        plain.mainTexture.name = "white";
        plain.color = Vec4(0.8f, 0.8f, 0.8f, 1.0f);
        m["Default"] = plain;
        return m;
    }();
    return fallbacks.at(name);
}

const Material* catalogueMaterial(const Scene& scene, const std::string& name) {
    if (const Material* m = scene.engine().assets().material(name)) return m;
    return &fallbackMaterial(name);
}

ShaderKind shaderOf(const Material& material) {
    if (material.shader == "water") return ShaderKind::Water;
    if (material.shader == "unlit") return ShaderKind::Unlit;
    return ShaderKind::Lit;
}

bool isBlended(const Material& material) {
    return material.shader == "water" || material.color.w < 0.999f;
}

const GameObject& topOf(const GameObject& object) {
    const GameObject* top = &object;
    while (top->parent() != nullptr) top = top->parent();
    return *top;
}

const Animation* animationFor(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const Animation* a = o->getComponent<Animation>()) return a;
    }
    return nullptr;
}

float phaseOf(const void* p) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<float>(h % 1000) / 1000.0f;
}

float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

struct Item {
    ShaderKind shader = ShaderKind::Lit;
    MeshHandle mesh;
    const Material* material = nullptr;
    Mat4 world{1.0f};
    int pose = -1;
    bool blended = false;
    float distance = 0.0f;
    int triangles = 0;
};

void warnOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) engineLog().warn("renderer: " + what);
}

}  // namespace

void WorldFrame::clear() {
    hasCamera = false;
    instances.clear();
    poses.clear();
    batches.clear();
    itemsSeen = 0;
    itemsCulled = 0;
}

WorldDrawListBuilder::WorldDrawListBuilder() = default;
WorldDrawListBuilder::~WorldDrawListBuilder() = default;

const Material& WorldDrawListBuilder::shadowMaterial() {
    static const Material shadow = [] {
        Material m;
        m.name = "Shadow";
        m.shader = "unlit";
        m.mainTexture.name = "shadow_blob";
        m.color = Vec4(1.0f, 1.0f, 1.0f, 0.99f);
        return m;
    }();
    return shadow;
}

const MeshData& WorldDrawListBuilder::shadowMesh() {
    static const MeshData mesh = [] {
        MeshBuilder b;
        b.quadFacing({-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}, kUp, {0, 0}, {1, 1});
        return b.finish(false);
    }();
    return mesh;
}

std::uint64_t WorldDrawListBuilder::shadowMeshId() {
    static const std::uint64_t id = newMeshId();
    return id;
}

const WorldDrawListBuilder::TerrainMeshes& WorldDrawListBuilder::terrainMeshes(
    const Terrain& terrain) {
    if (!terrain_ || !terrain_->builtFrom(terrain)) {
        auto meshes = std::make_unique<TerrainMeshes>();
        meshes->halfSize = terrain.halfSize;
        meshes->waterLevel = terrain.waterLevel;
        meshes->waterDepth = terrain.waterDepth;
        meshes->shoreWidth = terrain.shoreWidth;
        meshes->areas = terrain.waterAreas;
        meshes->land = buildLandMesh(terrain);
        meshes->water = buildWaterMesh(terrain);
        meshes->landId = newMeshId();
        meshes->waterId = newMeshId();
        terrain_ = std::move(meshes);
    }
    return *terrain_;
}

void WorldDrawListBuilder::motionClip(const GameObject& object, std::uint64_t frame, float dt,
                                      std::string& clip, float& seconds) {
    const auto [entry, isNew] = motion_.try_emplace(&object);
    Motion& m = entry->second;
    const Vec3 now = object.position();
    if (isNew || (m.lastFrame + 1 != frame && m.lastFrame != frame)) {
        m = Motion{now, 0.0f, 0.0f, frame};
    } else if (m.lastFrame != frame && dt > 0.0f) {
        const Vec3 step = now - m.lastPosition;
        const float speed = glm::length(Vec2(step.x, step.z)) / dt;
        m.speed += (speed - m.speed) * std::min(1.0f, dt * 8.0f);  // steadied over a few frames
        m.clipSeconds += dt;
    }
    m.lastPosition = now;
    m.lastFrame = frame;
    seconds = m.clipSeconds;
    clip = m.speed > 3.0f ? "Run" : m.speed > 0.15f ? "Walk" : "StandIdle";
}

void WorldDrawListBuilder::build(const Scene& scene, int widthPx, int heightPx, WorldFrame& out) {
    out.clear();
    if (&scene != lastScene_) {
        motion_.clear();
        lastScene_ = &scene;
    }
    const Engine& engine = scene.engine();
    out.worldSeconds = static_cast<float>(engine.time());

    const Camera* camera = mainCamera(scene);
    if (camera == nullptr || !camera->gameObject().activeInHierarchy() || widthPx <= 0 ||
        heightPx <= 0) {
        return;
    }
    const GameObject& eye = camera->gameObject();
    out.hasCamera = true;
    out.cameraPosition = camera->eyePosition();
    out.view = viewMatrix(out.cameraPosition, eye.rotation());
    out.projection = projectionMatrix(camera->fieldOfViewDeg,
                                      static_cast<float>(widthPx) / static_cast<float>(heightPx),
                                      camera->nearPlane, camera->farPlane);
    out.viewProjection = out.projection * out.view;

    std::vector<Item> opaque;
    std::vector<Item> clear;
    std::vector<Mat4> shadows;

    const Terrain* terrain = sceneTerrain(scene);
    if (terrain != nullptr && (!terrain->enabled() || !terrain->gameObject().activeInHierarchy()))
        terrain = nullptr;
    const TerrainMeshes* ground = terrain != nullptr ? &terrainMeshes(*terrain) : nullptr;

    // How far each hierarchy is lifted to float on the water, set by its first floating model.
    std::unordered_map<const GameObject*, float> lifts;
    bool sceneHasWaterSheet = false;

    for (Component* component : scene.components()) {
        const auto* renderer = dynamic_cast<const MeshRenderer*>(component);
        if (renderer == nullptr) continue;
        const GameObject& object = renderer->gameObject();
        if (!renderer->enabled() || !renderer->visible || !object.activeInHierarchy() ||
            object.destroyed())
            continue;
        ++out.itemsSeen;
        const Material* material = renderer->drawnMaterial();
        if (material == nullptr) material = &fallbackMaterial("Default");
        Item item;
        item.material = material;
        item.shader = shaderOf(*material);
        item.blended = isBlended(*material);
        item.world = object.localToWorld();

        if (renderer->mesh == "terrain_water") {
            if (ground == nullptr) continue;
            sceneHasWaterSheet = true;
            item.mesh = {ground->waterId, &ground->water, false};
            item.triangles = ground->water.triangleCount();
            clear.push_back(item);
            continue;
        }
        const Model* model = findModel(renderer->mesh);
        if (model == nullptr) {
            warnOnce("no mesh named \"" + renderer->mesh + "\" (" + object.name() + ")");
            continue;
        }
        item.mesh = {model->meshId, &model->mesh, true};
        item.triangles = model->mesh.triangleCount();

        // In the water a swimmer's body rides at its depth below the surface (or stands on
        // the bed where that is higher), whether the mover left it on the bed or on the
        // surface; everything under the same root moves with it. Boats and splashes sit on
        // the surface.
        if (terrain != nullptr) {
            const Vec3 at(item.world[3]);
            if (model->rig == Rig::Boat || model->rig == Rig::Splash) {
                if (terrain->inWater(at.x, at.z)) {
                    item.world[3].y =
                        terrain->waterLevel + (model->rig == Rig::Splash ? 0.01f : 0.0f);
                }
            } else {
                const GameObject& top = topOf(object);
                auto lift = lifts.find(&top);
                if (lift == lifts.end() && model->floatDepth >= 0.0f) {
                    float shift = 0.0f;
                    if (terrain->inWater(at.x, at.z)) {
                        const float target = std::max(terrain->heightAt(at.x, at.z),
                                                      terrain->waterLevel - model->floatDepth);
                        shift = target - at.y;
                    }
                    lift = lifts.emplace(&top, shift).first;
                }
                if (lift != lifts.end()) item.world[3].y += lift->second;
            }
        }

        const Vec3 centre = Vec3(item.world * Vec4(model->boundsCentre, 1.0f));
        if (!sphereVisible(out.viewProjection, centre,
                           model->boundsRadius * largestScale(item.world))) {
            ++out.itemsCulled;
            continue;
        }
        item.distance = glm::distance(centre, out.cameraPosition);

        if (model->rig != Rig::None) {
            std::string clip;
            float seconds = 0.0f;
            if (!model->fixedClip.empty()) {
                clip = model->fixedClip;
            } else if (const Animation* animation = animationFor(object)) {
                clip = animation->clip;
                seconds = animation->clipTimeSeconds;
            } else if (model->rig != Rig::Boat && model->rig != Rig::Splash) {
                motionClip(object, engine.frameCount(), engine.deltaTime(), clip, seconds);
            }
            out.poses.emplace_back();
            poseModel(*model, clip, seconds, out.worldSeconds, phaseOf(&object), out.poses.back());
            item.pose = static_cast<int>(out.poses.size()) - 1;
        }

        if (model->shadowRadius > 0.0f && model->fixedClip.empty()) {
            const Vec3 at(item.world[3]);
            const float groundY = terrain != nullptr ? terrain->heightAt(at.x, at.z) : at.y;
            const bool underWater =
                terrain != nullptr && terrain->inWater(at.x, at.z) && groundY < terrain->waterLevel;
            if (!underWater) {
                const float r = model->shadowRadius * largestScale(item.world);
                shadows.push_back(glm::scale(
                    glm::translate(Mat4(1.0f), {at.x, groundY + 0.03f, at.z}), {r, 1.0f, r}));
            }
        }
        (item.blended ? clear : opaque).push_back(item);
    }

    // The sky first, behind everything.
    DrawBatch sky;
    sky.shader = ShaderKind::Sky;
    sky.instanceCount = 1;
    sky.triangles = 1;
    out.batches.push_back(sky);

    if (ground != nullptr) {
        DrawBatch land;
        land.shader = ShaderKind::Terrain;
        land.mesh = {ground->landId, &ground->land, false};
        land.material = catalogueMaterial(scene, "Grass");
        land.secondMaterial = catalogueMaterial(scene, "Sand");
        land.firstInstance = static_cast<int>(out.instances.size());
        land.triangles = ground->land.triangleCount();
        out.instances.push_back(Mat4(1.0f));
        out.batches.push_back(land);
        if (!sceneHasWaterSheet) {
            Item water;
            water.shader = ShaderKind::Water;
            water.material = catalogueMaterial(scene, "Water");
            water.blended = true;
            water.mesh = {ground->waterId, &ground->water, false};
            water.world = glm::translate(Mat4(1.0f), {0, terrain->waterLevel, 0});
            water.triangles = ground->water.triangleCount();
            water.distance = 1e9f;  // under everything else that is see-through
            clear.push_back(water);
        }
    }

    std::sort(opaque.begin(), opaque.end(), [](const Item& a, const Item& b) {
        const bool aPosed = a.pose >= 0;
        const bool bPosed = b.pose >= 0;
        return std::tie(a.shader, a.material->mainTexture.name, a.material, a.mesh.id, aPosed) <
               std::tie(b.shader, b.material->mainTexture.name, b.material, b.mesh.id, bPosed);
    });
    for (const Item& item : opaque) {
        DrawBatch* last = out.batches.empty() ? nullptr : &out.batches.back();
        const bool joins = last != nullptr && item.pose < 0 && last->pose < 0 &&
                           last->shader == item.shader && last->material == item.material &&
                           last->mesh.id == item.mesh.id && !last->blended;
        out.instances.push_back(item.world);
        if (joins) {
            ++last->instanceCount;
            last->triangles += item.triangles;
            continue;
        }
        DrawBatch batch;
        batch.shader = item.shader;
        batch.mesh = item.mesh;
        batch.material = item.material;
        batch.firstInstance = static_cast<int>(out.instances.size()) - 1;
        batch.pose = item.pose;
        batch.triangles = item.triangles;
        out.batches.push_back(batch);
    }

    if (!shadows.empty()) {
        DrawBatch batch;
        batch.shader = ShaderKind::Shadow;
        batch.mesh = {shadowMeshId(), &shadowMesh(), true};
        batch.material = &shadowMaterial();
        batch.firstInstance = static_cast<int>(out.instances.size());
        batch.instanceCount = static_cast<int>(shadows.size());
        batch.blended = true;
        batch.triangles = batch.instanceCount * shadowMesh().triangleCount();
        out.instances.insert(out.instances.end(), shadows.begin(), shadows.end());
        out.batches.push_back(batch);
    }

    std::stable_sort(clear.begin(), clear.end(),
                     [](const Item& a, const Item& b) { return a.distance > b.distance; });
    for (const Item& item : clear) {
        DrawBatch batch;
        batch.shader = item.shader;
        batch.mesh = item.mesh;
        batch.material = item.material;
        batch.firstInstance = static_cast<int>(out.instances.size());
        batch.pose = item.pose;
        batch.blended = true;
        batch.triangles = item.triangles;
        out.instances.push_back(item.world);
        out.batches.push_back(batch);
    }
}

Mat4 viewMatrix(const Vec3& position, const Quat& rotation) {
    // The inverse of the camera's placement; the camera looks along its +Z.
    const Mat4 placement =
        glm::translate(Mat4(1.0f), position) * glm::mat4_cast(glm::normalize(rotation));
    return glm::inverse(placement);
}

Mat4 projectionMatrix(float fieldOfViewDeg, float aspect, float nearPlane, float farPlane) {
    // On a screen narrower than 4:3 (a phone held upright) the view opens up and down rather
    // than losing its sides, so the crocodile and what is around it stay in the picture.
    const float narrowest = 4.0f / 3.0f;
    float fovY = glm::radians(fieldOfViewDeg);
    if (aspect > 0.0f && aspect < narrowest) {
        fovY = std::min(2.0f * std::atan(std::tan(fovY * 0.5f) * narrowest / aspect),
                        glm::radians(100.0f));
    }
    return glm::perspectiveLH_NO(fovY, aspect, nearPlane, farPlane);
}

bool sphereVisible(const Mat4& m, const Vec3& centre, float radius) {
    // The six planes of the view volume, taken from the rows of the matrix.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    const Vec4 planes[6] = {row3 + row0, row3 - row0, row3 + row1,
                            row3 - row1, row3 + row2, row3 - row2};
    for (const Vec4& p : planes) {
        const float length = glm::length(Vec3(p));
        if (length <= 0.0f) continue;
        if ((glm::dot(Vec3(p), centre) + p.w) / length < -radius) return false;
    }
    return true;
}

}  // namespace rb
