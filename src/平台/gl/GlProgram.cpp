/*
 * Compiles and links a vertex and a fragment shader into one GL program, logging the driver's
 * message on failure. build replaces the held program only after a successful link, so a failed
 * rebuild keeps the old one.
 */
#include "平台/internal/gl/GlProgram.h"

#include <vector>

#include "平台/Log.h"

namespace 平台 {

namespace {
GLuint compile(const char* name, GLenum type, const std::string& src) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so log.data() is a terminated string even when the driver has
        // no message.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error(std::string("着色器编译失败（") + name + (type == GL_VERTEX_SHADER ? " 顶点" : " 片元") +
                   "）：" + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::adapt(const std::string& source) {
    const std::string es = "#version 300 es";
    // The version line must be the very first text of the source; after a leading blank or newline
    // it is not recognised and the source goes through unchanged.
    if (!desktop_ || source.compare(0, es.size(), es) != 0) return source;
    return "#version 330 core" + source.substr(es.size());
}

bool GlProgram::build(const char* name, const std::string& vertex_source,
                      const std::string& fragment_source) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, adapt(vertex_source));
    GLuint fs = vs ? compile(name, GL_FRAGMENT_SHADER, adapt(fragment_source)) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Shaders still attached are only marked here and go with the program, so the failure path
    // below need not free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error(std::string("着色器链接失败（") + name + "）：" + log.data());
        glDeleteProgram(p);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

} // namespace 平台
