#pragma once
#include <array>
#include <string>

#include "engine/render/SpriteLibrary.h"

namespace game::art {

// Registers every sprite of the game (interface, icons, world, enemies, the looks of the worlds)
// in the library. Nothing is drawn yet: each sprite is made when first asked for, or by the
// library's BuildAll.
void RegisterGameArt(engine::SpriteLibrary& library);

// How a world is drawn on the battle map: its backdrop and the two props that stand on it, as
// names of sprites RegisterGameArt registers.
struct WorldLook {
    std::string backdrop;
    std::array<std::string, 2> props;
};

// The look of world `world` (from 0). The art has WorldLookCount() looks, each its own theme in
// its own palette, taken by the worlds in order; a world past them takes them again from the
// first. Neighbouring worlds never share a theme.
WorldLook WorldLookOf(int world);
int WorldLookCount();

}  // namespace game::art
