#pragma once

// Pieces the sequence player's tests share: a template written to bytes and
// read back, and the engine's event classes and event manager put in place
// for the span of a test.

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventManager.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "engine/sequenceplayer/SequencePlayerComponent_Template.h"
#include "engine/singleton/Singletons.h"

#include <string>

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
} // namespace ZOR::SequenceTest
