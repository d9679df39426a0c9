// The saved settings as they load: rows of any type and value in the settings table (a key of
// the game's or any other, a type number in range or not, an integer, a number, a text, binary
// data or null), then what the game reads of them: every value under every key and type, the
// ranged integers, the idle bar's float timer and the lucky chest's "GOLD GEMS" text.
#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/GameObject.h"
#include "engine/settings/PlayerPrefs.h"
#include "engine/settings/SettingsStore.h"
#include "game/progression/Common.h"
#include "game/ui/HomeView.h"
#include "game/ui/RewardView.h"

namespace {

constexpr const char* kKeys[] = {"Gold", "Gem", "GoldBar", "Crystal", "World", "BestWave", "RemainRetrive",
                                 "ClaimTimer", "LuckyChest", "FirstData", "Tut1", "Tut4", "ATK", "HP",
                                 "TurretUnlockAtkLevel", "removeAds", "PrivacyPolicyAccepted", "GoldOnItsWay"};

const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::exists("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path();
        auto dir = base / ("td-fuzz-store-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The folder lives in memory (/dev/shm): it goes with a run that leaves through exit()
        // (libFuzzer's own ends may skip it; what is left is then one input's files).
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(Folder(), ignored);
        });
        return dir;
    }();
    return folder;
}

// A folder with nothing in it: the last input's file and what the store moved aside (an
// unreadable file is kept under a new name, one more for every such input).
void EmptyFolder() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

// A settings file of our format holding the rows the input describes.
void WriteRows(const std::filesystem::path& file, FuzzedDataProvider& in) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                 "PRAGMA application_id = 1413764913; PRAGMA user_version = 1;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings(key, type, value) VALUES(?1, ?2, ?3)", -1, &insert, nullptr);
    const int rows = in.ConsumeIntegralInRange(0, 24);
    for (int i = 0; i < rows && in.remaining_bytes() > 0; ++i) {
        const std::string key = in.ConsumeBool() ? std::string(in.PickValueInArray(kKeys)) : in.ConsumeRandomLengthString(40);
        if (in.ConsumeIntegralInRange(0, 15) == 0) sqlite3_bind_blob(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        else sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(insert, 2, in.ConsumeIntegralInRange(-1, 3));
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0: sqlite3_bind_int64(insert, 3, in.ConsumeIntegral<sqlite3_int64>()); break;
            case 1: sqlite3_bind_double(insert, 3, in.ConsumeFloatingPoint<double>()); break;
            case 2: {
                const std::string text = in.ConsumeRandomLengthString(64);
                sqlite3_bind_text(insert, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
                break;
            }
            case 3: {
                const std::string bytes = in.ConsumeRandomLengthString(16);
                sqlite3_bind_blob(insert, 3, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
                break;
            }
            default: sqlite3_bind_null(insert, 3);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::Text(data, 0);  // quiet log
    static engine::Engine engine;
    static engine::LogCapture log;  // a view without its widgets reports it and goes on
    FuzzedDataProvider in(data, size);
    const std::filesystem::path file = Folder() / engine::SettingsStore::kFileName;
    EmptyFolder();
    WriteRows(file, in);
    {
        engine::SettingsStore store(file);
        engine::PlayerPrefs::Use(&store);
        for (const engine::SettingEntry& entry : store.Entries()) {
            (void)store.GetInt(entry.key);
            (void)store.GetFloat(entry.key);
            (void)store.GetString(entry.key);
        }
        for (const char* key : kKeys) (void)engine::PlayerPrefs::GetIntInRange(key, 0, 5, 1);
        engine::GameObject* views = engine::CreateGameObject("Views");
        auto* home = views->AddComponent<game::HomeView>();
        home->InitView();  // reads the idle bar's seconds
        const float timer = home->CurrentClaimTimer();
        if (!(timer >= 0.f && timer <= game::Common::CLAIM_TIMER)) __builtin_trap();
        views->AddComponent<game::RewardView>();
        engine.Step();  // the chest's first frame reads the chest
        engine::Destroy(views);
        engine.Step();
        engine::PlayerPrefs::Use(nullptr);
    }
    log.Clear();
    return 0;
}
