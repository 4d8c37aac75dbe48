// An OpenGL ES 3.0 context with nothing on screen, for the screenshot mode and the GL
// benchmarks: a hidden SDL window (SDL's offscreen video driver unless SDL_VIDEODRIVER says
// otherwise, so no display is needed) and a framebuffer of exactly the size asked for, bound
// for drawing and reading; with a depth buffer unless asked for one without (as a browser gives
// a dense screen).
#pragma once

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

namespace rb {

class OffscreenGl {
public:
    OffscreenGl() = default;
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool open(int width, int height, bool depth = true) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("no video: ");
        sdl_ = true;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        window_ = SDL_CreateWindow("riverbite", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                   width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window_ == nullptr) return fail("cannot open an offscreen window: ");
        context_ = SDL_GL_CreateContext(window_);
        if (context_ == nullptr) return fail("no OpenGL ES 3 context: ");
        SDL_GL_MakeCurrent(window_, context_);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(2, renderbuffers_);
        glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  renderbuffers_[0]);
        if (depth) {
            glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                      renderbuffers_[1]);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            error_ = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                     " framebuffer";
            return false;
        }
        return true;
    }

    const std::string& error() const { return error_; }

    ~OffscreenGl() {
        if (context_ != nullptr) {
            glDeleteFramebuffers(1, &framebuffer_);
            glDeleteRenderbuffers(2, renderbuffers_);
            SDL_GL_DeleteContext(context_);
        }
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        if (sdl_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

private:
    bool fail(const char* what) {
        error_ = std::string(what) + SDL_GetError();
        return false;
    }

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {0, 0};
    bool sdl_ = false;
    std::string error_;
};

}  // namespace rb
