/*
 * Decides whether a window is drawn by the GPU or by SDL's software renderer, and creates that
 * renderer. Facts from SDL, the environment and the device nodes are gathered first, then turned
 * into a choice with a reason for the log, and only then is a renderer opened. A GPU renderer that
 * opens is checked again by its OpenGL name, which needs a live context. When the GPU is not
 * chosen, does not open or fails that check, control falls through to the software renderer.
 */
#include "desktop/render/RendererChoice.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace desktop {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // The parameter is unsigned because std::tolower is undefined for negative values, which a
    // plain char above 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Unset, empty, "0", "false" and "no" in any letter case count as off; any other value counts as
// on.
bool EnvOn(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return false;
    const std::string s = Lower(v);
    return s != "0" && s != "false" && s != "no";
}

#if defined(__linux__)
std::string FindGpuDevice() {
    std::error_code ec;
    // With the error code, a missing /dev/dri gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        std::string path = entry.path().string();
        // The name must start with "renderD", and a node this process may not read and write is
        // passed over.
        if (entry.path().filename().string().rfind("renderD", 0) == 0 && ::access(path.c_str(), R_OK | W_OK) == 0)
            return path;
    }
    if (::access("/dev/nvidiactl", R_OK | W_OK) == 0) return "/dev/nvidiactl";
    return {};
}
#endif

// The GL_RENDERER string of a renderer made with SDL's OpenGL drivers (their context is current
// once the renderer exists); empty for the others.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return {};
    const std::string name = info.name;
    if (name != "opengl" && name != "opengles2" && name != "opengles") return {};
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so this code needs no link to an OpenGL library.
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = getString ? getString(kGlRenderer) : nullptr;
    return s ? reinterpret_cast<const char*>(s) : "";
}

}  // namespace

RendererFacts ReadRendererFacts() {
    RendererFacts facts;
    if (const char* driver = SDL_GetCurrentVideoDriver()) facts.videoDriver = driver;
    if (const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER); hint && *hint) facts.requested = hint;
#if defined(__linux__)
    facts.gpuDevice = FindGpuDevice();
#else
    // Must not be empty, or ChooseRenderer would report no GPU device.
    facts.gpuDevice = "the system's";
#endif
    facts.softwareGl = EnvOn("LIBGL_ALWAYS_SOFTWARE");
    return facts;
}

// The order matters: a request wins over all else, so "opengl" gives the GPU even under the
// offscreen driver.
RendererChoice ChooseRenderer(const RendererFacts& facts) {
    if (!facts.requested.empty()) {
        const bool software = Lower(facts.requested) == "software";
        return {!software, "SDL_RENDER_DRIVER asks for " + facts.requested};
    }
    const std::string driver = Lower(facts.videoDriver);
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev")
        return {false, "the " + facts.videoDriver + " video driver shows nothing on a screen"};
    if (facts.softwareGl) return {false, "LIBGL_ALWAYS_SOFTWARE is set"};
    if (facts.gpuDevice.empty()) return {false, "no GPU device"};
    return {true, "GPU device " + facts.gpuDevice};
}

// Matches any part of the name in any letter case; an empty name, as from a renderer that is not
// OpenGL, gives false.
bool IsSoftwareRasterizer(std::string_view glRenderer) {
    const std::string s = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swiftshader", "gdi generic"})
        if (s.find(cpu) != std::string::npos) return true;
    return false;
}

WindowRenderer CreateWindowRenderer(SDL_Window* window, bool vsync) {
    const RendererFacts facts = ReadRendererFacts();
    const RendererChoice choice = ChooseRenderer(facts);
    WindowRenderer out;
    out.reason = choice.reason;
    if (choice.accelerated) {
        const Uint32 vsyncFlag = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
        // A driver may refuse only the vsync, so the GPU is tried once more without it.
        if (!r && vsyncFlag) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (r && facts.requested.empty()) {
            const std::string gl = GlRendererName(r);
            if (IsSoftwareRasterizer(gl)) {
                // SDL allows a window one renderer at a time, so this one goes before the software
                // one is made.
                SDL_DestroyRenderer(r);
                r = nullptr;
                out.reason = choice.reason + ", but its OpenGL draws on the CPU (" + gl + ")";
            } else if (!gl.empty()) {
                out.reason = choice.reason + ": " + gl;
            }
        } else if (!r) {
            out.reason = choice.reason + ", but no GPU renderer opens (" + SDL_GetError() + ")";
        }
        if (r) {
            out.renderer = r;
            out.accelerated = true;
            return out;
        }
    }
    // Without this SDL's first window surface opens a GL context just to see whether a texture
    // would present faster; on a CPU rasteriser that maps tens of megabytes for nothing.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // May be null; the reason then still tells why the GPU was not used.
    out.renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return out;
}

}  // namespace desktop
