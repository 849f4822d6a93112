#pragma once
// Debug builds check for GL errors after the calls that can fail and log where; release builds skip the
// round trips to the driver.

#include <GLES3/gl3.h>

namespace Engine::Gl {

// Logs every pending GL error with the place it was noticed; returns false if there was one.
bool CheckErrors(const char* where);

}  // namespace Engine::Gl

#ifdef NDEBUG
#define BRISKO_GL_CHECK(where) ((void)0)
#else
#define BRISKO_GL_CHECK(where) ::Engine::Gl::CheckErrors(where)
#endif
