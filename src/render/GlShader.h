#pragma once

#include <string>
#include <unordered_map>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace platform {

// A linked GLSL 3.30 program with cached uniform locations. Needs a current context.
class GlShader {
public:
    GlShader() = default;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Compiles and links; on failure `error` names the stage and the compiler's log. `defines`
    // ("#define X\n" lines) go in front of both sources, after any #version line.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string* error,
               const std::string& defines = {});
    void Use() const;
    unsigned id() const { return program_; }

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
    std::unordered_map<std::string, int> locations_;
};

}  // namespace platform
