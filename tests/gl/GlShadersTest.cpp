// The shaders the build embeds from their files: WebGL2 accepts a program only when its very
// first line is the version line, so nothing (not even a comment) may come before it, and the
// fragment bodies the renderer puts after its own version line must not bring a second one.
#include <gtest/gtest.h>

#include <string>

#include "render/gl/GlShaders.h"

namespace rb {
namespace {

TEST(GlShaders, WholeProgramsStartWithTheVersionLineAndBodiesHaveNone) {
    struct Case {
        const char* name;
        const char* text;
        bool whole;  // a whole shader, as opposed to a body after the renderer's version line
    };
    const Case cases[] = {
        {"world.vert", glsl::kWorldVertex, true},
        {"sky.vert", glsl::kSkyVertex, true},
        {"interface.vert", glsl::kInterfaceVertex, true},
        {"stretch.vert", glsl::kStretchVertex, true},
        {"stretch.frag", glsl::kStretchFragment, true},
        {"lighting.glsl", glsl::kLighting, false},
        {"lit.frag", glsl::kLitFragment, false},
        {"terrain.vert", glsl::kTerrainVertex, false},
        {"terrain.frag", glsl::kTerrainFragment, false},
        {"water.frag", glsl::kWaterFragment, false},
        {"sky.frag", glsl::kSkyFragment, false},
        {"shapes.glsl", glsl::kShapes, false},
        {"interface.frag", glsl::kInterfaceFragment, false},
        {"panel.frag", glsl::kPanelFragment, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text(c.text);
        ASSERT_FALSE(text.empty());
        if (c.whole) {
            EXPECT_EQ(text.rfind("#version 300 es\n", 0), 0u);
        } else {
            EXPECT_EQ(text.find("#version"), std::string::npos);
        }
    }
}

}  // namespace
}  // namespace rb
