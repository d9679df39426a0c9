/*
 * Fills the sprite library by handing it in turn to nine registration functions, one for each
 * group of art.
 */
#include "game/art/GameArt.h"

#include "game/art/ArtCatalog.h"

namespace game::art {

void RegisterGameArt(engine::SpriteLibrary& library) {
    RegisterUiArt(library);
    RegisterIconArt(library);
    RegisterWorldArt(library);
    RegisterEnemyArt(library);
    RegisterMapArt(library);
    RegisterPropArt(library);
    RegisterHomeArt(library);
    RegisterViewArt(library);
    RegisterStartArt(library);
}

}  // namespace game::art
