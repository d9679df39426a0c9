/*
 * Checks which addresses may be opened and how they reach xdg-open. The fixture puts a script of
 * that name first on PATH and reads back the arguments it logged, so no browser starts. PATH
 * belongs to the process and is put back after each use.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "desktop/window/UrlOpener.h"
#include "engine/app/Application.h"

namespace {

namespace fs = std::filesystem;

// The scheme must be http or https in either case, a host must follow it, and a space or line
// break anywhere refuses the address.
TEST(UrlOpener, OnlyWebAddressesAreOpened) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.com/store?id=com.example.turretdefence", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/a#b", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.com", false},
        {"https://example.com/\n--new-window", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(desktop::IsOpenableUrl(c.url), c.ok) << c.url;
}

// A stand-in xdg-open on PATH that writes down its arguments, one a line.
class FakeOpener : public ::testing::Test {
protected:
    // The log is not created here: the script makes it on its first argument, so its existence
    // shows that the opener ran.
    void SetUp() override {
        dir = fs::temp_directory_path() / ("fake-xdg-open-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        log = dir / "args.txt";
        const fs::path script = dir / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
        ::chmod(script.c_str(), 0755);
        const char* old = std::getenv("PATH");
        oldPath = old ? old : "";
        setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(dir);
    }
    // The opener is a separate process, so this waits up to 300 x 10 ms for the log, then 50 ms
    // more for the writing to end. Without a log the result is empty.
    std::string Arguments() {
        for (int i = 0; i < 300 && !fs::exists(log); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path dir, log;
    std::string oldPath;
};

TEST_F(FakeOpener, TheAddressReachesTheOpenerAsOneArgumentUntouched) {
    // Shell syntax in the address must stay text: no shell ever sees it.
    const std::string pwned = (dir / "pwned").string();
    // ${IFS} stands in for the spaces, which the address check would refuse.
    const std::string url = "https://example.com/a?x=1&y=$(touch${IFS}" + pwned + ")&z=`id`;touch${IFS}" + pwned + "|w";
    desktop::InstallUrlOpener();
    EXPECT_TRUE(engine::Application::OpenURL(url));
    EXPECT_EQ(Arguments(), url + "\n");
    EXPECT_FALSE(fs::exists(pwned));
}

TEST_F(FakeOpener, RefusedAddressesNeverStartTheOpener) {
    EXPECT_FALSE(desktop::OpenUrlInBrowser("file:///etc/passwd"));
    EXPECT_FALSE(desktop::OpenUrlInBrowser("-a https://example.com"));
    // Gives an opener started by mistake time to leave its log.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(log));
}

TEST(UrlOpenerWithoutXdgOpen, ReportsThatTheOpenerCouldNotStart) {
    const char* old = std::getenv("PATH");
    const std::string saved = old ? old : "";
    // No xdg-open can be found here, and the failed start must come back as false.
    setenv("PATH", "/nonexistent-dir", 1);
    EXPECT_FALSE(desktop::OpenUrlInBrowser("https://example.com"));
    setenv("PATH", saved.c_str(), 1);
}

}  // namespace
