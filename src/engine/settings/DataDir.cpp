/*
 * Picks the folder for saved data and creates it. An explicit override comes first and is used as
 * it is, without the product name; then the environment, then the home folder. With
 * XDG_DATA_HOME=/data and product "game" the result is /data/game.
 */
#include "engine/settings/DataDir.h"

#include "engine/io/Directory.h"
#include "engine/log/Debug.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace engine {
namespace {

std::optional<std::filesystem::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    std::filesystem::path path(value);
    // The XDG rules say relative values are invalid and must be ignored.
    if (!path.is_absolute()) return std::nullopt;
    return path;
}

// Falls back from HOME to the user's password entry, then to the temporary folder, so a caller
// gets a path even without a home.
std::filesystem::path HomeDir() {
    if (auto home = AbsoluteFromEnv("HOME")) return *home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir && *entry->pw_dir) {
        return entry->pw_dir;
    }
    return std::filesystem::temp_directory_path();
}

}  // namespace

std::filesystem::path ResolveDataDir(std::string_view product, std::optional<std::string> overrideDir) {
    // Checked even when an override is given. A name starting with "/" would replace the base path
    // when appended, and ".." would climb out of it.
    if (product.empty() || product == "." || product == ".." || product.find('/') != std::string_view::npos) {
        throw std::invalid_argument("ResolveDataDir: product must be a plain folder name, not '" +
                                    std::string(product) + "'");
    }
    std::filesystem::path dir;
    if (overrideDir && !overrideDir->empty()) {
        dir = *overrideDir;
    } else if (auto dataHome = AbsoluteFromEnv("XDG_DATA_HOME")) {
        dir = *dataHome / product;
    } else {
        dir = HomeDir() / ".local" / "share" / product;
    }
    if (IoStatus created = Directory::Create(dir); !created) {
        Debug::LogError("[DataDir] cannot create the data folder: " + created.Error());
    }
    return dir;
}

}  // namespace engine
