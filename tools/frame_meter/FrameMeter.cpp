// The frame meter: a library preloaded into a desktop program (the game, the floor program, or
// an older build of the game) that measures it from outside, the same way for all of them. It
// sits in front of SDL's buffer swap:
//
//   LD_PRELOAD=libriverbite_frame_meter.so RIVERBITE_METER_OUT=FILE program ...
//
// and appends one JSON line to FILE when it is done:
//   - "firstFrameEpochMs": when the first frame had been drawn and presented (the driver waited
//     for), on the wall clock, so the caller can tell how long after starting the program;
//   - "cpuMsPerFrame", "wallMsPerFrame": over RIVERBITE_METER_FRAMES frames (300) after
//     RIVERBITE_METER_WARMUP frames (60); CPU time of every thread of the process;
//   - with RIVERBITE_METER_REST=pause (the Escape key pressed after the warm-up) or =hide (the
//     window reported hidden), "restCores": the CPU the program then uses, in cores, over
//     RIVERBITE_METER_REST_SECONDS (5) after a second to settle, and "restFrames", the frames
//     it presented meanwhile.
// Then it closes the program as the window's close button does. Swaps never wait for vsync
// (RIVERBITE_METER_VSYNC=on leaves the program's choice), and each one waits for the driver,
// as a window's swap on a real display would.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

namespace {

double clockMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1.0e6;
}

int setting(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::atoi(value) : fallback;
}

std::string text(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

struct Meter {
    int warmUp = setting("RIVERBITE_METER_WARMUP", 60);
    int frames = setting("RIVERBITE_METER_FRAMES", 300);
    int restSeconds = setting("RIVERBITE_METER_REST_SECONDS", 5);
    std::string rest = text("RIVERBITE_METER_REST");
    std::string out = text("RIVERBITE_METER_OUT");
    std::atomic<long> swaps{0};
    double firstFrameEpochMs = 0.0;
    double cpuAtWarmUp = 0.0;
    double wallAtWarmUp = 0.0;
    bool done = false;

    void write(const std::string& fields) const {
        std::FILE* file = out.empty() ? stderr : std::fopen(out.c_str(), "a");
        if (file == nullptr) return;
        std::fprintf(file, "{\"firstFrameEpochMs\":%.1f,%s}\n", firstFrameEpochMs, fields.c_str());
        if (file != stderr) std::fclose(file);
    }
};

Meter& meter() {
    static Meter m;
    return m;
}

void quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

void pushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void pushWindowEvent(SDL_Window* window, SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&event);
}

// Resting is measured on a thread of its own: a resting program may present nothing for a while.
void measureRest() {
    Meter& m = meter();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const double cpu = clockMs(CLOCK_PROCESS_CPUTIME_ID);
    const double wall = clockMs(CLOCK_MONOTONIC);
    const long swaps = m.swaps.load();
    std::this_thread::sleep_for(std::chrono::seconds(m.restSeconds));
    const double cores =
        (clockMs(CLOCK_PROCESS_CPUTIME_ID) - cpu) / (clockMs(CLOCK_MONOTONIC) - wall);
    char fields[160];
    std::snprintf(fields, sizeof(fields), "\"rest\":\"%s\",\"restCores\":%.4f,\"restFrames\":%ld",
                  m.rest.c_str(), cores, m.swaps.load() - swaps);
    m.write(fields);
    quit();
}

}  // namespace

extern "C" {

int SDL_GL_SetSwapInterval(int interval) {
    using Real = int (*)(int);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GL_SetSwapInterval"));
    return real(text("RIVERBITE_METER_VSYNC") == "on" ? interval : 0);
}

void SDL_GL_SwapWindow(SDL_Window* window) {
    using Real = void (*)(SDL_Window*);
    using Finish = void (*)();
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static const auto finish = reinterpret_cast<Finish>(dlsym(RTLD_DEFAULT, "glFinish"));
    real(window);
    if (finish != nullptr) finish();
    Meter& m = meter();
    const long swap = ++m.swaps;
    if (m.done) return;
    if (swap == 1) m.firstFrameEpochMs = clockMs(CLOCK_REALTIME);
    if (swap == m.warmUp) {
        m.cpuAtWarmUp = clockMs(CLOCK_PROCESS_CPUTIME_ID);
        m.wallAtWarmUp = clockMs(CLOCK_MONOTONIC);
        if (!m.rest.empty()) {
            m.done = true;
            if (m.rest == "pause") {
                pushKey(SDLK_ESCAPE, true);
                pushKey(SDLK_ESCAPE, false);
            } else {
                pushWindowEvent(window, SDL_WINDOWEVENT_HIDDEN);
            }
            std::thread(measureRest).detach();
        }
    }
    if (m.rest.empty() && swap == m.warmUp + m.frames) {
        m.done = true;
        char fields[160];
        std::snprintf(fields, sizeof(fields),
                      "\"frames\":%d,\"cpuMsPerFrame\":%.3f,\"wallMsPerFrame\":%.3f", m.frames,
                      (clockMs(CLOCK_PROCESS_CPUTIME_ID) - m.cpuAtWarmUp) / m.frames,
                      (clockMs(CLOCK_MONOTONIC) - m.wallAtWarmUp) / m.frames);
        m.write(fields);
        quit();
    }
}

}  // extern "C"
