#pragma once

// Pieces the sequence player's tests share: a template written to bytes and
// read back; the engine's event classes and event manager, a factory of
// template kinds and the creation of one type of kind put in place for the
// span of a test; a test kind that logs the player's calls; events placed in
// a template; the player on an actor driven by control events and updates;
// and the lines of a test log taken.

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequenceEvent.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/singleton/Singletons.h"

#include <string>
#include <vector>

namespace ZOR::SequenceTest
{
// The template as the binary writer stores it.
inline std::string templateBytes(SequencePlayerComponent_Template& sequence)
{
    ArchiveMemory archive;
    {
        CSerializerObjectBinary writer(&archive, false);
        sequence.Serialize(&writer, ESerialize_Data_Save);
    }
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// Reads the bytes into the template and finishes its load; false when the
// reader fails.
inline bool readTemplate(const std::string& bytes, SequencePlayerComponent_Template& sequence)
{
    ArchiveMemory archive(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary reader(&archive, false);
    sequence.Serialize(&reader, ESerialize_Data_Load);
    if (reader.hasFailed())
        return false;
    sequence.onTemplateLoaded(false);
    return true;
}

// The engine's event classes (with the sequence control) as the event
// factory and a test-owned event manager, the previous ones given back on
// destruction.
class SequenceEventScope
{
public:
    SequenceEventScope()
    {
        registerEngineEventClasses(classes);
        classes.RegisterObject<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic());
        m_previousClasses = getEventFactory();
        setEventFactory(&classes);
        m_previousManager = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &events;
    }
    ~SequenceEventScope()
    {
        Singletons::m_this->m_eventManager = m_previousManager;
        setEventFactory(m_previousClasses);
    }
    SequenceEventScope(const SequenceEventScope&) = delete;
    SequenceEventScope& operator=(const SequenceEventScope&) = delete;

    ObjectFactory classes{"events"};
    EventManager events;

private:
    ObjectFactory* m_previousClasses = nullptr;
    EventManager* m_previousManager = nullptr;
};

// A factory of the given template kinds as the sequence event factory, the
// previous one given back on destruction.
template <typename... Kinds>
class ScopedSequenceKinds
{
public:
    ScopedSequenceKinds()
    {
        (factory.RegisterObject<Kinds>(Kinds::GetClassCRCStatic()), ...);
        m_previous = getSequenceEventFactory();
        setSequenceEventFactory(&factory);
    }
    ~ScopedSequenceKinds() { setSequenceEventFactory(m_previous); }
    ScopedSequenceKinds(const ScopedSequenceKinds&) = delete;
    ScopedSequenceKinds& operator=(const ScopedSequenceKinds&) = delete;

    ObjectFactory factory{"SeqEvent"};

private:
    ObjectFactory* m_previous = nullptr;
};

// The creation function of the rows of one type of kind, set for the span
// of a test; the function found first is given back on destruction.
class ScopedEventCreate
{
public:
    explicit ScopedEventCreate(i32 type) : m_type(type)
    {
        for (SqEvtMapping& row : SqEvtMapping::s_rows)
        {
            if (row.m_type == m_type)
                m_saved = row.m_create;
        }
    }
    ScopedEventCreate(i32 type, SqEvtMapping::CreateFunction create) : ScopedEventCreate(type) { set(create); }
    ~ScopedEventCreate() { set(m_saved); }
    ScopedEventCreate(const ScopedEventCreate&) = delete;
    ScopedEventCreate& operator=(const ScopedEventCreate&) = delete;

    void set(SqEvtMapping::CreateFunction create)
    {
        for (SqEvtMapping& row : SqEvtMapping::s_rows)
        {
            if (row.m_type == m_type)
                row.m_create = create;
        }
    }

private:
    i32 m_type;
    SqEvtMapping::CreateFunction m_saved = nullptr;
};

// A test kind over Base that logs into Log, as "<frame> <name> <what>", its
// entering ("+"), its leaving ("-") and each frame it is forced to
// ("f<frame>"); the name is the m_name of its template, of type Template.
template <typename Base, typename Template, std::vector<std::string>& Log>
class LoggingEvent : public Base
{
public:
    using Base::Base;
    void onBecomeActive() override
    {
        Base::onBecomeActive();
        log("+");
    }
    void onBecomeInactive() override
    {
        Base::onBecomeInactive();
        log("-");
    }
    void forceCurrentFrame(int frame) override { log("f" + std::to_string(frame)); }

protected:
    const Template* probe() const { return static_cast<const Template*>(this->m_template); }
    const char* name() const { return probe()->m_name.cStr(); }
    void log(const std::string& what)
    {
        Log.push_back(std::to_string(this->m_player->getCurrentFrame()) + " " + name() + " " + what);
    }
};

// The event placed at its start frame, for its length, on its track.
template <typename T>
T* placeEvent(T* event, i32 start, i32 duration, u32 track = 1)
{
    event->m_startFrame = start;
    event->m_duration = duration;
    event->m_trackIndex = track;
    return event;
}

// The event placed and added to the template, which owns it.
template <typename T>
T* addEvent(SequencePlayerComponent_Template& sequence, T* event, i32 start, i32 duration, u32 track = 1)
{
    sequence.m_events.push_back(placeEvent(event, start, duration, track));
    return event;
}

// The player for the template, added to the actor and loaded.
inline SequencePlayerComponent* attachPlayer(Actor* actor, SequencePlayerComponent_Template& sequence)
{
    auto* player = new SequencePlayerComponent();
    actor->addComponent(player);
    player->setActor(actor);
    player->setTemplate(&sequence);
    player->onActorLoaded(Pickable::HotReloadType_None);
    return player;
}

// The control event for the command, sent to the player's actor.
inline void sendControl(Actor* actor, EventSequenceControl::Command command, const char* labelName = "",
                        bool jump = false)
{
    EventSequenceControl event;
    event.setCommand(command);
    event.setLabel(String8(labelName));
    event.setJumpWhilePlaying(jump);
    actor->onEvent(&event);
}

// Updates at 1/30 s (two frames each); with a log, each update is logged as
// "update" before it runs.
inline void runUpdates(SequencePlayerComponent* player, u32 updates, std::vector<std::string>* log = nullptr)
{
    for (u32 i = 0; i < updates; ++i)
    {
        if (log != nullptr)
            log->push_back("update");
        player->Update(1.0f / 30.0f);
    }
}

// The lines logged so far, the log left empty.
inline std::vector<std::string> takeLines(std::vector<std::string>& log)
{
    std::vector<std::string> taken;
    taken.swap(log);
    return taken;
}
} // namespace ZOR::SequenceTest
