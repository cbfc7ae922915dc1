// Runs every file of a seed corpus folder once through one fuzz target's
// entry point, so the corpus is exercised by the ordinary sanitizer test build.
// Usage: zor_fuzz_corpora TARGET CORPUS_DIR
#include "CorpusTargets.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s TARGET CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const ZOR::Fuzz::CorpusTarget* target = nullptr;
    for (const auto& candidate : ZOR::Fuzz::corpusTargets())
    {
        if (std::strcmp(candidate.name, argv[1]) == 0)
            target = &candidate;
    }
    if (target == nullptr)
    {
        std::fprintf(stderr, "unknown fuzz target %s\n", argv[1]);
        return 2;
    }
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[2]))
    {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        ++count;
    }
    std::printf("%d corpus inputs ran\n", count);
    return count > 0 ? 0 : 1;
}
