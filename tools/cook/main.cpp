// zor_cook: writes bundles and the global file table from folders of files.
//
//   zor_cook [--raw] [--plain-names] <out folder> <name>=<folder> [<name>=<folder> ...]
//
// Every file below a folder goes into <out folder>/<name>_ios.ipk under its
// cooked path (its relative path with --plain-names), zlib-compressed when
// that is smaller (never with --raw); <out folder>/secure_fat.gf lists them.

#include "cook/CookFolder.h"

#include "core/string/String8.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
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
