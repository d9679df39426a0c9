#pragma once
#include "engine/render/SpriteLibrary.h"

namespace game::art {

// Registers every sprite of the game (interface, icons, world, enemies, maps) in the library.
// Nothing is drawn yet: each sprite is made when first asked for, or by the library's BuildAll.
void RegisterGameArt(engine::SpriteLibrary& library);

}  // namespace game::art
