// Reads arbitrary bytes as a scene file. A read either fails and leaves the
// scene empty, or gives a scene whose lists hold only non-null objects of the
// listed kinds; writing it back and reading the result again gives the same
// bytes.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "engine/display/frieze/Frise.h"
#include "engine/display/frieze/MetaFrieze.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
void checkLists(const Scene& scene)
{
    for (u32 i = 0; i < scene.getActors().size(); ++i)
        check(scene.getActors()[i] != nullptr && scene.getActors()[i]->IsClassCRC(Actor::GetClassCRCStatic()));
    for (u32 i = 0; i < scene.getFrises().size(); ++i)
        check(scene.getFrises()[i] != nullptr);
    for (u32 i = 0; i < scene.getMetaFriezes().size(); ++i)
        check(scene.getMetaFriezes()[i] != nullptr);
    check(scene.getPickableCount() == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size > (1u << 20))
        return 0;
    static const bool ready = (String8::createThreadsData(), true);
    (void)ready;

    ArchiveMemory archive(data, static_cast<i32>(size));
    Scene scene;
    if (!scene.readSceneFile(archive))
    {
        check(scene.getActors().empty() && scene.getFrises().empty() && scene.getMetaFriezes().empty());
        check(scene.getDependencyPaths().empty() && scene.getFriezeConnections().empty());
        return 0;
    }
    checkLists(scene);

    ArchiveMemory first;
    check(scene.writeSceneFile(first));
    ArchiveMemory again(first.getData(), first.getLength());
    Scene copy;
    check(copy.readSceneFile(again));
    checkLists(copy);
    ArchiveMemory second;
    check(copy.writeSceneFile(second));
    Fuzz::checkSameBytes(first, second);
    return 0;
}
