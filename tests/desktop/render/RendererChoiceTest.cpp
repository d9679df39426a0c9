/*
 * Checks how drawing is split between GPU and CPU, using facts passed in as plain values, so no
 * display, driver or environment variable is needed. A second check sorts OpenGL renderer strings
 * into CPU rasterisers and real GPUs. Both walk tables with EXPECT checks, so one failing row does
 * not hide the rows after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "desktop/render/RendererChoice.h"

namespace {

using desktop::ChooseRenderer;
using desktop::RendererFacts;

TEST(RendererChoice, TheGpuOnlyWhereThereIsOneThatShowsOnAScreen) {
    struct Case {
        RendererFacts facts;
        bool accelerated;
        const char* reason;
    };
    // The inner braces fill RendererFacts by position: video driver, requested renderer, GPU
    // device, software flag. Swapping its two string fields would still compile here but change
    // what the rows mean.
    const Case cases[] = {
        {{"x11", "", "/dev/dri/renderD128", false}, true, "GPU device /dev/dri/renderD128"},
        {{"wayland", "", "/dev/nvidiactl", false}, true, "GPU device /dev/nvidiactl"},
        {{"x11", "", "", false}, false, "no GPU device"},
        {{"x11", "", "/dev/dri/renderD128", true}, false, "LIBGL_ALWAYS_SOFTWARE is set"},
        {{"offscreen", "", "/dev/dri/renderD128", false}, false, "the offscreen video driver shows nothing on a screen"},
        {{"dummy", "", "/dev/dri/renderD128", false}, false, "the dummy video driver shows nothing on a screen"},
        // A renderer named by the user is taken as asked, GPU or not.
        {{"x11", "opengl", "", false}, true, "SDL_RENDER_DRIVER asks for opengl"},
        {{"x11", "Software", "/dev/dri/renderD128", false}, false, "SDL_RENDER_DRIVER asks for Software"},
    };
    for (const Case& c : cases) {
        const auto choice = ChooseRenderer(c.facts);
        EXPECT_EQ(choice.accelerated, c.accelerated) << c.reason;
        EXPECT_EQ(choice.reason, c.reason);
    }
}

TEST(RendererChoice, CpuRasterisersAreKnownByTheirOpenGlRendererString) {
    for (const char* cpu : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Mesa X11 swrast", "Software Rasterizer",
                            "Google SwiftShader", "GDI Generic"})
        EXPECT_TRUE(desktop::IsSoftwareRasterizer(cpu)) << cpu;
    // The first string names LLVM, as llvmpipe's does, yet is a GPU, so that word alone cannot
    // decide. An empty string counts as not software.
    for (const char* gpu : {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", "NVIDIA GeForce RTX 3060/PCIe/SSE2",
                            "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "virgl (Apple M1)", ""})
        EXPECT_FALSE(desktop::IsSoftwareRasterizer(gpu)) << gpu;
}

}  // namespace
