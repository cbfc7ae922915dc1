// The reused gameplay's stims: their chains through EventStim and HitStim,
// their payloads, and the feedback action a punch converts to.
#include "GameEventTestSupport.h"

#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/BaseObject.h"
#include "core/object/IdServer.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/thread/Thread.h"
#include "engine/actors/Actor.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

using namespace ZOR;
using namespace GameEventTests;

namespace
{
// The EventStim group of a default stim: position, previousPosition, angle,
// depth.
void defaultStim(PayloadWriter& w)
{
    w.v2(0.0f, 0.0f).v2(0.0f, 0.0f).f(0.0f).f(0.0f);
}
// The HitStim group of a default hit: level, direction, faction, hitPosition.
void defaultHit(PayloadWriter& w)
{
    defaultStim(w);
    w.u(0).v2(0.0f, 0.0f).u(0xFFFFFFFFu).v3(0.0f, 0.0f, 0.0f);
}
// punchType, auxValue1, auxOption1, auxValue2, auxNumber, auxOption2.
void defaultPunch(PayloadWriter& w)
{
    defaultHit(w);
    w.i(0).f(0.0f).b(false).f(1.0f).u(0).b(false);
}

void fillStim(Event& e)
{
    auto& x = static_cast<EventStim&>(e);
    x.setPos(Vec2d(1.0f, 2.0f));
    x.setPrevPos(Vec2d(-1.0f, -2.0f));
    x.setAngle(0.5f);
    x.setDepth(3.0f);
}
void fillHit(Event& e)
{
    fillStim(e);
    auto& x = static_cast<HitStim&>(e);
    x.setHitLevel(2);
    x.setDirection(Vec2d(0.0f, 1.0f));
    x.setFaction(5);
    x.setHitPos(Vec3d(4.0f, 5.0f, 6.0f));
}
void fillPunch(Event& e)
{
    fillHit(e);
    auto& x = static_cast<PunchStim&>(e);
    x.setPunchType(PunchType_HurtingBounce);
    x.setAuxValue1(0.25f);
    x.setAuxOption1(true);
    x.setAuxValue2(-1.0f);
    x.setAuxNumber(7);
    x.setAuxOption2(true);
}

const std::vector<GameEventCase> kReusedStims = {
    GAME_EVENT(PunchStim, &defaultPunch, &fillPunch, HitStim, EventStim, Event),
    GAME_EVENT(RehitStim, &defaultPunch, &fillPunch, PunchStim, HitStim, EventStim, Event),
    GAME_EVENT(TouchStim, &defaultHit, &fillHit, HitStim, EventStim, Event),
    // bounceType, direction, option, value.
    GAME_EVENT(
        BounceStim,
        [](PayloadWriter& w)
        {
            defaultStim(w);
            w.i(2).v2(0.0f, 0.0f).b(false).f(1.0f);
        },
        [](Event& e)
        {
            fillStim(e);
            auto& x = static_cast<BounceStim&>(e);
            x.setBounceType(BounceType_8);
            x.setDirection(Vec2d(0.6f, 0.8f));
            x.setOption(true);
            x.setValue(0.5f);
        },
        EventStim, Event),
    GAME_EVENT(ScareStim, &defaultStim, &fillStim, EventStim, Event),
    GAME_EVENT(VacuumStim, &defaultStim, &fillStim, WindStim, EventStim, Event),
};
} // namespace

GAME_EVENT_CATALOGUE_TESTS(ReusedStims, kReusedStims)

namespace
{
constexpr u32 kFixed9 = 0x5278EB1Cu;
constexpr u32 kFixed6 = 0x98D63BDCu;
constexpr u32 kShrunkUp = 0xC45C7EAFu;
constexpr u32 kShrunk = 0x6287B62Bu;
constexpr u32 kLevel0 = 0x5866E4B7u;
constexpr u32 kLevel1To2 = 0xF02ACAAFu;
constexpr u32 kStrong = 0xD4C1A6FBu;

class PunchAction : public ::testing::Test
{
protected:
    PunchAction()
    {
        ThreadInfo::registerThreadEngineIndex(0);
        m_ids = std::make_unique<IdServer>();
        m_actor = std::make_unique<Actor>();
    }
    ~PunchAction() override
    {
        m_actor.reset();
        m_ids.reset();
        ThreadInfo::unregisterThreadEngineIndex();
    }
    // The sender actor with an initial x scale of 1 and the given current one.
    ObjectRef senderScaledTo(f32 x)
    {
        m_actor->setLocalInitialScale(Vec2d(1.0f, 1.0f));
        m_actor->setScale(Vec2d(x, 1.0f));
        return m_actor->getRef();
    }

    std::unique_ptr<IdServer> m_ids;
    std::unique_ptr<Actor> m_actor;
};
} // namespace

TEST_F(PunchAction, FirstMatchOfTypeShrunkSenderAndLevel)
{
    const struct
    {
        const char* what;
        i32 punchType;
        f32 senderScale; // 0: no sender
        Vec2d direction;
        u32 level;
        u32 action;
    } cases[] = {
        {"default", 0, 0.0f, Vec2d(0.0f, 0.0f), 0, kLevel0},
        {"type 9 beats a shrunk sender", 9, 0.5f, Vec2d(0.0f, 1.0f), 3, kFixed9},
        {"type 6 beats a shrunk sender", 6, 0.5f, Vec2d(0.0f, 1.0f), 3, kFixed6},
        {"shrunk, straight up", 4, 0.5f, Vec2d(0.0f, 1.0f), 3, kShrunkUp},
        {"shrunk, nearly up", 4, 0.5f, Vec2d(0.0f, 0.9999f), 3, kShrunk},
        {"shrunk by 0.001 is not shrunk", 4, 0.999f, Vec2d(0.0f, 1.0f), 1, kLevel1To2},
        {"grown sender", 4, 2.0f, Vec2d(0.0f, 1.0f), 0, kLevel0},
        {"level 1", 2, 0.0f, Vec2d(0.0f, 1.0f), 1, kLevel1To2},
        {"level 2", 2, 1.0f, Vec2d(0.0f, 1.0f), 2, kLevel1To2},
        {"level 3", 0, 0.0f, Vec2d(0.0f, 0.0f), 3, kStrong},
        {"level 100", 0, 0.0f, Vec2d(0.0f, 0.0f), 100, kStrong},
        {"negative level", 0, 0.0f, Vec2d(0.0f, 0.0f), 0xFFFFFFFFu, kStrong},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PunchStim punch;
        RehitStim rehit;
        for (PunchStim* stim : std::initializer_list<PunchStim*>{&punch, &rehit})
        {
            stim->setPunchType(c.punchType);
            if (c.senderScale != 0.0f)
                stim->setSender(senderScaledTo(c.senderScale));
            stim->setDirection(c.direction);
            stim->setHitLevel(c.level);
            EXPECT_EQ(stim->getActionFromHit(), c.action);
        }
    }
}

TEST_F(PunchAction, SenderThatIsGoneOrNoActorFallsToTheLevel)
{
    PunchStim stim;
    stim.setHitLevel(1);
    stim.setSender(senderScaledTo(0.5f));
    ASSERT_EQ(stim.getActionFromHit(), kShrunk);

    // A live object that is not an actor.
    {
        BaseObject notAnActor;
        ASSERT_NE(notAnActor.getRef().getObject(), nullptr);
        stim.setSender(notAnActor.getRef());
        EXPECT_EQ(stim.getActionFromHit(), kLevel1To2);
    }

    // Gone: the actor is destroyed, its reference no longer resolves.
    stim.setSender(senderScaledTo(0.5f));
    m_actor.reset();
    EXPECT_EQ(stim.getActionFromHit(), kLevel1To2);
}

TEST(ReusedStims, TouchStimConvertsToNoAction)
{
    TouchStim touch;
    touch.setHitLevel(1);
    EXPECT_EQ(touch.getActionFromHit(), 0xFFFFFFFFu);
    EXPECT_EQ(touch.getDirection(), Vec2d::Zero());
    touch.setDirection(Vec2d(0.0f, 1.0f));
    EXPECT_EQ(touch.getDirection(), Vec2d(0.0f, 1.0f));
}

namespace
{
// A describing pass over the binary serializer: records the value lists that
// enum fields offer.
struct ArchiveHolder
{
    ArchiveMemory m_described;
};
class EnumValueLists : private ArchiveHolder, public CSerializerObjectBinary
{
public:
    EnumValueLists() : CSerializerObjectBinary(&m_described, false) {}
    bool IamDescriptor() override { return true; }
    void SerializeEnumBegin(const char* name, i32& value) override
    {
        m_lists.emplace_back();
        CSerializerObjectBinary::SerializeEnumBegin(name, value);
    }
    void SerializeEnumVar(i32 value, const char*) override { m_lists.back().push_back(value); }

    std::vector<std::vector<i32>> m_lists;
};
} // namespace

TEST(ReusedStims, EnumFieldsOfferTheirValueLists)
{
    PunchStim punch;
    EnumValueLists punchLists;
    punch.Serialize(&punchLists, 0x80);
    EXPECT_EQ(punchLists.m_lists, (std::vector<std::vector<i32>>{{-1, 0, 1, 3, 4, 5, 6, 7}}));

    BounceStim bounce;
    EnumValueLists bounceLists;
    bounce.Serialize(&bounceLists, 0x80);
    EXPECT_EQ(bounceLists.m_lists, (std::vector<std::vector<i32>>{{1, 2, 8, 7}}));
}
