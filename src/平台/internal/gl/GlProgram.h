#pragma once
#include <string>

#include "平台/internal/gl/GlApi.h"

namespace 平台 {

// A linked GLSL program. Sources are written once for OpenGL ES 3.0 ("#version 300 es");
// on a desktop core context the version line becomes "#version 330 core".
class GlProgram {
  public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False (after an error line with the compiler's log) when it does not build.
    bool build(const char* name, const std::string& vertex_source, const std::string& fragment_source);
    void use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }
    GLint uniform(const char* name) const { return glGetUniformLocation(id_, name); }

    // Chosen by the window once the context exists.
    static void set_desktop_core(bool desktop) { desktop_ = desktop; }
    static bool desktop_core() { return desktop_; }
    // The source with its version line fitted to the context.
    static std::string adapt(const std::string& source);

  private:
    GLuint id_ = 0;
    static inline bool desktop_ = false;
};

} // namespace 平台
