// The collecting step of the world draw list: every mesh renderer the camera can see, placed
// on the water where its model floats, posed, and with its shadow.
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <unordered_map>

#include "anim/Animation.h"
#include "anim/MotionClips.h"
#include "base/Log.h"
#include "graphics/MeshRenderer.h"
#include "graphics/ModelLibrary.h"
#include "physics/Terrain.h"
#include "render/DrawItems.h"
#include "scene/GameObject.h"
#include "scene/Scene.h"
#include "scene/World.h"
#include "view/Camera.h"

namespace rb {
namespace {

// Any shader name other than these two is drawn as Lit, so an unknown name still shows.
ShaderKind shaderOf(const Material& material) {
    if (material.shader == "water") return ShaderKind::Water;
    if (material.shader == "unlit") return ShaderKind::Unlit;
    return ShaderKind::Lit;
}

// Decides which list an item joins: blended items are sorted far to near and cast no shadow. An
// alpha of 0.999 or more counts as solid, which leaves room for rounding.
bool isBlended(const Material& material) {
    return material.shader == "water" || material.color.w < 0.999f;
}

// The root serves as the key under which a whole hierarchy shares one lift on the water.
const GameObject& topOf(const GameObject& object) {
    const GameObject* top = &object;
    while (top->parent() != nullptr) top = top->parent();
    return *top;
}

// The nearest Animation wins, starting with the object itself, so one on a parent drives every
// part below it that has none closer.
const Animation* animationFor(const GameObject& object) {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (const Animation* a = o->getComponent<Animation>()) return a;
    }
    return nullptr;
}

// Turns an object's address into a fraction from 0 to 0.999 in steps of a thousandth: a hash
// ending in 250 gives 0.25. It stays the same while the object lives, but can differ from run to
// run. The shifts and the multiplication mix the bits first, because aligned addresses share their
// low bits.
float phaseOf(const void* p) {
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    return static_cast<float>(h % 1000) / 1000.0f;
}

// The longest of the three axis columns. A bounding radius times this still encloses the model
// under uneven scale: radius 0.5 scaled by (1, 2, 1) becomes 1.
float largestScale(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

// The set lives for the whole run, so a message that would come up every frame is logged once.
void warnOnce(const std::string& what) {
    static std::set<std::string> said;
    if (said.insert(what).second) engineLog().warn("renderer: " + what);
}

}  // namespace

// The order inside the loop matters: floating moves the item, so it comes before the view test,
// and posing comes after it, so that culled models cost no pose.
void collectDrawItems(const Scene& scene, const DrawGround& ground, MotionClips& motion,
                      WorldFrame& out, DrawItems& items) {
    const World& world = scene.world();
    const Terrain* terrain = ground.terrain;

    const ViewVolume view(out.viewProjection);
    // How far each hierarchy is lifted to float on the water, set by its first floating model.
    std::unordered_map<const GameObject*, float> lifts;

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
        DrawItem item;
        item.material = material;
        item.shader = shaderOf(*material);
        item.blended = isBlended(*material);
        item.world = object.localToWorld();

        // The sheet takes its mesh from the terrain, not from the model library, and skips
        // floating and culling. The flag keeps assembleDrawList from adding a second sheet.
        if (renderer->mesh == "terrain_water") {
            if (ground.meshes == nullptr) continue;
            items.sceneHasWaterSheet = true;
            item.mesh = {ground.meshes->waterId, &ground.meshes->water, false};
            item.triangles = ground.meshes->water.triangleCount();
            items.clear.push_back(item);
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
        // surface; everything under the same root moves with it. A thing that rides on the
        // water sits on the surface by itself.
        if (terrain != nullptr) {
            const Vec3 at(item.world[3]);
            // The height is replaced, not shifted, so the object's own Y has no effect while it is
            // over water. Such a model neither sets nor uses its root's lift.
            if (model->surfaceOffset.has_value()) {
                if (terrain->inWater(at.x, at.z)) {
                    item.world[3].y = terrain->waterLevel + *model->surfaceOffset;
                }
            } else {
                const GameObject& top = topOf(object);
                auto lift = lifts.find(&top);
                // A negative floatDepth means the model does not float by itself; it can only take
                // a lift already stored for its root.
                if (lift == lifts.end() && model->floatDepth >= 0.0f) {
                    float shift = 0.0f;
                    if (terrain->inWater(at.x, at.z)) {
                        // With the surface at -0.3 and the bed at -1.2, a floatDepth of 0.5 gives
                        // a target of -0.8, so a model left on the bed rises by 0.4. A depth of 1
                        // would give -1.3, below the bed, so the bed's -1.2 is used.
                        const float target = std::max(terrain->heightAt(at.x, at.z),
                                                      terrain->waterLevel - model->floatDepth);
                        shift = target - at.y;
                    }
                    // A shift of 0 on land is stored too, so the root's later models do not work
                    // out their own.
                    lift = lifts.emplace(&top, shift).first;
                }
                if (lift != lifts.end()) item.world[3].y += lift->second;
            }
        }

        const Vec3 centre = Vec3(item.world * Vec4(model->boundsCentre, 1.0f));
        if (!view.sees(centre, model->boundsRadius * largestScale(item.world))) {
            ++out.itemsCulled;
            continue;
        }
        item.distance = glm::distance(centre, out.cameraPosition);

        if (model->poseJoints != nullptr) {
            std::string clip;
            float seconds = 0.0f;
            // A model's fixed clip comes before any Animation, and the clip guessed from motion is
            // the last resort. If none applies, the model is posed with an empty clip name at time
            // 0.
            if (!model->fixedClip.empty()) {
                clip = model->fixedClip;
            } else if (const Animation* animation = animationFor(object)) {
                clip = animation->clip;
                seconds = animation->clipTimeSeconds;
            } else if (model->clipFromMotion) {
                motion.clipFor(object, world.frameCount(), world.deltaTime(), clip, seconds);
            }
            out.poses.emplace_back();
            poseModel(*model, clip, seconds, out.worldSeconds, phaseOf(&object), out.poses.back());
            // An index rather than a pointer, since out.poses may move its contents as it grows.
            item.pose = static_cast<int>(out.poses.size()) - 1;
        }

        // Something see-through (the ghost of a best run) casts no shadow.
        if (model->shadowRadius > 0.0f && model->fixedClip.empty() && !item.blended) {
            const Vec3 at(item.world[3]);
            const float groundY = terrain != nullptr ? terrain->heightAt(at.x, at.z) : at.y;
            // Near the shore the bed can still be above the surface: 0.25 inside an area with a 2
            // wide bank and a depth of 1.2, it lies at -0.15, above a level of -0.3, so the shadow
            // is kept.
            const bool underWater =
                terrain != nullptr && terrain->inWater(at.x, at.z) && groundY < terrain->waterLevel;
            if (!underWater) {
                const float r = model->shadowRadius * largestScale(item.world);
                // Raised slightly so that the flat shadow does not fight with the ground for the
                // same depth.
                items.shadows.push_back(glm::scale(
                    glm::translate(Mat4(1.0f), {at.x, groundY + 0.03f, at.z}), {r, 1.0f, r}));
            }
        }
        (item.blended ? items.clear : items.opaque).push_back(item);
    }
}

}  // namespace rb
