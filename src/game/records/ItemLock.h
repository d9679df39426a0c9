#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace game {

// One unlock set: the rows it makes available (by nameID) and its gold price. The first name
// leads: the set's name and description texts are "<first>_SET_NAME" and "<first>_SET_DES".
struct ItemLock {
    std::vector<std::string> attSet;
    std::int32_t unlockPrice = 0;
};

}  // namespace game
