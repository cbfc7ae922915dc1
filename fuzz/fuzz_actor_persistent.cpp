// Reads arbitrary bytes as the persistent data of one actor inside a save
// (Actor::SerializePersistent: the running flag, then each component's
// persistent fields in component order), for an actor whose components the
// first byte chooses among those that keep persistent data, in a persistent
// or a checkpoint pass as the second byte says. A read that succeeds writes
// out; those bytes read into a fresh actor of the same make-up and write the
// same bytes again.
#include "FuzzSupport.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"
#include "gameplay/Components/Trigger/LD_TriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerComponent.h"
#include "gameplay/Components/Trigger/TriggerMultiTargetComponent.h"
#include "gameplay/Components/Tweening/TweenComponent.h"

#include <cstddef>
#include <cstdint>

using namespace ZOR;
using Fuzz::check;

namespace
{
template <class T>
void add(Actor& actor)
{
    T* component = new T();
    component->setActor(&actor);
    actor.addComponent(component);
}

// The actor's make-up: bit n of 'mask' adds the n-th kind of component.
void build(Actor& actor, u8 mask)
{
    if (mask & 0x01)
        add<PersistentDataComponent>(actor);
    if (mask & 0x02)
        add<AnimLightComponent>(actor);
    if (mask & 0x04)
        add<TweenComponent>(actor);
    if (mask & 0x08)
        add<CheckpointComponent>(actor);
    if (mask & 0x10)
        add<TriggerComponent>(actor);
    if (mask & 0x20)
        add<LD_TriggerComponent>(actor);
    if (mask & 0x40)
    {
        add<TriggerMultiTargetComponent>(actor);
        auto* multi =
            static_cast<TriggerMultiTargetComponent*>(actor.getComponents()[actor.getComponents().size() - 1]);
        multi->m_onEnterEvents.resize(2);
        multi->m_onStayEvents.resize(1);
        multi->m_onExitEvents.resize(1);
    }
    if (mask & 0x80)
        add<GameAndWatchComponent>(actor);
}

bool read(Actor& actor, const u8* data, u32 size, u32 flags)
{
    ArchiveMemory archive(data, static_cast<i32>(size));
    CSerializerObjectBinary reader(&archive, false);
    actor.SerializePersistent(&reader, flags);
    check(archive.getPosition() <= archive.getLength());
    return !reader.hasFailed();
}

void write(Actor& actor, ArchiveMemory& out, u32 flags)
{
    CSerializerObjectBinary writer(&out, false);
    actor.SerializePersistent(&writer, flags);
    check(!writer.hasFailed());
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::quietLog();
    if (size < 2 || size > (1u << 16))
        return 0;
    static const bool ready = []
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        new IdServer();
        return true;
    }();
    (void)ready;

    const u8 mask = data[0];
    const bool checkpoint = (data[1] & 1) != 0;
    const u32 loadFlags =
        checkpoint ? u32(ESerialize_Checkpoint_Load) : u32(ESerialize_Persistent | ESerialize_Data_Load);
    const u32 saveFlags =
        checkpoint ? u32(ESerialize_Checkpoint_Save) : u32(ESerialize_Persistent | ESerialize_Data_Save);

    Actor actor;
    build(actor, mask);
    if (!read(actor, data + 2, static_cast<u32>(size - 2), loadFlags))
        return 0;
    ArchiveMemory first;
    write(actor, first, saveFlags);
    Actor again;
    build(again, mask);
    check(read(again, first.getData(), static_cast<u32>(first.getLength()), loadFlags));
    ArchiveMemory second;
    write(again, second, saveFlags);
    Fuzz::checkSameBytes(first, second);
    return 0;
}
