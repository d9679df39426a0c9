#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// An RGBA8 picture: 4 bytes a pixel in the order R, G, B, A (straight, not premultiplied alpha),
// rows from the top, no padding. Matches SDL_PIXELFORMAT_RGBA32 and PNG's RGBA layout.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4

    Image() = default;
    Image(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 0) {}

    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        friend bool operator==(Pixel, Pixel) = default;
    };
    Pixel At(int x, int y) const {
        const uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(int x, int y, Pixel v) {
        uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = v.r, p[1] = v.g, p[2] = v.b, p[3] = v.a;
    }
    int pitch() const { return width * 4; }
    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace engine
