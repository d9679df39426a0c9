#pragma once

#include "engine/io/IoResult.h"

#include <filesystem>

namespace engine {

class Directory {
public:
    // Creates the folder and any missing parents; succeeds when it already exists.
    static IoStatus Create(const std::filesystem::path& path);
    static bool Exists(const std::filesystem::path& path);
};

}  // namespace engine
