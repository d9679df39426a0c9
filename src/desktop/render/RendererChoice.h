#pragma once
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace desktop {

// What decides between a GPU renderer and SDL's software renderer, all read without opening a
// graphics context: on a machine without a GPU the system's OpenGL is a CPU rasteriser (Mesa's
// llvmpipe), several times slower and heavier than SDL's own software renderer.
struct RendererFacts {
    std::string videoDriver;  // SDL's current video driver: "x11", "wayland", "offscreen", ...
    std::string requested;    // SDL_RENDER_DRIVER (environment or hint), when a renderer is named
    std::string gpuDevice;    // a GPU device node this process may open; empty when there is none
    bool softwareGl = false;  // LIBGL_ALWAYS_SOFTWARE: the system's GL is told to draw on the CPU
};

struct RendererChoice {
    bool accelerated = false;
    std::string reason;  // for the log
};

// The facts of this process and machine. Linux looks for /dev/dri/renderD* and /dev/nvidiactl;
// other systems are taken to have a GPU.
RendererFacts ReadRendererFacts();
// A named renderer is taken as asked; a video driver that shows nothing, a GL forced to software
// or no GPU device give the software renderer; otherwise the GPU.
RendererChoice ChooseRenderer(const RendererFacts& facts);

// Whether an OpenGL renderer string names a rasteriser that runs on the CPU.
bool IsSoftwareRasterizer(std::string_view glRenderer);

struct WindowRenderer {
    SDL_Renderer* renderer = nullptr;  // null: none could be made (SDL_GetError says why)
    bool accelerated = false;
    std::string reason;
};
// Creates the window's renderer as ChooseRenderer decides. A GPU renderer whose OpenGL turns out
// to draw on the CPU (a GPU machine's X server without direct rendering, such as Xvfb) is
// replaced by the software renderer, unless SDL_RENDER_DRIVER named it. The software renderer
// writes straight into the window's surface: SDL is told not to try a GL texture for it.
WindowRenderer CreateWindowRenderer(SDL_Window* window, bool vsync);

}  // namespace desktop
