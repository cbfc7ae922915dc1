// What the game's event classes share: the switch that decides whether the
// fields after it are visited, the identity of classes only code creates,
// and the veteran option the events read.
#include "GameEventTestSupport.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Frame.h"
#include "core/serializer/CSerializerObject.h"
#include "gameplay/GameDataManager.h"

#include <gtest/gtest.h>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
// A payload with a switch: the two floats are there only when it is on.
class FrameSwitchEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FrameSwitchEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    bool m_first = true;
    bool m_on = false;
    f32 m_a = 1.0f;
    f32 m_b = 2.0f;
};

void FrameSwitchEvent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_first);
    if (serializeConditionSwitch(serializer, m_on))
    {
        serializer->Serialize(nullptr, m_a);
        serializer->Serialize(nullptr, m_b);
    }
}

// A notification only code creates.
class FrameNotice : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_CODE_ONLY(FrameNotice, Event)
};

static_assert(HasStaticClassTest<FrameSwitchEvent> && HasPlacementCreation<FrameSwitchEvent>);
static_assert(!HasStaticClassTest<FrameNotice> && !HasPlacementCreation<FrameNotice>);

const std::vector<GameEventCase> kFrameTable = {
    GAME_EVENT(
        FrameSwitchEvent, [](PayloadWriter& w) { w.b(true).b(false); },
        [](Event& e)
        {
            auto& x = static_cast<FrameSwitchEvent&>(e);
            x.m_first = false;
            x.m_on = true;
            x.m_a = -3.0f;
            x.m_b = 4.5f;
        },
        Event),
    GAME_EVENT_CODE_ONLY(FrameNotice, &noPayload, nullptr, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(GameEventFrame, kFrameTable)

TEST(GameEventFrame, SwitchDecidesWhichFieldsAreVisited)
{
    struct Case
    {
        bool on;
        Bytes bytes; // checkpoint form
    };
    const Case cases[] = {
        {false, PayloadWriter().b(true).b(false).out.bytes},
        {true, PayloadWriter().b(true).b(true).f(1.0f).f(2.0f).out.bytes},
    };
    for (const Case& c : cases)
    {
        FrameSwitchEvent event;
        event.m_on = c.on;
        EXPECT_EQ(writeBinary(event, 0x8), c.bytes) << c.on;
    }

    // The reader tests the value it has just read, not the one it held.
    FrameSwitchEvent wasOn;
    wasOn.m_on = true;
    EXPECT_TRUE(readBinary(cases[0].bytes, wasOn, 0x4));
    EXPECT_FALSE(wasOn.m_on);
    FrameSwitchEvent wasOff;
    ASSERT_TRUE(readBinary(PayloadWriter().b(false).b(true).f(7.0f).f(8.0f).out.bytes, wasOff, 0x4));
    EXPECT_TRUE(wasOff.m_on);
    EXPECT_EQ(wasOff.m_a, 7.0f);
    EXPECT_EQ(wasOff.m_b, 8.0f);

    // A switch that cannot be read is off: nothing after it is read.
    FrameSwitchEvent truncated;
    truncated.m_on = true;
    EXPECT_FALSE(readBinary(PayloadWriter().b(true).out.bytes, truncated, 0x4));
    EXPECT_FALSE(truncated.m_on);
    EXPECT_EQ(truncated.m_a, 1.0f);
}

TEST(GameEventFrame, VeteranOptionIsOffWithoutGameData)
{
    ASSERT_EQ(GameDataManager::s_instance, nullptr);
    EXPECT_FALSE(LKF_GameManager::GetOptionVeteran());
    GameDataManager data; // no universe
    GameDataManager::s_instance = &data;
    EXPECT_FALSE(LKF_GameManager::GetOptionVeteran());
    GameDataManager::s_instance = nullptr;
}
