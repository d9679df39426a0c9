// Cost of the saved-settings calls the game makes often. Targets: one SetInt at most 50 us; a
// SetInt while another program holds the file's write lock at most 5 ms (the frame goes on, the
// value is kept for later).
#include "engine/log/Debug.h"
#include "engine/settings/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A store in a fresh folder under the system temp folder (or $TD_BENCH_DIR, to measure another disk).
class BenchStore {
public:
    BenchStore() {
        const char* base = std::getenv("TD_BENCH_DIR");
        std::string pattern =
            ((base && *base) ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) / "td-bench-XXXXXX";
        if (!mkdtemp(pattern.data())) std::abort();
        dir_ = pattern;
        store_ = engine::SettingsStore::OpenInDir(dir_);
        if (!store_->IsPersistent()) std::abort();
    }
    ~BenchStore() {
        store_.reset();
        std::filesystem::remove_all(dir_);
    }
    engine::SettingsStore& operator*() { return *store_; }
    engine::SettingsStore* operator->() { return store_.get(); }

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::SettingsStore> store_;
};

void BM_SetInt(benchmark::State& state) {
    BenchStore store;
    std::int32_t value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("Gold", ++value));
}
BENCHMARK(BM_SetInt);

// The save-all pattern: a couple of dozen keys written in turn.
void BM_SetIntAcrossKeys(benchmark::State& state) {
    BenchStore store;
    std::vector<std::string> keys;
    for (int i = 0; i < 24; ++i) keys.push_back("UpgradeRow" + std::to_string(i));
    std::size_t next = 0;
    std::int32_t value = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->SetInt(keys[next], ++value));
        next = (next + 1) % keys.size();
    }
}
BENCHMARK(BM_SetIntAcrossKeys);

void BM_SetFloat(benchmark::State& state) {
    BenchStore store;
    float value = 0.0f;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetFloat("ClaimTimer", value += 0.2f));
}
BENCHMARK(BM_SetFloat);

void BM_GetInt(benchmark::State& state) {
    BenchStore store;
    store->SetInt("Gold", 200);
    for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Gold"));
}
BENCHMARK(BM_GetInt);

// A flush syncs to the disk, so it is measured in real time.
void BM_SetIntThenFlush(benchmark::State& state) {
    BenchStore store;
    std::int32_t value = 0;
    for (auto _ : state) {
        store->SetInt("Gold", ++value);
        benchmark::DoNotOptimize(store->Flush());
    }
}
BENCHMARK(BM_SetIntThenFlush)->UseRealTime();

// Another connection holds the write lock the whole time: every write waits its few milliseconds,
// fails and is kept. Measured in real time, as the frame waits in real time.
void BM_SetIntWhileTheFileIsLocked(benchmark::State& state) {
    engine::Debug::SetStderrEnabled(false);  // the store says once that it cannot write
    BenchStore store;
    sqlite3* other = nullptr;
    if (sqlite3_open(store->FilePath().c_str(), &other) != SQLITE_OK ||
        sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        std::abort();
    std::int32_t value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store->SetInt("Gold", ++value));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    engine::Debug::SetStderrEnabled(true);
}
BENCHMARK(BM_SetIntWhileTheFileIsLocked)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
