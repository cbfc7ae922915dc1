#include "../../support/BigEndianBytes.h"
#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/PlayAnimComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ZOR
{
namespace
{
// An animation component that records what it is asked and answers
// "finished" as the test says.
class RecordingAnim : public AnimLightComponent
{
public:
    bool setAnim(const StringID& name, u32 blendFrames, bool restart, u32 priority) override
    {
        log.push_back("set " + std::to_string(name.getId()) + " " + std::to_string(blendFrames) + " " +
                      std::to_string(restart) + " " + std::to_string(priority));
        return true;
    }
    void resetCurTime(bool) override { log.push_back("reset"); }
    bool isAnimToPlayFinished() const override { return finished; }

    std::vector<std::string> log;
    bool finished = false;
};

std::string request(const char* name)
{
    return "set " + std::to_string(StringID(name).getId()) + " 4294967295 0 0";
}

struct Entry
{
    const char* anim;
    bool waitEnd;
    f32 duration;
};

// The engine's event classes, which actors need to register listeners.
struct EventClasses
{
    EventClasses()
    {
        registerEngineEventClasses(factory);
        previous = getEventFactory();
        setEventFactory(&factory);
    }
    ~EventClasses() { setEventFactory(previous); }
    ObjectFactory factory{"testEvents"};
    ObjectFactory* previous = nullptr;
};

struct Player
{
    explicit Player(std::initializer_list<Entry> entries, bool withAnim = true)
    {
        if (withAnim)
        {
            anim = new RecordingAnim();
            anim->setActor(&actor);
            actor.addComponent(anim);
        }
        play = new PlayAnimComponent();
        play->setActor(&actor);
        actor.addComponent(play);
        for (const Entry& e : entries)
        {
            PlayAnimComponent::strPlayAnimParams* p = play->getAnims().emplace_back();
            p->m_anim = e.anim != nullptr ? StringID(e.anim) : StringID();
            p->m_waitAnimEnd = e.waitEnd;
            p->m_duration = e.duration;
        }
        play->onFinalizeLoad();
    }
    void trigger(bool activated)
    {
        EventTrigger event;
        event.setActivated(activated);
        actor.onEvent(&event);
    }

    EventClasses events;
    Actor actor;
    RecordingAnim* anim = nullptr;     // owned by the actor
    PlayAnimComponent* play = nullptr; // owned by the actor
};
} // namespace

TEST(PlayAnimComponent, TimedEntriesMoveOnWhenTheirTimeIsStrictlyPast)
{
    Player p({{"a", false, 0.5f}, {"b", false, 0.0f}, {"c", false, 1.0f}});
    p.play->onBecomeActive();
    EXPECT_EQ(p.anim->log, (std::vector<std::string>{request("a"), "reset"}));
    p.play->Update(0.25f);
    p.play->Update(0.25f); // exactly 0.5 s: not past yet
    EXPECT_EQ(p.play->getIndex(), 0u);
    p.play->Update(0.01f);
    EXPECT_EQ(p.play->getIndex(), 1u);
    // Duration 0: exactly one update.
    p.play->Update(0.01f);
    EXPECT_EQ(p.play->getIndex(), 2u);
    EXPECT_EQ(p.anim->log,
              (std::vector<std::string>{request("a"), "reset", request("b"), "reset", request("c"), "reset"}));
    // Past the last entry without looping: idle, the last animation stays.
    p.play->Update(1.5f);
    EXPECT_FALSE(p.play->isPlaying());
    EXPECT_EQ(p.anim->log.size(), 6u);
    p.play->Update(5.0f);
    EXPECT_EQ(p.anim->log.size(), 6u);
}

TEST(PlayAnimComponent, WaitingEntriesFollowTheAnimationAndLoopsRestart)
{
    Player p({{"a", true, 0.0f}, {"b", false, 0.2f}});
    p.play->setLoop(true);
    p.play->onBecomeActive();
    p.play->Update(10.0f); // not finished: waits whatever the time
    EXPECT_EQ(p.play->getIndex(), 0u);
    p.anim->finished = true;
    p.play->Update(0.0f);
    EXPECT_EQ(p.play->getIndex(), 1u);
    // The last entry, timed: the first starts in the update that ends it.
    p.play->Update(0.3f);
    EXPECT_EQ(p.play->getIndex(), 0u);
    EXPECT_TRUE(p.play->isWaitingEnd());
    EXPECT_EQ(p.anim->log,
              (std::vector<std::string>{request("a"), "reset", request("b"), "reset", request("a"), "reset"}));
}

TEST(PlayAnimComponent, TriggersRestartOrStopAndBadEntriesStop)
{
    // Not started on activation; a trigger starts from entry 0, a clear one
    // stops at entry 0.
    Player p({{"a", false, 1.0f}, {nullptr, false, 1.0f}});
    p.play->setPlayOnActivate(false);
    p.play->onBecomeActive();
    EXPECT_TRUE(p.anim->log.empty());
    p.trigger(true);
    EXPECT_EQ(p.anim->log, (std::vector<std::string>{request("a"), "reset"}));
    p.trigger(false);
    EXPECT_FALSE(p.play->isPlaying());
    EXPECT_EQ(p.play->getIndex(), 0u);
    // An invalid animation stops the sequence there, nothing requested.
    p.trigger(true);
    p.play->Update(1.5f);
    EXPECT_EQ(p.play->getIndex(), 1u);
    EXPECT_FALSE(p.play->isPlaying());
    EXPECT_EQ(p.anim->log.size(), 4u);

    // An empty list stays idle.
    Player empty({});
    empty.play->onBecomeActive();
    empty.trigger(true);
    empty.play->Update(1.0f);
    EXPECT_FALSE(empty.play->isPlaying());
    EXPECT_TRUE(empty.anim->log.empty());
}

TEST(PlayAnimComponent, CookedListHasNoDurationForWaitingEntries)
{
    BigEndianBytes bytes;
    bytes.u32be(1); // data version of the stream
    bytes.u32be(2);
    bytes.u32be(StringID("a").getId()).u32be(1);              // waits: no duration
    bytes.u32be(StringID("b").getId()).u32be(0).f32be(0.75f); // timed
    bytes.u32be(1).u32be(0);                                  // loop, playOnActivate

    PlayAnimComponent read;
    ArchiveMemory in(reinterpret_cast<const u8*>(bytes.data.data()), static_cast<i32>(bytes.data.size()));
    CSerializerObjectBinary reader(&in, false);
    read.Serialize(&reader, ESerialize_Data_Load);
    ASSERT_FALSE(reader.hasFailed());
    EXPECT_EQ(in.getBytesLeft(), 0);
    ASSERT_EQ(read.getAnims().size(), 2u);
    EXPECT_TRUE(read.getAnims()[0].m_waitAnimEnd);
    EXPECT_EQ(read.getAnims()[1].m_anim, StringID("b"));
    EXPECT_EQ(read.getAnims()[1].m_duration, 0.75f);

    ArchiveMemory out;
    CSerializerObjectBinary writer(&out, false);
    read.Serialize(&writer, ESerialize_Data_Save);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.getData()), static_cast<size_t>(out.getLength())),
              bytes.data);
}

TEST(PlayAnimComponent, WithoutAnAnimationComponentItStaysIdle)
{
    Player p({{"a", false, 0.1f}, {"b", true, 0.0f}}, false);
    p.play->onBecomeActive();
    EXPECT_FALSE(p.play->isPlaying());
    p.trigger(true);
    p.play->Update(1.0f);
    EXPECT_FALSE(p.play->isPlaying());
    EXPECT_EQ(p.play->getIndex(), 0u);
}
} // namespace ZOR
