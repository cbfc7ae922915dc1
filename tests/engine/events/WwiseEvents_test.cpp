#include "BigEndianBytes.h"

#include <gtest/gtest.h>

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/WwiseEvents.h"

#include <string>

using namespace ZOR;

namespace
{
std::string write(Event& event)
{
    ArchiveMemory archive;
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, ESerialize_Data_Load);
    EXPECT_FALSE(serializer.hasFailed());
    return std::string(reinterpret_cast<const char*>(archive.getData()), size_t(archive.getLength()));
}

bool read(const std::string& bytes, Event& event)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), i32(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary serializer(&archive, false);
    event.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed() && archive.getBytesLeft() == 0;
}

bool contains(const std::string& bytes, const BigEndianBytes& run)
{
    return bytes.find(run.data) != std::string::npos;
}

class WwiseEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        m_previous = getEventFactory();
        registerEngineEventClasses(m_factory);
        m_factory.RegisterObject<EventPlayWwiseEvent>(EventPlayWwiseEvent::GetClassCRCStatic());
        m_factory.RegisterObject<SendMetronomedEvent>(SendMetronomedEvent::GetClassCRCStatic());
        setEventFactory(&m_factory);
    }
    void TearDown() override
    {
        setEventFactory(m_previous);
        String8::deleteThreadsData();
    }

    ObjectFactory m_factory{"Event"};
    ObjectFactory* m_previous = nullptr;
};
} // namespace

// The cue id is in the data only with sync point 5: with any other sync
// point the value after the sync point is already the event to send.
TEST_F(WwiseEvents, CueIdIsStoredOnlyForTheCustomCueSyncPoint)
{
    EventGeneric onPlay;
    onPlay.setId(StringID("go"));
    for (u32 sync : {4u, 5u})
    {
        SCOPED_TRACE(sync);
        SendMetronomedEvent event;
        event.m_metronomeType = 1;
        event.m_syncPoint = sync;
        event.m_cueId = StringID(0xC0E);
        event.setOnPlayEvent(&onPlay);
        const std::string bytes = write(event);
        BigEndianBytes run;
        run.u32be(1).u32be(sync);
        if (sync == 5)
            run.u32be(0xC0E);
        run.u32be(EventGeneric::GetClassCRCStatic());
        EXPECT_TRUE(contains(bytes, run));

        SendMetronomedEvent back;
        ASSERT_TRUE(read(bytes, back));
        EXPECT_EQ(back.m_syncPoint, sync);
        EXPECT_EQ(back.m_cueId, sync == 5 ? StringID(0xC0E) : StringID(StringID::InvalidId));
        ASSERT_NE(back.getOnPlayEvent(), nullptr);
        EXPECT_TRUE(back.getOnPlayEvent()->IsClassCRC(EventGeneric::GetClassCRCStatic()));
        EXPECT_EQ(static_cast<EventGeneric*>(back.getOnPlayEvent())->getId(), StringID("go"));
    }
}

TEST_F(WwiseEvents, PlayEventCarriesTheMetronomedPartThenItsSound)
{
    EventPlayWwiseEvent event;
    event.m_metronomeType = 2;
    event.m_syncPoint = 3;
    event.m_soundGUID = StringID(0x50D);
    event.m_playAfterDestroy = true;
    const std::string bytes = write(event);
    BigEndianBytes tail;
    tail.u32be(0x50D).u32be(1);
    ASSERT_GE(bytes.size(), tail.data.size());
    EXPECT_EQ(bytes.substr(bytes.size() - 8), tail.data);

    Event* made = static_cast<Event*>(getEventClassInfo(EventPlayWwiseEvent::GetClassCRCStatic())->m_createFunction());
    ASSERT_TRUE(read(bytes, *made));
    EXPECT_TRUE(made->IsClassCRC(SendMetronomedEvent::GetClassCRCStatic()));
    EXPECT_TRUE(made->IsClassCRC(Event::GetClassCRCStatic()));
    EXPECT_EQ(static_cast<EventPlayWwiseEvent*>(made)->m_soundGUID, StringID(0x50D));
    EXPECT_EQ(static_cast<EventPlayWwiseEvent*>(made)->m_syncPoint, 3u);
    delete made;
    // Cut short: refused.
    EventPlayWwiseEvent damaged;
    EXPECT_FALSE(read(bytes.substr(0, bytes.size() - 2), damaged));
}

TEST_F(WwiseEvents, MetronomeTypesOutsideTheThreeMetronomesFollowNone)
{
    SendMetronomedEvent event;
    const u32 cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {4, 4}, {7, 4}, {0xFFFFFFFFu, 4}};
    for (const auto& c : cases)
    {
        event.m_metronomeType = c[0];
        EXPECT_EQ(event.getMetronomeType(), c[1]) << c[0];
    }
}

TEST_F(WwiseEvents, OnPlayEventIsAnOwnedCloneAndNullClearsIt)
{
    SendMetronomedEvent event;
    EventTrigger trigger;
    trigger.setActivated(true);
    event.setOnPlayEvent(&trigger);
    ASSERT_NE(event.getOnPlayEvent(), nullptr);
    EXPECT_NE(event.getOnPlayEvent(), &trigger);
    EXPECT_TRUE(static_cast<EventTrigger*>(event.getOnPlayEvent())->getActivated());
    // Replaced by a clone of the held event itself.
    event.setOnPlayEvent(event.getOnPlayEvent());
    EXPECT_TRUE(static_cast<EventTrigger*>(event.getOnPlayEvent())->getActivated());
    event.setOnPlayEvent(nullptr);
    EXPECT_EQ(event.getOnPlayEvent(), nullptr);
}
