#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

// A linked program with cached uniform locations. Needs a current context. Sources carry no
// #version line: the prelude for the current context (GLSL 3.30 core or GLSL ES 3.00 with
// precisions) goes in front of both stages.
class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; on failure `error` names the stage and the compiler's log.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    unsigned id() const { return program_; }
    // The version line (and precisions) put in front of every source on this context.
    static const char* Prelude();

    int Location(const char* uniform);
    void Set(const char* u, int v);
    void Set(const char* u, float v);
    void Set(const char* u, const Vector2& v);
    void Set(const char* u, const Vector3& v);
    void Set(const char* u, const Color& c);
    void Set(const char* u, float x, float y, float z, float w);
    void Set(const char* u, const Matrix4x4& m);

private:
    unsigned program_ = 0;
    // Looked up by the caller's literal without making a string: uniforms are set every draw.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace platform
