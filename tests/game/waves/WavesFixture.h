#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/scene/Template.h"
#include "engine/time/Time.h"
#include "game/core/GameFixture.h"
#include "game/waves/EnemyGenerator.h"
#include "game/records/EnemyInWorld.h"

namespace game::testing {

// The battle scene with the spawner playing a world of the test's own. Its units are plain
// objects (nothing walks or fights), so what happens comes from the spawner alone. Every step is
// recorded: appear sounds, spawns and what the battle screen was told.
class WavesFixture : public GameFixture {
public:
    struct Event {
        enum Kind { Appear, Spawn, Frame };
        Kind kind;
        double time;          // game time of the frame
        int wave;             // the spawner's currentWave at the end of the frame
        int turn;             // its currentTurnInWave
        int shownWave;        // the battle screen's wave number
        float progress;       // the battle screen's wave progress
        std::string unit;     // Spawn: the template's name
    };

protected:

    void SetUp() override {
        audio = static_cast<engine::NullAudioBackend*>(
            engine::AudioBackend::Install(std::make_unique<engine::NullAudioBackend>()));
        Launch();
        gen = gm->enemyGenerator.get();
        ASSERT_NE(gen, nullptr);
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::AudioBackend::Install(nullptr);
        engine::Time::SetTimeScale(1.f);
    }

    // Three unit templates, "A", "B" and "C".
    static const std::vector<engine::Template>& Units() {
        static const std::vector<engine::Template> units = [] {
            std::vector<engine::Template> t;
            for (const char* name : {"A", "B", "C"})
                t.emplace_back(name, [name] { return engine::CreateGameObject(name); });
            return t;
        }();
        return units;
    }
    static const engine::Template* Unit(char name) { return &Units().at(static_cast<std::size_t>(name - 'A')); }

    // A turn of the named units ("AAB": two of A, then one of B).
    static Turn MakeTurn(const std::string& units, float minInterval, float maxInterval, float turnStartDelay) {
        Turn t;
        for (char c : units) t.listUnit.push_back(Unit(c));
        t.minInterval = minInterval;
        t.maxInterval = maxInterval;
        t.turnStartDelay = turnStartDelay;
        return t;
    }
    static EnemyInWorld MakeWorld(std::vector<std::vector<Turn>> waves, int worldStartDelay = 0, int startCoin = 0) {
        EnemyInWorld w;
        for (auto& turns : waves) w.listEnemyWave.push_back(Wave{std::move(turns)});
        w.worldStartDelay = worldStartDelay;
        w.startCoin = startCoin;
        return w;
    }

    // A battle in `world`, started as the Space key starts one.
    void Play(EnemyInWorld world) {
        gen->levelData = {std::move(world)};
        gm->currentWorld = 0;
        gm->InitGame();
        spawnsSeen = gm->enemyList.size();
        appearsSeen = audio->PlayCount("spawn");
    }

    // Steps `seconds` of game time frame by frame, recording what the frames did.
    void Run(double seconds) {
        const double end = engine::Time::timeAsDouble() + seconds - 1e-9;
        while (engine::Time::timeAsDouble() < end) {
            E().Step();
            Record();
        }
    }
    // Steps until the spawner has made `count` more units (at most `limit` seconds).
    void RunUntilSpawned(std::size_t count, double limit = 120.0) {
        const std::size_t target = Spawns().size() + count;
        const double end = engine::Time::timeAsDouble() + limit;
        while (Spawns().size() < target && engine::Time::timeAsDouble() < end) {
            E().Step();
            Record();
        }
        ASSERT_EQ(Spawns().size(), target) << "the spawner stalled";
    }

    std::vector<Event> Spawns() const { return Only(Event::Spawn); }
    std::vector<Event> Appears() const { return Only(Event::Appear); }
    std::vector<Event> FrameStates() const { return Only(Event::Frame); }

    EnemyGenerator* gen = nullptr;
    engine::NullAudioBackend* audio = nullptr;
    std::vector<Event> events;

private:
    void Record() {
        const double now = engine::Time::timeAsDouble();
        events.push_back({Event::Frame, now, gen->currentWave, gen->currentTurnInWave, gen->ShownWave(),
                          gen->ShownProgress(), ""});
        for (int n = audio->PlayCount("spawn"); appearsSeen < n; ++appearsSeen)
            events.push_back({Event::Appear, now, gen->currentWave, gen->currentTurnInWave, gen->ShownWave(),
                              gen->ShownProgress(), ""});
        for (; spawnsSeen < gm->enemyList.size(); ++spawnsSeen) {
            const auto& go = gm->enemyList[spawnsSeen];
            events.push_back({Event::Spawn, now, gen->currentWave, gen->currentTurnInWave, gen->ShownWave(),
                              gen->ShownProgress(), go ? go->name : std::string("?")});
        }
    }
    std::vector<Event> Only(Event::Kind kind) const {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }

    std::size_t spawnsSeen = 0;
    int appearsSeen = 0;
};

}  // namespace game::testing
