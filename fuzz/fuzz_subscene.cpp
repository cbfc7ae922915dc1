// Reads arbitrary bytes as a cooked sub-scene actor (its actor fields, its
// own fields and an embedded scene of actors, friezes and nested sub-scene
// actors). A read either fails or gives an actor whose scene lists hold only
// objects of the listed kinds, owned by that scene; writing it back and
// reading the result again gives the same bytes.
#include "FuzzSupport.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/scene/Scene.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
void checkScene(const Scene* scene, const SubSceneActor* owner, u32 depth)
{
    check(scene->getSubSceneActorHolder() == owner);
    // A scene read from data registers nothing before it is loaded.
    check(scene->getPickableCount() == 0);
    for (u32 i = 0; i < scene->getFrises().size(); ++i)
        check(scene->getFrises()[i] != nullptr);
    for (u32 i = 0; i < scene->getActors().size(); ++i)
    {
        const Actor* actor = scene->getActors()[i];
        check(actor != nullptr);
        if (actor->IsClassCRC(SubSceneActor::GetClassCRCStatic()))
        {
            const SubSceneActor* nested = static_cast<const SubSceneActor*>(actor);
            if (nested->getSubScene() != nullptr && depth < 64)
                checkScene(nested->getSubScene(), nested, depth + 1);
        }
    }
}

void write(SubSceneActor& actor, ArchiveMemory& out)
{
    CSerializerObjectBinary serializer(&out, false);
    actor.Serialize(&serializer, ESerialize_Data_Save);
    check(!serializer.hasFailed());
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
    SubSceneActor actor;
    CSerializerObjectBinary reader(&archive, false);
    actor.Serialize(&reader, ESerialize_Data_Load);
    check(archive.getPosition() <= archive.getLength());
    if (reader.hasFailed())
        return 0;
    if (actor.getSubScene() != nullptr)
        checkScene(actor.getSubScene(), &actor, 0);

    ArchiveMemory first;
    write(actor, first);
    ArchiveMemory again(first.getData(), first.getLength());
    SubSceneActor copy;
    CSerializerObjectBinary rereader(&again, false);
    copy.Serialize(&rereader, ESerialize_Data_Load);
    check(!rereader.hasFailed());
    ArchiveMemory second;
    write(copy, second);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
