/*
 * Compiles a vertex and a fragment source behind a common prelude, links them into a program and
 * sets its uniforms by name. Build swaps the new program in only after linking succeeds, so a
 * failed rebuild leaves the previous one usable. Set gets its locations from a cache that Build
 * empties, and it writes to whichever program is bound, so Use has to come first.
 */
#include "render/GlShader.h"

#include <epoxy/gl.h>

#include <vector>

namespace platform {

namespace {
// The compiler's or linker's log of a shader or program, through the matching pair of calls.
template <class GetParam, class GetLog>
std::string InfoLog(GLuint id, GetParam getParam, GetLog getLog) {
    GLint len = 0;
    getParam(id, GL_INFO_LOG_LENGTH, &len);
    // GL's length includes the terminator. With no log the buffer still holds one zero, so the
    // result is an empty string.
    std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
    getLog(id, len, nullptr, log.data());
    return log.data();
}

// Desktop 3.3 core and ES 3.0 read the same bodies. ES has no default float precision in
// fragment shaders and none for shadow samplers; highp everywhere keeps the two paths'
// arithmetic alike (ES 3.0 requires highp in fragment shaders).
constexpr const char* kCorePrelude = "#version 330 core\n";
constexpr const char* kEsPrelude =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n"
    "precision highp sampler2DShadow;\n";

GLuint Compile(GLenum stage, const char* src, const char* name, std::string* error) {
    GLuint s = glCreateShader(stage);
    // GL joins the two strings in order. The prelude goes first because #version must precede all
    // other code, so a body must not bring its own.
    const char* parts[2] = {GlShader::Prelude(), src};
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        if (error)
            *error = std::string(name) + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                     " shader: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

// Asks the current context which kind of GL it is, so one must be current before a shader is
// built.
const char* GlShader::Prelude() { return epoxy_is_desktop_gl() ? kCorePrelude : kEsPrelude; }

GlShader::~GlShader() {
    if (program_) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vs, const char* fs, std::string* error) {
    // A failed vertex stage returns before the fragment stage is compiled, so error then holds the
    // vertex log alone.
    GLuint v = Compile(GL_VERTEX_SHADER, vs, name, error);
    if (!v) return false;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, name, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        if (error) *error = std::string(name) + " program link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(p);
        return false;
    }
    if (program_) glDeleteProgram(program_);
    program_ = p;
    // Locations belong to one linked program, and the new one may number the same uniforms
    // differently.
    locations_.clear();
    return true;
}

void GlShader::Use() const { glUseProgram(program_); }

int GlShader::Location(const char* uniform) {
    auto it = locations_.find(std::string_view(uniform));
    if (it != locations_.end()) return it->second;
    // A name the program doesn't use gives -1, which is cached as well. GL ignores writes to -1,
    // so Set then has no effect.
    int loc = glGetUniformLocation(program_, uniform);
    locations_.emplace(uniform, loc);
    return loc;
}

// Samplers are set through this overload too, with the texture unit's number as the value.
void GlShader::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlShader::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlShader::Set(const char* u, const Vector2& v) { glUniform2f(Location(u), v.x, v.y); }
void GlShader::Set(const char* u, const Vector3& v) { glUniform3f(Location(u), v.x, v.y, v.z); }
void GlShader::Set(const char* u, const Color& c) { glUniform4f(Location(u), c.r, c.g, c.b, c.a); }
void GlShader::Set(const char* u, float x, float y, float z, float w) { glUniform4f(Location(u), x, y, z, w); }
// GL_FALSE means no transposing: GL reads m.m column by column.
void GlShader::Set(const char* u, const Matrix4x4& m) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, m.m); }

}  // namespace platform
