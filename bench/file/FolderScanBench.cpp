// The recursive folder scan that the start preset and the design browsers
// run: a deep chain of folders and a wide tree of many files. The loop guard
// costs one identity query per folder, whatever lies above it; what still
// grows with the depth is the system resolving ever longer paths.

#include "core/util/FileUtils.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A chain of `depth` folders with one file on each level.
const TempDir& DeepTree(int depth) {
    static std::map<int, std::unique_ptr<TempDir>> trees;
    std::unique_ptr<TempDir>& tree = trees[depth];
    if (!tree) {
        tree = std::make_unique<TempDir>();
        std::string relative;
        for (int level = 0; level < depth; ++level) {
            tree->Put(relative + "f.orvat", "");
            relative += "d/";
        }
    }
    return *tree;
}

// 100 folders of 100 files each: 10 100 entries.
const TempDir& WideTree() {
    static std::unique_ptr<TempDir> tree;
    if (!tree) {
        tree = std::make_unique<TempDir>();
        for (int folder = 0; folder < 100; ++folder)
            for (int file = 0; file < 100; ++file)
                tree->Put("set " + std::to_string(folder) + "/p" + std::to_string(file) + ".orvat",
                          "");
    }
    return *tree;
}

void Scan(benchmark::State& state, const TempDir& tree, int64_t entries) {
    const std::string root = tree.path().generic_string();
    for (auto _ : state) {
        std::vector<std::string> files = ScanDirectoryRecursive(root);
        benchmark::DoNotOptimize(files.data());
    }
    state.SetItemsProcessed(state.iterations() * entries);
}

// One folder and one file per level.
void BM_ScanDeepTree(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    Scan(state, DeepTree(depth), 2 * static_cast<int64_t>(depth));
}
BENCHMARK(BM_ScanDeepTree)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_ScanWideTree(benchmark::State& state) {
    Scan(state, WideTree(), 100 + 100 * 100);
}
BENCHMARK(BM_ScanWideTree)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
