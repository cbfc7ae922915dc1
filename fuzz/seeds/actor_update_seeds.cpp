// Writes the seed corpus of the actor-update target (fuzz/corpus/actor_update):
// - every actor template of the game's data (data/game/game.json with what
//   it includes, cooked in memory by the project's cook) that holds one of
//   the level's component template classes, as game_<folder>_<name>.tpl;
// - for each of those classes that no template of the data holds, an actor
//   template with that one component template at its defaults, written with
//   the engine's serializer as the cook writes templates, as
//   class_<ClassName>.tpl.
// It prints the classes the data's templates hold and the count of each
// kind of seed. The corpus's regression_*.tpl files are inputs the fuzzer
// found (each a fault mended since), kept by hand.
//
// Usage: zor_fuzz_seeds <data/game/game.json> <out folder>
// Not part of the build: `cmake --build --preset sanitize --target
// zor_fuzz_seeds`, then run it from the build folder.

#include "../FuzzLevelClasses.h"
#include "../FuzzTemplate.h"

#include "cook/LevelCooker.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/actors/ActorComponent.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

using namespace ZOR;

namespace
{
bool writeBytes(const std::filesystem::path& path, const u8* data, size_t size)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

// world/game/actors/lever.tpl -> game_actors_lever.tpl
std::string seedName(const std::string& path)
{
    std::string name = path;
    const std::string prefix = "world/";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name.erase(0, prefix.size());
    for (char& c : name)
    {
        if (c == '/')
            c = '_';
    }
    return name;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <game.json> <out folder>\n", argv[0]);
        return 2;
    }
    String8::createThreadsData();
    std::string text;
    std::string error;
    Cook::LevelDescription level;
    if (!Cook::resolveIncludes(argv[1], text, error) || !Cook::cookLevelDescription(text, argv[1], level, error))
    {
        std::fprintf(stderr, "cook failed: %s\n", error.c_str());
        return 1;
    }
    // The data's other templates (configurations, input maps) are refused as
    // actor templates with a log line each: not wanted here.
    Fuzz::quietLog();
    const std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out);

    std::set<u32> held;
    u32 dataSeeds = 0;
    for (const Cook::CookedFile& file : level.files)
    {
        if (file.path.size() < 4 || file.path.compare(file.path.size() - 4, 4, ".tpl") != 0)
            continue;
        std::unique_ptr<Actor_Template> read =
            Fuzz::readTemplateFile<Actor_Template>(file.bytes.data(), file.bytes.size(), file.path.c_str());
        if (!read)
            continue;
        bool holdsLevelClass = false;
        for (const ActorComponent_Template* component : read->getComponentTemplates())
        {
            const u32 classId = component != nullptr ? component->GetObjectClassCRC() : 0u;
            if (!Fuzz::isLevelComponentTemplateClass(classId))
                continue;
            holdsLevelClass = true;
            if (held.insert(classId).second)
                std::printf("data: %s holds %s\n", file.path.c_str(), component->GetObjectClassName());
        }
        if (!holdsLevelClass)
            continue;
        if (!writeBytes(out / seedName(file.path), file.bytes.data(), file.bytes.size()))
            return 1;
        ++dataSeeds;
    }

    u32 classSeeds = 0;
    ObjectFactory* components = getComponentTemplateFactory();
    for (const char* name : Fuzz::LevelComponentTemplateClasses)
    {
        const u32 classId = classIdOf(name);
        if (held.count(classId) != 0)
            continue;
        auto* component = components != nullptr ? components->CreateObject<ActorComponent_Template>(classId) : nullptr;
        if (component == nullptr)
        {
            std::fprintf(stderr, "%s: not registered\n", name);
            continue;
        }
        Actor_Template actorTemplate;
        actorTemplate.m_componentTemplates.push_back(component);
        ArchiveMemory archive;
        Fuzz::writeTemplateFile(actorTemplate, archive);
        if (!writeBytes(out / (std::string("class_") + name + ".tpl"), archive.getData(),
                        static_cast<size_t>(archive.getLength())))
            return 1;
        ++classSeeds;
    }
    std::printf("%u data templates, %u class templates; %zu of %zu classes in the data\n", dataSeeds, classSeeds,
                held.size(), Fuzz::LevelComponentTemplateClassCount);
    Cook::releaseGameFactories();
    return 0;
}
