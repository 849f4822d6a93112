#pragma once
// A linked GLSL ES program. Compile and link failures log the driver's info log and leave the program
// invalid (Id() == 0); the renderer then skips what needed it instead of crashing.

#include <GLES3/gl3.h>

#include <string>

namespace Engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool Build(const std::string& name, const char* vertexSource, const char* fragmentSource);
    // Deletes the GL object (when the context is still current) ...
    void Destroy();
    // ... or forgets it after the context was lost with all its objects.
    void Forget() { _id = 0; }

    GLuint Id() const { return _id; }
    GLint Uniform(const char* name) const;

private:
    GLuint _id = 0;
};

}  // namespace Engine
