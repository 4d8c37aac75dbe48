/*
 * Keeps builders in a list and finished models in a map, both under one lock. The first find() of
 * a name runs its builder, then gives the model its mesh id and bounds; later calls return the
 * same pointer.
 */
#include "graphics/ModelLibrary.h"

#include <atomic>

namespace rb {
namespace {

// Half the box's diagonal: a 2 x 2 x 1 box gives radius 1.5, or 1.875 when posed.
void measure(Model& m) {
    const Vec3 low = m.mesh.boundsMin();
    const Vec3 high = m.mesh.boundsMax();
    m.boundsCentre = (low + high) * 0.5f;
    // Posed parts swing out a little beyond the rest pose.
    m.boundsRadius = glm::length(high - low) * 0.5f * (m.poseJoints == nullptr ? 1.0f : 1.25f);
}

}  // namespace

ModelLibrary& ModelLibrary::shared() {
    static ModelLibrary library;
    return library;
}

void ModelLibrary::add(const std::string& name, Builder build) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (const auto& entry : builders_) {
        if (entry.first == name) return;
    }
    builders_.emplace_back(name, std::move(build));
}

const Model* ModelLibrary::find(const std::string& name) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (const auto it = built_.find(name); it != built_.end()) return it->second.get();
    for (const auto& [modelName, build] : builders_) {
        if (modelName != name) continue;
        auto model = std::make_unique<Model>();
        model->name = name;
        // Runs with lock_ held, so a builder that calls back into this library would deadlock.
        build(*model);
        model->meshId = newMeshId();
        // Must follow build(), which fills the vertices and poseJoints that it reads.
        measure(*model);
        return built_.emplace(name, std::move(model)).first->second.get();
    }
    return nullptr;
}

std::vector<std::string> ModelLibrary::names() const {
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> out;
    for (const auto& entry : builders_) out.push_back(entry.first);
    return out;
}

const Model* findModel(const std::string& name) { return ModelLibrary::shared().find(name); }

std::vector<std::string> modelNames() { return ModelLibrary::shared().names(); }

std::uint64_t newMeshId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace rb
