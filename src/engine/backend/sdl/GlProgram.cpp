/*
 * Builds GLSL programs from source and reports driver errors to the log. Build compiles both
 * stages, links them and stores the id only when everything succeeded, so a nonzero id means a
 * usable program. These calls need a current GL context.
 */
#include "engine/backend/sdl/GlProgram.h"

#include "engine/backend/sdl/GlCheck.h"
#include "engine/base/Log.h"

#include <vector>

namespace Engine {

namespace Gl {

bool CheckErrors(const char* where) {
    bool clean = true;
    // glGetError hands out one recorded error per call, so it is asked until none is left;
    // otherwise an old error would be blamed on a later place.
    for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
        Log::ErrorFormat("GL error 0x{0:04X} at {1}", static_cast<unsigned>(error), where);
        clean = false;
    }
    return clean;
}

}  // namespace Gl

namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length)
            : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the terminating zero, so 1 also means an empty log.
    if (length <= 1) {
        return {};
    }
    std::vector<char> text(static_cast<size_t>(length));
    program ? glGetProgramInfoLog(object, length, nullptr, text.data())
            : glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint Compile(const std::string& name, GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    const std::string log = InfoLog(shader, false);
    if (!ok) {
        Log::ErrorFormat("GL: unable to compile the {0} shader of \"{1}\": {2}",
                         stage == GL_VERTEX_SHADER ? "vertex" : "fragment", name, log);
        glDeleteShader(shader);
        return 0;
    }
    if (!log.empty()) {
        Log::DebugFormat("GL: shader log of \"{0}\": {1}", name, log);
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    Destroy();
}

void GlProgram::Destroy() {
    if (_id != 0) {
        glDeleteProgram(_id);
        _id = 0;
    }
}

bool GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    // The old program goes first, so a failed rebuild leaves the id at 0.
    Destroy();
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Checked only after both compiles, so one run logs the errors of both stages.
    if (vs == 0 || fs == 0) {
        if (vs)
            glDeleteShader(vs);
        if (fs)
            glDeleteShader(fs);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked here; the driver frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::ErrorFormat("GL: unable to link \"{0}\": {1}", name, InfoLog(program, true));
        glDeleteProgram(program);
        return false;
    }
    _id = program;
    BRISKO_GL_CHECK("GlProgram::Build");
    return true;
}

GLint GlProgram::Uniform(const char* name) const {
    // glUniform calls silently ignore location -1, so callers need no check of their own.
    return _id ? glGetUniformLocation(_id, name) : -1;
}

}  // namespace Engine
