// zor_cook: writes bundles and the global file table from folders of files,
// or cooks a level, a reward list, a localisation file or a font from its
// description. The usage text below lists every mode.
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
// --font, a font description into a ".tfn" file (see FontWriter.h); with
// --msdk, the mobile SDK's product preferences into its shipped database,
// scrambled with this machine's database key (see MsdkDatabaseWriter.h).
//
// Every mode writes its files under temporary names and renames them into
// place only when all of them were written: a failed run leaves the output
// as it was. Output folders are made when missing. A run prints a start line
// and a summary of what it wrote on stdout; a failure prints one line on
// stderr.

#include "cook/BundleWriter.h"
#include "cook/CookFolder.h"
#include "cook/FontWriter.h"
#include "cook/LevelCooker.h"
#include "cook/LocalisationWriter.h"
#include "cook/MsdkDatabaseWriter.h"
#include "cook/RewardListWriter.h"

#include "core/string/String8.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
const char* const Usage =
    "usage: zor_cook [--raw] [--plain-names] <out folder> <name>=<folder> [<name>=<folder>...]\n"
    "       zor_cook --level <description.json> <out folder> [--embed <source.cpp> <symbol> [<file>...]]\n"
    "       zor_cook --rewards <description.json> <out file>\n"
    "       zor_cook --localisation <description.json> <out file>\n"
    "       zor_cook --font <description.json> <out file>\n"
    "       zor_cook --msdk <preferences.json> <out file>\n"
    "       zor_cook --help\n"
    "\n"
    "  <name>=<folder>  every file below <folder> goes into <out folder>/<name>_ios.ipk under its\n"
    "                   cooked path; <out folder>/secure_fat.gf lists the files of all the bundles\n"
    "  --raw            stores the files uncompressed\n"
    "  --plain-names    stores the files under their paths relative to <folder>\n"
    "  --level          cooks a level description (textures, templates, scenes, 3D and 2D animation\n"
    "                   files, fonts, localisation, aliases) into its bundle and secure_fat.gf;\n"
    "                   --embed also writes <source.cpp> holding those files and the further\n"
    "                   <file>s (relative to <out folder>) as the arrays g_<symbol>\n"
    "  --rewards        cooks a reward list description into its template file\n"
    "  --localisation   cooks a localisation description into the localisation file\n"
    "  --font           cooks a bitmap font description into a .tfn file\n"
    "  --msdk           cooks the mobile SDK's product preferences into its shipped database,\n"
    "                   scrambled with the local database key (ZOR_MSDK_DB_KEY or its key file)\n"
    "  --help, -h       prints this text\n"
    "\n"
    "Output folders are made when missing. The files are replaced only when the whole cook\n"
    "succeeds. Exit status: 0 cooked, 1 the cook failed (one line naming the file and the\n"
    "entry at fault), 2 a bad command line.\n";

int usageError(const char* problem, const char* argument)
{
    if (problem)
        std::fprintf(stderr, "zor_cook: %s%s\n", problem, argument ? argument : "");
    std::fputs(Usage, stderr);
    return 2;
}

// The end of a run: the summary of what out holds, or the one line of error.
int finish(bool ok, const std::string& error, const ZOR::Cook::OutputFiles& out, const std::string& where)
{
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    std::printf("zor_cook: wrote %zu file%s, %llu bytes, to %s\n", out.fileCount(), out.fileCount() == 1 ? "" : "s",
                static_cast<unsigned long long>(out.byteCount()), where.c_str());
    return 0;
}

int cookLevelCommand(int argc, char** argv)
{
    const bool embed = argc >= 7 && std::strcmp(argv[4], "--embed") == 0;
    if (argc != 4 && !embed)
        return usageError("--level takes <description.json> <out folder> [--embed <source.cpp> <symbol> [<file>...]]",
                          nullptr);
    std::printf("zor_cook: cooking the level %s into %s\n", argv[2], argv[3]);
    std::fflush(stdout);
    ZOR::Cook::OutputFiles out;
    std::vector<std::string> written;
    std::string error;
    std::string map;
    bool ok = ZOR::Cook::cookLevel(argv[2], argv[3], out, written, error, &map);
    for (int extra = 7; ok && extra < argc; ++extra)
        written.push_back(argv[extra]);
    if (ok && embed)
        ok = ZOR::Cook::writeEmbeddedSource(argv[3], written, argv[6], map, argv[5], out, error);
    ok = ok && out.commit(error);
    return finish(ok, error, out, embed ? std::string(argv[3]) + " and " + argv[5] : std::string(argv[3]));
}

using DescriptionWriter = bool (*)(const std::string&, const std::string&, std::string&);

// --rewards, --localisation, --font: one description into one file.
int cookFileCommand(int argc, char** argv, DescriptionWriter write)
{
    if (argc != 4)
        return usageError(argv[1], " takes <description.json> <out file>");
    std::printf("zor_cook: cooking %s into %s\n", argv[2], argv[3]);
    std::fflush(stdout);
    std::string error;
    const bool ok = write(argv[2], argv[3], error);
    ZOR::String8::deleteThreadsData();
    if (!ok)
    {
        std::fprintf(stderr, "zor_cook: %s\n", error.c_str());
        return 1;
    }
    std::error_code code;
    const auto size = std::filesystem::file_size(argv[3], code);
    std::printf("zor_cook: wrote 1 file, %llu bytes, to %s\n", static_cast<unsigned long long>(code ? 0 : size),
                argv[3]);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const char* mode = argc > 1 ? argv[1] : "";
    if (std::strcmp(mode, "--help") == 0 || std::strcmp(mode, "-h") == 0)
    {
        std::fputs(Usage, stdout);
        return 0;
    }
    if (std::strcmp(mode, "--level") == 0)
        return cookLevelCommand(argc, argv);
    if (std::strcmp(mode, "--rewards") == 0)
        return cookFileCommand(argc, argv, &ZOR::Cook::writeRewardList);
    if (std::strcmp(mode, "--localisation") == 0)
        return cookFileCommand(argc, argv, &ZOR::Cook::writeLocalisation);
    if (std::strcmp(mode, "--font") == 0)
        return cookFileCommand(argc, argv, &ZOR::Cook::writeFont);
    if (std::strcmp(mode, "--msdk") == 0)
        return cookFileCommand(argc, argv, &ZOR::Cook::writeMsdkDatabase);
    bool compress = true;
    bool cookedNames = true;
    int arg = 1;
    for (; arg < argc && std::strncmp(argv[arg], "-", 1) == 0; ++arg)
    {
        if (std::strcmp(argv[arg], "--raw") == 0)
            compress = false;
        else if (std::strcmp(argv[arg], "--plain-names") == 0)
            cookedNames = false;
        else if (std::strcmp(argv[arg], "--help") == 0 || std::strcmp(argv[arg], "-h") == 0)
        {
            std::fputs(Usage, stdout);
            return 0;
        }
        else
            return usageError("unknown option ", argv[arg]);
    }
    if (argc - arg < 2)
        return usageError(arg == argc ? "no output folder given" : "no <name>=<folder> given", nullptr);
    const std::string outFolder = argv[arg++];
    std::vector<ZOR::Cook::BundleSource> sources;
    for (; arg < argc; ++arg)
    {
        const char* equal = std::strchr(argv[arg], '=');
        if (!equal || equal == argv[arg] || equal[1] == 0)
            return usageError("expected <name>=<folder>, got ", argv[arg]);
        sources.push_back({std::string(argv[arg], static_cast<size_t>(equal - argv[arg])), std::string(equal + 1)});
    }
    std::printf("zor_cook: cooking %zu folder%s into %s\n", sources.size(), sources.size() == 1 ? "" : "s",
                outFolder.c_str());
    std::fflush(stdout);
    ZOR::Cook::OutputFiles out;
    std::string error;
    const bool ok = ZOR::Cook::cookBundles(outFolder, sources, compress, cookedNames, out, error) && out.commit(error);
    return finish(ok, error, out, outFolder);
}
