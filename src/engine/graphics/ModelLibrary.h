// Every model the renderer can draw, by name. The game adds a builder for each of its models
// at start; a model is built the first time it is asked for and kept for the whole run, so
// the GL renderer can keep its buffers on the mesh id.
//
// There is one library per process, shared by every Engine in it (the tests and benchmarks
// make many).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "graphics/Model.h"

namespace rb {

class ModelLibrary {
public:
    using Builder = std::function<void(Model&)>;

    static ModelLibrary& shared();

    // Adds a model; a name already there keeps its first builder.
    void add(const std::string& name, Builder build);

    // The model of that name, built on first use; null when there is none.
    const Model* find(const std::string& name);

    // Every model name there is, in the order they were added.
    std::vector<std::string> names() const;

private:
    mutable std::mutex lock_;
    std::vector<std::pair<std::string, Builder>> builders_;
    std::map<std::string, std::unique_ptr<Model>> built_;
};

// ModelLibrary::shared().find(name).
const Model* findModel(const std::string& name);

// ModelLibrary::shared().names().
std::vector<std::string> modelNames();

// A fresh id for a mesh, never one given before (models, the terrain, the shadow quad).
std::uint64_t newMeshId();

}  // namespace rb
