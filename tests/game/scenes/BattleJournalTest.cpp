// What the battle scene does, step by step, through two battles: the start-up, a battle's start,
// its waves, a speed change, a kill, a fall and a revive, a win, the claim and the return home,
// then a fall without revives. Every step writes what it did into a journal, in the order it
// happened: the sounds played and the lines logged (both in call order), the views that began to
// fade and the ones shown or hidden, every label of the interface that changed, the effects
// started, the game manager's state and wallet. The journal must read as the one beside this file
// (battle-journal.txt), so a change of the order in which the game manager, the turret, the
// spawner and the views call each other shows as a changed line.
//
// TD_WRITE_JOURNAL=1 writes the journal of this build beside the test instead of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/text/LocalizationManager.h"
#include "engine/time/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "game/combat/EnemyTemplates.h"
#include "game/combat/TurretController.h"
#include "game/core/GameManager.h"
#include "game/records/EnemyInWorld.h"
#include "game/ui/GameView.h"
#include "game/ui/HomeView.h"
#include "game/ui/ResultView.h"
#include "game/ui/RetriveView.h"
#include "game/ui/UiFixture.h"
#include "game/waves/EnemyGenerator.h"

namespace game {
namespace {

namespace fs = std::filesystem;

const fs::path kJournal = fs::path(TD_SOURCE_DIR) / "tests" / "game" / "scenes" / "battle-journal.txt";

class BattleJournalTest : public testing::UiFixture {
protected:
    void SetUp() override {
        log_ = std::make_unique<engine::LogCapture>();
        UiFixture::SetUp();
    }
    void TearDown() override {
        UiFixture::TearDown();
        log_.reset();
    }

    // Runs `action` and writes what it did under its name.
    template <class F>
    void Do(const std::string& name, F action) {
        action();
        Note("== " + name);
    }

    // Steps `seconds` of frames, each frame's doings under its frame number.
    void Run(double seconds) {
        const int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
        for (int i = 0; i < frames; ++i) Frame();
    }
    // Steps frames until `done` holds, at most `limit` seconds of them.
    template <class F>
    void RunUntil(F done, double limit) {
        for (int i = 0; i < static_cast<int>(limit * 60.0) && !done(); ++i) Frame();
        ASSERT_TRUE(done()) << "not within " << limit << " s";
    }
    void Frame() {
        Frames(1);
        Note(fmt::format("@{}", engine::Time::frameCount()));
    }

    // The journal's lines for what changed since the last note, under `heading` when anything did.
    void Note(const std::string& heading) {
        std::vector<std::string> lines;
        Sounds(lines);
        Logs(lines);
        ViewsChanged(lines);
        Labels(lines);
        Effects(lines);
        Wallet(lines);
        if (heading.rfind("==", 0) != 0 && lines.empty()) return;
        journal_.push_back(heading);
        for (std::string& line : lines) journal_.push_back("  " + line);
    }

    // A world of two waves of one walker each, played instead of the configured first world; the
    // second comes long after the first, so the first battle's fall and revive come in between.
    static EnemyInWorld SmallWorld() {
        auto turn = [](float delay) {
            Turn t;
            t.listUnit = {&EnemyTemplates().at(EnemyKind::Walker)};
            t.minInterval = 0.2f;
            t.maxInterval = 0.4f;
            t.turnStartDelay = delay;
            return t;
        };
        EnemyInWorld world;
        world.worldID = 1;
        world.worldStartDelay = 1;
        world.startCoin = 30;
        world.listEnemyWave = {Wave{{turn(0.5f)}}, Wave{{turn(30.f)}}};
        return world;
    }

    void Compare() {
        std::ostringstream actual;
        for (const std::string& line : journal_) actual << line << '\n';
        if (const char* write = std::getenv("TD_WRITE_JOURNAL"); write && *write) {
            std::ofstream(kJournal, std::ios::trunc) << actual.str();
            GTEST_SKIP() << "wrote " << kJournal;
        }
        std::ifstream in(kJournal);
        ASSERT_TRUE(in) << "cannot read " << kJournal;
        std::vector<std::string> expected;
        for (std::string line; std::getline(in, line);) expected.push_back(line);
        const std::size_t n = std::min(expected.size(), journal_.size());
        for (std::size_t i = 0; i < n; ++i) {
            if (expected[i] == journal_[i]) continue;
            const fs::path written = fs::temp_directory_path() / "battle-journal.actual.txt";
            std::ofstream(written, std::ios::trunc) << actual.str();
            FAIL() << "line " << i + 1 << " of " << kJournal.filename() << ":\n  expected: " << expected[i]
                   << "\n  actual:   " << journal_[i] << "\n(the whole journal of this run is in " << written << ")";
        }
        EXPECT_EQ(journal_.size(), expected.size()) << "the journals differ in length";
    }

private:
    void Sounds(std::vector<std::string>& lines) {
        const auto& records = audio->records();
        for (; sounds_ < records.size(); ++sounds_)
            if (records[sounds_].call == engine::NullAudioBackend::Call::Play)
                lines.push_back("sound " + records[sounds_].clip);
    }
    void Logs(std::vector<std::string>& lines) {
        const std::vector<std::string> all = log_->Lines();
        for (; logs_ < all.size(); ++logs_) lines.push_back("log " + all[logs_]);
    }
    void ViewsChanged(std::vector<std::string>& lines) {
        for (const auto& [name, view] : Ui().Views()) {
            if (!view) continue;
            ViewState& was = views_[std::string(name)];
            const bool fading = engine::Tweens::IsTweening(view);
            if (fading && !was.fading) lines.push_back(fmt::format("view {} fades", name));
            if (view->isShow != was.shown) lines.push_back(fmt::format("view {} {}", name, view->isShow ? "shown" : "hidden"));
            was = {fading, view->isShow};
        }
    }
    // Every text of the interface by its path; the two countdowns that tick every second are left out.
    void Labels(std::vector<std::string>& lines) {
        const engine::ui::Text* ticking[] = {Ui().gameView->retriveTimerTxt.get(), Ui().homeView->rwTimerTxt.get()};
        std::map<std::string, int> seen;
        for (engine::ui::Text* text : engine::FindObjectsOfType<engine::ui::Text>(true)) {
            if (std::find(std::begin(ticking), std::end(ticking), text) != std::end(ticking)) continue;
            std::string path = engine::ui::UIQuery::PathOf(text->gameObject());
            if (const int k = seen[path]++; k > 0) path += fmt::format("#{}", k);
            auto [it, fresh] = labels_.try_emplace(path, text->text);
            if (!fresh && it->second == text->text) continue;
            it->second = text->text;
            if (!first_) lines.push_back(fmt::format("text {} = \"{}\"", path, text->text));
        }
        first_ = false;
    }
    void Effects(std::vector<std::string>& lines) {
        const std::pair<const char*, engine::ParticleSystem*> fx[] = {
            {"gems", gm->gemsFx.get()}, {"upgrade", gm->upgradeTurretFx.get()}, {"click", gm->clickFx.get()}};
        for (const auto& [name, system] : fx) {
            const bool playing = system && system->isPlaying();
            bool& was = effects_[name];
            if (playing && !was) lines.push_back(fmt::format("fx {}", name));
            was = playing;
        }
    }
    void Wallet(std::vector<std::string>& lines) {
        const std::pair<const char*, std::int64_t> values[] = {
            {"state", static_cast<std::int64_t>(gm->currentState)},
            {"timeScale", static_cast<std::int64_t>(engine::Time::timeScale() * 10.f)},
            {"currentGold", gm->currentGold},
            {"currentGoldBar", gm->currentGoldBar},
            {"goldInGame", gm->goldInGame},
            {"currentGem", gm->currentGem},
            {"gemsInGame", gm->gemsInGame},
            {"currentWorld", gm->currentWorld},
            {"bestWave", gm->bestWave},
            {"remainRetrive", gm->remainRetrive},
            {"killed", gm->currentKilledEnemy},
            {"wave", gm->enemyGenerator->currentWave},
            {"turretHP", static_cast<std::int64_t>(gm->turretController->HP)},
        };
        for (const auto& [name, value] : values) {
            auto [it, fresh] = wallet_.try_emplace(name, value);
            if (!fresh && it->second == value) continue;
            it->second = value;
            lines.push_back(fmt::format("{} {}", name, value));
        }
    }

    struct ViewState {
        bool fading = false;
        bool shown = false;
    };
    std::unique_ptr<engine::LogCapture> log_;
    std::vector<std::string> journal_;
    std::size_t sounds_ = 0;
    std::size_t logs_ = 0;
    bool first_ = true;
    std::map<std::string, ViewState> views_;
    std::map<std::string, std::string> labels_;
    std::map<std::string, bool> effects_;
    std::map<std::string, std::int64_t> wallet_;
};

TEST_F(BattleJournalTest, TwoBattlesReadAsTheJournalSays) {
    Note("== launched");
    gm->enemyGenerator->levelData = {SmallWorld()};

    // The first battle: waves, a speed change, a kill, a fall, a revive for gems and the win.
    Do("GoBattle", [this] { Ui().homeView->GoBattle(); });
    Run(3.0);
    Do("ChangeGameSpeed", [this] { Ui().gameView->ChangeGameSpeed(); });
    RunUntil([this] { return gm->currentKilledEnemy == 1; }, 20.0);
    Run(0.6);
    Do("fall", [this] { gm->turretController->Damage(gm->turretController->HPMax * 10.f); });
    Run(1.2);
    Do("MoreGems", [this] { gm->MoreGems(10, CurrencySource::DeveloperKey); });
    Do("RetriveByGems", [this] { Ui().retriveView->RetriveByGems(); });
    RunUntil([this] { return Ui().resultView->IsWaiting(); }, 40.0);
    Run(0.5);
    Do("Claim", [this] { Ui().resultView->Claim(); });
    Run(3.5);

    // The second battle: a fall with no revive left opens the result at once.
    Do("GoBattle", [this] { Ui().homeView->GoBattle(); });
    Run(1.0);
    Do("fall without revives", [this] {
        gm->remainRetrive = 0;
        gm->turretController->Damage(gm->turretController->HPMax * 10.f);
    });
    Run(1.5);
    Do("Claim", [this] { Ui().resultView->Claim(); });
    Run(0.5);

    Compare();
}

}  // namespace
}  // namespace game
