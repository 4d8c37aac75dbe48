// The generated models and textures: every model a scene can name is a sound mesh of about the
// right size, every skin is the colour its mode is called, and every mesh, texture and
// material that the catalogue and the model templates name exists.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/Content.h"
#include "content/Models.h"
#include "graphics/ModelLibrary.h"
#include "graphics/TextureLibrary.h"
#include "scene/Assets.h"

namespace rb {
namespace {

using namespace content;

// The game's content, in the engine's libraries before any test asks for it.
const bool kContentInstalled = (content::install(), true);

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

TEST(Models, EveryModelIsASoundMesh) {
    for (const std::string& name : modelNames()) {
        SCOPED_TRACE(name);
        const Model* model = findModel(name);
        ASSERT_NE(model, nullptr);
        const MeshData& mesh = model->mesh;
        ASSERT_GT(mesh.triangleCount(), 0);
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        ASSERT_FALSE(model->parts.empty());
        ASSERT_LE(model->parts.size(), static_cast<std::size_t>(kMaxParts));
        for (std::size_t i = 0; i < model->parts.size(); ++i) {
            // Poses are composed in order, so a parent must come before its children.
            EXPECT_LT(model->parts[i].parent, static_cast<int>(i));
        }
        for (const std::uint32_t index : mesh.indices) ASSERT_LT(index, mesh.vertices.size());
        for (const Vertex& v : mesh.vertices) {
            ASSERT_LT(static_cast<std::size_t>(v.part), model->parts.size());
            ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3f);
        }
        // Faces wind so that culling keeps the outside: the winding agrees with the normal.
        int against = 0;
        for (std::size_t t = 0; t < mesh.indices.size(); t += 3) {
            const Vertex& a = mesh.vertices[mesh.indices[t]];
            const Vertex& b = mesh.vertices[mesh.indices[t + 1]];
            const Vertex& c = mesh.vertices[mesh.indices[t + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::dot(face, a.normal + b.normal + c.normal) < 0.0f) ++against;
        }
        EXPECT_EQ(against, 0);
        EXPECT_GT(model->boundsRadius, 0.0f);
    }
}

TEST(Models, SizesFitTheGame) {
    // Height (y) and length (z) of each in world units: the crocodile a good four long and
    // low, a person about 1.75 tall, a zebra taller than a sheep.
    struct Case {
        const char* name;
        float minHeight, maxHeight, minLength, maxLength;
    };
    const Case cases[] = {
        {"crocodile", 0.4f, 0.8f, 3.8f, 4.8f}, {"human", 1.6f, 1.9f, 0.2f, 0.5f},
        {"woman", 1.6f, 1.9f, 0.2f, 0.7f},     {"sheep", 0.8f, 1.1f, 1.0f, 1.4f},
        {"zebra", 1.6f, 2.0f, 1.6f, 2.2f},     {"boat", 0.4f, 1.0f, 3.0f, 3.4f},
        {"tree", 3.5f, 4.8f, 1.5f, 3.0f},      {"quad", 0.99f, 1.01f, 0.0f, 0.01f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Model* model = findModel(c.name);
        ASSERT_NE(model, nullptr);
        const Vec3 size = model->mesh.boundsMax() - model->mesh.boundsMin();
        EXPECT_GE(size.y, c.minHeight);
        EXPECT_LE(size.y, c.maxHeight);
        EXPECT_GE(size.z, c.minLength);
        EXPECT_LE(size.z, c.maxLength);
    }
    // The crocodile faces +Z: its head is forward of its tail.
    const Model* croc = findModel("crocodile");
    EXPECT_GT(croc->parts[croc::Head].pivot.z, croc->parts[croc::Tail1].pivot.z);
}

TEST(Models, UnknownNameHasNoModel) { EXPECT_EQ(findModel("dragon"), nullptr); }

TEST(Textures, SkinsAreTheColoursOfTheirModes) {
    // average r, g, b of each skin, by the colour it must read as.
    struct Case {
        const char* name;
        bool (*looksRight)(float r, float g, float b);
    };
    const Case cases[] = {
        {"croc_brown", [](float r, float g, float b) { return r > g && g > b && r < 0.75f; }},
        {"croc_blue", [](float r, float g, float b) { return b > r + 0.2f && b > g + 0.1f; }},
        {"croc_black",
         [](float r, float g, float b) {
             return std::max({r, g, b}) < 0.3f;
         }},
        {"croc_green", [](float r, float g, float b) { return g > r + 0.08f && g > b + 0.15f; }},
        {"croc_red", [](float r, float g, float b) { return r > g + 0.3f && r > b + 0.3f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Image image = paintTexture(c.name);
        ASSERT_EQ(image.rgba.size(), static_cast<std::size_t>(image.width * image.height * 4));
        const auto [r, g, b] = image.averageColour();
        EXPECT_TRUE(c.looksRight(r, g, b)) << r << " " << g << " " << b;
    }
}

TEST(Textures, SkinsHaveAScalePattern) {
    // Scales mean contrast: neighbouring scales and their grooves differ clearly in brightness.
    const Image image = paintTexture("croc_green");
    float darkest = 1.0f, lightest = 0.0f;
    for (int x = 0; x < image.width; ++x) {
        const std::size_t i = (static_cast<std::size_t>(image.height / 2) * image.width + x) * 4;
        const float lum = (image.rgba[i] + image.rgba[i + 1] + image.rgba[i + 2]) / (3.0f * 255.0f);
        darkest = std::min(darkest, lum);
        lightest = std::max(lightest, lum);
    }
    EXPECT_GT(lightest - darkest, 0.2f);
}

TEST(Textures, TilingTexturesHaveNoSeam) {
    // The last column runs on into the first as smoothly as any two neighbouring columns.
    for (const char* name : {"grass", "sand", "water", "croc_brown"}) {
        SCOPED_TRACE(name);
        const Image image = paintTexture(name);
        auto columnStep = [&](int a, int b) {
            double sum = 0.0;
            for (int y = 0; y < image.height; ++y) {
                for (int c = 0; c < 3; ++c) {
                    sum += std::abs(
                        image.rgba[(static_cast<std::size_t>(y) * image.width + a) * 4 + c] -
                        image.rgba[(static_cast<std::size_t>(y) * image.width + b) * 4 + c]);
                }
            }
            return sum / image.height;
        };
        double typical = 0.0;
        for (int x = 0; x + 1 < image.width; ++x) typical += columnStep(x, x + 1);
        typical /= image.width - 1;
        EXPECT_LT(columnStep(image.width - 1, 0), typical * 3.0 + 2.0);
    }
}

TEST(Catalogue, EverythingNamedIsThere) {
    const std::filesystem::path root = Assets::defaultRoot();
    const nlohmann::json catalogue = readJson(root / "catalogue.json");
    const std::vector<std::string> painted = textureNames();
    auto isPainted = [&](const std::string& n) {
        return std::find(painted.begin(), painted.end(), n) != painted.end();
    };
    for (const auto& texture : catalogue["textures"]) {
        EXPECT_TRUE(isPainted(texture.get<std::string>())) << texture;
    }
    for (const auto& [name, material] : catalogue["materials"].items()) {
        EXPECT_TRUE(isPainted(material.value("texture", std::string("white")))) << name;
    }
    for (const auto& mesh : catalogue["meshes"]) {
        const std::string name = mesh.get<std::string>();
        EXPECT_TRUE(name == "terrain_water" || findModel(name) != nullptr) << name;
    }
    // Every model template draws a mesh that exists with a material the catalogue has.
    int templates = 0;
    for (const auto& entry : std::filesystem::directory_iterator(root / "templates")) {
        const std::string file = entry.path().filename().string();
        if (file.size() < 10 || file.substr(file.size() - 10) != "Model.json") continue;
        ++templates;
        SCOPED_TRACE(file);
        const nlohmann::json data = readJson(entry.path());
        for (const auto& component : data["object"]["components"]) {
            if (component["type"] != "MeshRenderer") continue;
            const std::string mesh = component["mesh"];
            EXPECT_TRUE(mesh == "terrain_water" || findModel(mesh) != nullptr) << mesh;
            EXPECT_TRUE(catalogue["materials"].contains(component["material"].get<std::string>()));
        }
    }
    EXPECT_GT(templates, 0);
}

}  // namespace
}  // namespace rb
