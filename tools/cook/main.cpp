// zor_cook: writes bundles and the global file table from folders of files,
// or cooks a level from its description.
//
//   zor_cook [--raw] [--plain-names] <out folder> <name>=<folder> [<name>=<folder> ...]
//   zor_cook --level <description.json> <out folder> [--embed <source.cpp> <symbol> [<file>...]]
//   zor_cook --rewards <description.json> <out file>
//   zor_cook --localisation <description.json> <out file>
//   zor_cook --font <description.json> <out file>
//
// Every file below a folder goes into <out folder>/<name>_ios.ipk under its
// cooked path (its relative path with --plain-names), zlib-compressed when
// that is smaller (never with --raw); <out folder>/secure_fat.gf lists them.
//
// With --level, the description's textures (with their atlases), templates,
// scenes, fonts and localisation file are cooked with the engine's serializers into one bundle and the
// table; --embed also writes a C++ source holding the written files' bytes
// (see LevelCooker.h), followed by any further files named after the symbol
// (paths relative to the out folder, e.g. packed shader groups written there
// before).
//
// With --rewards, the reward list description is cooked into one template
// file (see RewardListWriter.h); with --localisation, the localisation
// description into the localisation file (see LocalisationWriter.h); with
// --font, a font description into a ".tfn" file (see FontWriter.h).

#include "cook/CookFolder.h"
#include "cook/LevelCooker.h"
#include "cook/FontWriter.h"
#include "cook/LocalisationWriter.h"
#include "cook/RewardListWriter.h"

#include "core/string/String8.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
int cookLevelCommand(int argc, char** argv)
{
    const bool embed = argc >= 7 && std::strcmp(argv[4], "--embed") == 0;
    if (argc != 4 && !embed)
    {
        std::fprintf(stderr, "usage: zor_cook --level <description.json> <out folder> [--embed <source.cpp> <symbol> "
                             "[<file>...]]\n");
        return 2;
    }
    std::vector<std::string> written;
    std::string error;
    std::string map;
    bool ok = ZOR::Cook::cookLevel(argv[2], argv[3], written, error, &map);
    for (int extra = 7; ok && extra < argc; ++extra)
        written.push_back(argv[extra]);
    if (ok && embed)
        ok = ZOR::Cook::writeEmbeddedSource(argv[3], written, argv[6], map, argv[5], error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int cookRewardsCommand(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: zor_cook --rewards <description.json> <out file>\n");
        return 2;
    }
    std::string error;
    const bool ok = ZOR::Cook::writeRewardList(argv[2], argv[3], error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int cookFontCommand(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: zor_cook --font <description.json> <out file>\n");
        return 2;
    }
    std::string error;
    const bool ok = ZOR::Cook::writeFont(argv[2], argv[3], error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

int cookLocalisationCommand(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: zor_cook --localisation <description.json> <out file>\n");
        return 2;
    }
    std::string error;
    const bool ok = ZOR::Cook::writeLocalisation(argv[2], argv[3], error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--level") == 0)
        return cookLevelCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--rewards") == 0)
        return cookRewardsCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--localisation") == 0)
        return cookLocalisationCommand(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--font") == 0)
        return cookFontCommand(argc, argv);
    bool compress = true;
    bool cookedNames = true;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "--", 2) == 0; ++arg)
    {
        if (std::strcmp(argv[arg], "--raw") == 0)
            compress = false;
        else if (std::strcmp(argv[arg], "--plain-names") == 0)
            cookedNames = false;
        else
        {
            std::fprintf(stderr, "zor_cook: unknown option %s\n", argv[arg]);
            return 2;
        }
    }
    if (argc - arg < 2)
    {
        std::fprintf(stderr, "usage: zor_cook [--raw] [--plain-names] <out folder> <name>=<folder>...\n");
        return 2;
    }
    const std::string out = argv[arg++];
    std::vector<ZOR::Cook::BundleSource> sources;
    for (; arg < argc; ++arg)
    {
        const char* equal = std::strchr(argv[arg], '=');
        if (!equal || equal == argv[arg] || equal[1] == 0)
        {
            std::fprintf(stderr, "zor_cook: expected <name>=<folder>, got %s\n", argv[arg]);
            return 2;
        }
        sources.push_back({std::string(argv[arg], static_cast<size_t>(equal - argv[arg])), std::string(equal + 1)});
    }
    std::string error;
    const bool ok = ZOR::Cook::cookBundles(out, sources, compress, cookedNames, error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
