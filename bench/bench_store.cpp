#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/Store.h"

namespace {

namespace fs = std::filesystem;

// A store file in its own temporary folder, removed afterwards.
class TempStore {
  public:
    explicit TempStore(const char* name)
        : folder_(fs::temp_directory_path() /
                  (std::string("fc_bench_store_") + name + "_" + std::to_string(getpid()))),
          path_((folder_ / "progress.sqlite").string()) {
        fs::remove_all(folder_);
    }
    ~TempStore() { fs::remove_all(folder_); }
    std::unique_ptr<engine::Store> open() const {
        return std::make_unique<engine::Store>(path_, [](const std::string&) {});
    }

  private:
    fs::path folder_;
    std::string path_;
};

// A player's progress after a hundred levels.
void fillProgress(engine::Store& store) {
    store.SetInt("THE_FIRST", 1);
    store.SetInt("Gold", 12);
    for (int level = 1; level <= 100; ++level) {
        store.SetInt("LEVEL" + std::to_string(level), level);
        store.SetInt("HIGH" + std::to_string(level), level * 1000);
    }
    store.Save();
}

// What a completed level costs: a handful of writes committed with fsync.
void BM_SaveTenPendingWrites(benchmark::State& state) {
    TempStore temp("save");
    auto store = temp.open();
    fillProgress(*store);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int i = 0; i < 10; ++i) store->SetInt("HIGH" + std::to_string(i + 1), round + i);
        store->Save();
    }
}
BENCHMARK(BM_SaveTenPendingWrites)->Unit(benchmark::kMicrosecond);

// The world map reads every level card's progress when it is built.
void BM_ThousandGetIntReads(benchmark::State& state) {
    TempStore temp("read");
    fillProgress(*temp.open());
    auto store = temp.open();
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("HIGH" + std::to_string(i % 120 + 1));
    for (auto _ : state) {
        int sum = 0;
        for (const auto& key : keys) sum += store->GetInt(key);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ThousandGetIntReads)->Unit(benchmark::kMicrosecond);

// Start-up: open, check and load a hundred levels of progress.
void BM_OpenStore(benchmark::State& state) {
    TempStore temp("open");
    fillProgress(*temp.open());
    for (auto _ : state) benchmark::DoNotOptimize(temp.open());
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMicrosecond);

}  // namespace
