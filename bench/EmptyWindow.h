#pragma once
// The peer of the window benchmarks: what any SDL + GLES 3 program pays to keep a 540x960 window on SDL's
// offscreen driver, clearing and presenting it at 60 frames per second and doing nothing else.

#include <GLES3/gl3.h>
#include <SDL.h>

#include <functional>

namespace BenchSupport {

// Runs `frames` frames; `onFrame(index)` is called after each one is presented (the first one finished).
// False when SDL, the window or the context cannot start.
inline bool RunEmptyWindow(int frames, const std::function<void(int)>& onFrame) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        return false;
    }
    SDL_GL_SetSwapInterval(0);
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    for (int frame = 0; frame < frames; ++frame) {
        const Uint64 start = SDL_GetPerformanceCounter();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.16f, 0.12f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            glFinish();
        }
        onFrame(frame);
        const double elapsedMs = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                                 static_cast<double>(frequency);
        if (elapsedMs < 1000.0 / 60.0) {
            SDL_Delay(static_cast<Uint32>(1000.0 / 60.0 - elapsedMs));
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return true;
}

}  // namespace BenchSupport
