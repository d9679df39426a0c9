#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The folder for the product's saved data, created if missing: `overrideDir` when given (the
// --data-dir option), else $XDG_DATA_HOME/<product>, else $HOME/.local/share/<product>.
// When the folder cannot be created the error is logged and the path is still returned; the
// settings store then reports that it cannot save. `product` must be a plain folder name.
std::filesystem::path ResolveDataDir(std::string_view product, std::optional<std::string> overrideDir);

}  // namespace engine
