#pragma once
// Copies of the authored configuration files in a folder of their own, for tests that break one
// of them and check what loading it says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/io/File.h"
#include "engine/io/JsonError.h"
#include "engine/io/TempDir.h"
#include "game/records/ConfigManager.h"

namespace game {

inline std::filesystem::path AuthoredConfigDir() {
    const char* env = std::getenv("TD_ASSETS_DIR");
    return std::filesystem::path(env && *env ? env : TD_SOURCE_DIR "/assets") / "config";
}

class ConfigCopies {
protected:
    ConfigCopies() {
        for (const char* file : {ConfigManager::kTurretConfigFile, ConfigManager::kTurretLockConfigFile,
                                 ConfigManager::kEnemyConfigFile, ConfigManager::kEnemyCommonConfigFile})
            std::filesystem::copy_file(AuthoredConfigDir() / file, dir / file);
    }

    void Write(const char* file, const std::string& text) {
        ASSERT_TRUE(engine::File::WriteAllText(dir / file, text).Ok());
    }

    // Loads the copies into `config`: the message of the failure, or "" when they load.
    std::string LoadCopies(ConfigManager& config) {
        try {
            config.Load(dir.Path());
        } catch (const engine::JsonError& e) {
            return e.what();
        }
        return "";
    }

    engine::testing::TempDir dir;
};

}  // namespace game
