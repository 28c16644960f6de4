/*
 * Builds three faulty shaders and one good one with the GL driver, and checks how each failure is
 * reported. The faults are one per stage plus one that shows up only at link time.
 */
#include <string>

#include <gtest/gtest.h>

#include "app/Screenshot.h"
#include "render/GlShader.h"

// Build errors name the shader, the stage and carry the driver's log.
namespace {

constexpr const char* kVertex = "void main() { gl_Position = vec4(0.0); }\n";
constexpr const char* kFragment = "out vec4 o;\nvoid main() { o = vec4(1.0); }\n";

TEST(GlShaderTest, BuildErrorsNameTheShaderAndStageWithTheLog) {
    std::string error;
    // Shader building needs a current GL context, which asking for the offscreen renderer
    // provides.
    ASSERT_TRUE(app::OffscreenRenderer(&error)) << error;
    struct {
        const char* vertex;
        const char* fragment;
        std::string prefix;
    } cases[] = {
        {"void main() { gl_Position = nope; }\n", kFragment, "Broken vertex shader: "},
        {kVertex, "out vec4 o;\nvoid main() { o = nope; }\n", "Broken fragment shader: "},
        // Compiles on its own, but a stage without main() does not link.
        {kVertex, "out vec4 o;\nvec4 Shade() { return vec4(1.0); }\n", "Broken program link: "},
    };
    for (const auto& c : cases) {
        platform::GlShader shader;
        std::string why;
        EXPECT_FALSE(shader.Build("Broken", c.vertex, c.fragment, &why)) << c.prefix;
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // message opens with the prefix.
        EXPECT_EQ(why.rfind(c.prefix, 0), 0u) << why;
        EXPECT_GT(why.size(), c.prefix.size()) << "the driver's log follows: " << why;
    }
    platform::GlShader good;
    EXPECT_TRUE(good.Build("Good", kVertex, kFragment, &error)) << error;
    EXPECT_NE(good.id(), 0u);
}

}  // namespace
