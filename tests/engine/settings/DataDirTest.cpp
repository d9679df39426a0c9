/*
 * Checks which folder ResolveDataDir picks from its override argument, XDG_DATA_HOME and HOME,
 * that the folder exists afterwards, and which product names it rejects. ScopedEnv sets the
 * variables for each case and puts the old values back, since the environment is shared by the
 * whole process.
 */
#include "engine/settings/DataDir.h"

#include "engine/io/Directory.h"

#include "engine/io/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine {
namespace {

// Sets or clears an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    // A variable that was not set before is removed again, not left as an empty string.
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DataDirTest, PicksOverrideThenXdgThenHomeAndCreatesTheFolder) {
    testing::TempDir root;
    const std::string home = (root / "home").string();
    const std::string xdg = (root / "xdg").string();
    struct Case {
        const char* name;
        std::optional<std::string> xdgValue;
        std::optional<std::string> overrideDir;
        std::filesystem::path expected;
    };
    // HOME is set for each row, so the rows that expect the XDG folder or the override also prove
    // that these win over it.
    const Case cases[] = {
        {"explicit folder wins", xdg, (root / "custom" / "deep").string(), root / "custom" / "deep"},
        {"empty override is no override", xdg, std::string(), root / "xdg" / "TurretDefence"},
        {"XDG_DATA_HOME", xdg, std::nullopt, root / "xdg" / "TurretDefence"},
        {"relative XDG_DATA_HOME is ignored", std::string("relative/data"), std::nullopt,
         root / "home" / ".local" / "share" / "TurretDefence"},
        {"no XDG_DATA_HOME", std::nullopt, std::nullopt, root / "home" / ".local" / "share" / "TurretDefence"},
    };
    ScopedEnv homeEnv("HOME", home);
    for (const Case& c : cases) {
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdgValue);
        std::filesystem::path dir = ResolveDataDir("TurretDefence", c.overrideDir);
        EXPECT_EQ(dir, c.expected) << c.name;
        EXPECT_TRUE(Directory::Exists(dir)) << c.name;
    }
}

TEST(DataDirTest, ProductMustBeAPlainFolderName) {
    // Each name is empty, a dot entry or contains a slash, so joining it to a base would not give
    // one new subfolder.
    for (const char* product : {"", ".", "..", "../escape", "a/b"}) {
        EXPECT_THROW(ResolveDataDir(product, std::string("/tmp")), std::invalid_argument) << product;
    }
}

}  // namespace
}  // namespace engine
