// Class registry benchmarks, each a ratio against a baseline measured in the
// same run and interleaved with it:
// - 1e6 creations by class id through the game interface's event factory
//   (each object deleted at once), against direct new and delete of the same
//   classes in the same order;
// - a list of 10,000 polymorphic events (the classes of the event factory in
//   turn) loaded in place, every object laid out in one block, against the
//   ordinary read of the same list, one allocation per object. Both read the
//   stream their own writer made of the same source list.
#include "core/archive/ArchiveMemory.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerLoadInPlace.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/Event.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/events/GhostEvents.h"
#include "engine/events/MultiEvent.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/SequenceEvents.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/GameInterface.h"

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace ZOR
{
namespace
{
constexpr u32 CreationCount = 1000000;
constexpr u32 ListLength = 10000;

// The game interface's event factory, filled once.
ObjectFactory& eventFactory()
{
    static GameInterface* game = []
    {
        GameInterface* made = new GameInterface();
        made->fillEventComponents();
        return made;
    }();
    return *game->getEventsFactory();
}

// Classes spread over the event factory's list.
template <typename... T>
struct ClassList
{
    static std::vector<u32> ids() { return {T::GetClassCRCStatic()...}; }
    static void createDirectly() { (delete new (MemoryId::mId_Factory) T(), ...); }
    static constexpr u32 size = sizeof...(T);
};
using Spread = ClassList<Event, MultiEvent, EventTeleport, EventTrigger, EventFlip, EventReset, EventPlayAnim,
                         EventActivateCheckpoint, EventSequenceActorPrepare, EventSequenceFade, EventPause,
                         EventAddForce, EventDie, EventGeneric, EventGhostTrigger, EventTransformQuery,
                         EventGameProgression, EventSocial, EventSkipSequence, EventSequenceChangeState>;

void BM_CreateByClassIdVsDirectNew(benchmark::State& state)
{
    const ObjectFactory& factory = eventFactory();
    const std::vector<u32> ids = Spread::ids();
    bool failed = false;
    for (u32 id : ids)
        failed |= factory.getClassInfo(id) == nullptr;
    const u32 rounds = CreationCount / Spread::size;
    const Bench::Interleaved totals = Bench::runInterleaved(
        state,
        [&]
        {
            for (u32 round = 0; round < rounds; ++round)
            {
                for (u32 id : ids)
                {
                    Event* event = factory.CreateObject<Event>(id);
                    benchmark::DoNotOptimize(event);
                    delete event;
                }
            }
        },
        [&]
        {
            for (u32 round = 0; round < rounds; ++round)
                Spread::createDirectly();
        });
    if (failed)
        state.SkipWithError("a class of the list is not in the event factory");
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["ns_per_create"] =
        totals.ours * 1e9 / (static_cast<double>(state.iterations()) * rounds * ids.size());
}

// The list read from data: every element created by class id.
class EventFile : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(EventFile, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    ~EventFile() override
    {
        if (m_ownsObjects)
        {
            for (Event* event : m_events)
                delete event;
        }
    }
    vector<Event*, MemoryId::mId_Vector> m_events;
    bool m_ownsObjects = true;
};

void EventFile::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("events", m_events, &eventFactory(), flags);
}

void fillEventFile(EventFile& file)
{
    const ObjectFactory::ClassList& classes = eventFactory().getClassList();
    for (u32 i = 0; i < ListLength; ++i)
    {
        const ObjectFactory::ClassInfo& info = classes[i % classes.size()];
        file.m_events.push_back(static_cast<Event*>(info.m_createFunction()));
    }
}

void BM_LoadInPlaceVsPerObjectRead(benchmark::State& state)
{
    EventFile source;
    fillEventFile(source);
    ArchiveMemory plain;
    {
        CSerializerObjectBinary writer(&plain, false);
        source.Serialize(&writer, ESerialize_Data_Save);
    }
    ArchiveMemory counted;
    {
        CSerializerLoadInPlace counter;
        counter.Init(&counted, false, nullptr);
        source.Serialize(&counter, ESerialize_Data_Save);
        counter.close();
    }
    const std::vector<u8> plainBytes(plain.getData(), plain.getData() + plain.getLength());
    const std::vector<u8> inPlaceBytes(counted.getData(), counted.getData() + counted.getLength());
    ArchiveMemory plainArchive(plainBytes.data(), static_cast<i32>(plainBytes.size()));
    ArchiveMemory inPlaceArchive(inPlaceBytes.data(), static_cast<i32>(inPlaceBytes.size()));
    bool failed = false;
    u64 baselineAllocations = 0;
    const Bench::Interleaved totals = Bench::runInterleaved(
        state,
        [&]
        {
            inPlaceArchive.setPosition(0);
            CSerializerLoadInPlace loader;
            loader.Init(&inPlaceArchive, false);
            u8* block = loader.getBlock();
            if (EventFile* file = loader.allocRoot<EventFile>())
            {
                file->Serialize(&loader, ESerialize_Data_Load);
                failed |= file->m_events.size() != ListLength;
                benchmark::DoNotOptimize(file->m_events.data());
                for (Event* event : file->m_events)
                {
                    if (event != nullptr)
                        event->~Event();
                }
                file->m_ownsObjects = false;
                file->~EventFile();
            }
            loader.close();
            failed |= loader.hasFailed();
            Memory::free(block);
        },
        [&]
        {
            Bench::AllocationCounter::count = 0;
            Bench::AllocationCounter::install();
            {
                plainArchive.setPosition(0);
                CSerializerObjectBinary reader(&plainArchive, false);
                EventFile file;
                file.Serialize(&reader, ESerialize_Data_Load);
                failed |= reader.hasFailed() || file.m_events.size() != ListLength;
                benchmark::DoNotOptimize(file.m_events.data());
            }
            Bench::AllocationCounter::restore();
            baselineAllocations += Bench::AllocationCounter::count;
        });
    if (failed)
        state.SkipWithError("the event list could not be read back");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["ratio"] = totals.baseline > 0 ? totals.ours / totals.baseline : 0;
    state.counters["allocs_in_place"] = static_cast<double>(totals.allocations) / iterations;
    state.counters["allocs_per_object_read"] = static_cast<double>(baselineAllocations) / iterations;
}
BENCHMARK(BM_CreateByClassIdVsDirectNew);
BENCHMARK(BM_LoadInPlaceVsPerObjectRead);
} // namespace
} // namespace ZOR

ZOR_BENCH_MAIN({.repetitions = 5, .aggregatesOnly = true})
