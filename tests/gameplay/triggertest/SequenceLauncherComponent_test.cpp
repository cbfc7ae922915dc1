// The sequence launcher: an activating EventTrigger locks the players (and
// the lock's further flags) and asks them to prepare; the launch waits until
// every active player is ready, then the untagged linked children get the
// template's control event and the players are unlocked.

#include "../trigger/TriggerTestSupport.h"

#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "gameplay/Components/Trigger/SequenceLauncherComponent.h"

#include <array>

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
// Records the control events an actor gets.
class SequencePlayer : public Recorder
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* control = event->DynamicCast<EventSequenceControl>(EventSequenceControl::GetClassCRCStatic()))
        {
            m_controls.push_back(std::string(control->getLabel().cStr()) + "/" + std::to_string(control->getCommand()));
            if (m_order != nullptr)
                m_order->push_back("control");
        }
        Recorder::onEvent(event);
    }
    std::vector<std::string> m_controls;
    // What the launcher sends, across its receivers, in order.
    std::vector<std::string>* m_order = nullptr;
};

struct LockListener : IEventListener
{
    void onEvent(Event* event) override
    {
        const auto* lock = static_cast<EventLockPlayers*>(event);
        m_locks.push_back(lock->getLock());
        m_further.push_back({lock->getDeactivateActors(), lock->getLockInputs(), lock->getInputLockOption()});
        if (m_order != nullptr)
            m_order->push_back(lock->getLock() ? "lock" : "unlock");
    }
    std::vector<bool> m_locks;
    // The three further flags, in their serialized order.
    std::vector<std::array<bool, 3>> m_further;
    std::vector<std::string>* m_order = nullptr;
};

class SequenceLauncherTest : public TriggerWorld
{
protected:
    SequenceLauncherTest()
    {
        m_componentTemplates.RegisterObject<SequenceLauncherComponent_Template>(
            SequenceLauncherComponent_Template::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        m_eventManager.registerEvent(EventLockPlayers::GetClassCRCStatic(), &m_lockListener);
    }
    ~SequenceLauncherTest() override
    {
        m_eventManager.unregisterEvent(EventLockPlayers::GetClassCRCStatic(), &m_lockListener);
    }

    LockListener m_lockListener;
};

TEST_F(SequenceLauncherTest, LaunchesToUntaggedChildrenAndUnlocks)
{
    auto* player = loadActor<SequencePlayer>("world/plain.tpl", {}, false);
    player->setUserFriendly(String8("player"));
    m_scene.registerPickable(player);
    auto* tagged = loadActor<SequencePlayer>("world/plain.tpl", {}, false);
    tagged->setUserFriendly(String8("tagged"));
    m_scene.registerPickable(tagged);

    auto* tpl = new SequenceLauncherComponent_Template();
    tpl->m_control.setCommand(EventSequenceControl::Command_Play);
    tpl->m_control.setLabel(String8("start"));
    auto* links = new LinkComponent();
    links->addChild(ObjectPath(String8("player")));
    LinkComponent::TagValue tag;
    tag.m_tag = StringID("any");
    tag.m_value = String8("1");
    links->addChild(ObjectPath(String8("tagged"))).addTag(tag);
    auto* launcher = new SequenceLauncherComponent();
    Recorder* owner = this->owner("launcher", {new LinkComponent_Template(), tpl}, {links, launcher});

    EventTrigger off;
    off.setActivated(false);
    owner->onEvent(&off);
    EXPECT_FALSE(launcher->isPending());
    launcher->Update(0.1f);
    EXPECT_TRUE(player->m_controls.empty());

    EventTrigger on;
    on.setActivated(true);
    owner->onEvent(&on);
    EXPECT_TRUE(launcher->isPending());
    EXPECT_EQ(m_lockListener.m_locks, std::vector<bool>{true});
    // No player is active: the launch goes out on the next update.
    launcher->Update(0.1f);
    EXPECT_FALSE(launcher->isPending());
    EXPECT_EQ(player->m_controls, std::vector<std::string>{"start/1"});
    EXPECT_TRUE(tagged->m_controls.empty());
    EXPECT_EQ(m_lockListener.m_locks, (std::vector<bool>{true, false}));
}
// A player's actor that answers the readiness query (when it answers at
// all) and records the prepare requests.
class ReadyPlayer : public SequencePlayer
{
public:
    void onEvent(Event* event) override
    {
        if (const auto* ready =
                event->DynamicCast<EventSequenceActorReady>(EventSequenceActorReady::GetClassCRCStatic()))
        {
            if (m_answers)
                const_cast<EventSequenceActorReady*>(ready)->setReady(m_ready);
        }
        else if (const auto* prepare =
                     event->DynamicCast<EventSequenceActorPrepare>(EventSequenceActorPrepare::GetClassCRCStatic()))
        {
            m_prepares.push_back(prepare->getPrepare());
            m_prepareFields.push_back({prepare->getValue(), prepare->getOption()});
            if (m_order != nullptr)
                m_order->push_back(prepare->getPrepare() ? "prepare" : "unprepare");
        }
        SequencePlayer::onEvent(event);
    }
    bool m_answers = true;
    bool m_ready = false;
    std::vector<bool> m_prepares;
    // The float and byte fields of each prepare request.
    std::vector<std::pair<f32, bool>> m_prepareFields;
};

TEST_F(SequenceLauncherTest, TheLaunchWaitsForEveryActivePlayerToBeReady)
{
    std::vector<std::string> order;
    m_lockListener.m_order = &order;
    auto* child = loadActor<SequencePlayer>("world/plain.tpl", {}, false);
    child->setUserFriendly(String8("child"));
    child->m_order = &order;
    m_scene.registerPickable(child);
    ReadyPlayer* players[2] = {};
    for (u32 slot = 0; slot < 2; ++slot)
    {
        players[slot] = loadActor<ReadyPlayer>("world/plain.tpl", {}, false);
        players[slot]->m_order = &order;
        Player* p = m_manager->getPlayer(slot);
        p->registerActor(ActorRef(players[slot]->getRef()), 0, StringID(), true, true, false, 0);
        p->setCurrentActor(ActorRef(players[slot]->getRef()));
        ASSERT_EQ(m_manager->getActivePlayer(slot), players[slot]);
    }
    auto* tpl = new SequenceLauncherComponent_Template();
    tpl->m_control.setCommand(EventSequenceControl::Command_Play);
    tpl->m_control.setLabel(String8("go"));
    auto* links = new LinkComponent();
    links->addChild(ObjectPath(String8("child")));
    auto* launcher = new SequenceLauncherComponent();
    Recorder* owner = this->owner("launcher", {new LinkComponent_Template(), tpl}, {links, launcher});

    EventTrigger on;
    on.setActivated(true);
    owner->onEvent(&on);
    for (ReadyPlayer* player : players)
        EXPECT_EQ(player->m_prepares, std::vector<bool>{true});

    // (first ready, second ready, second answers) -> launched. The query is
    // one event for both: a player that does not answer keeps the answer of
    // the one before.
    struct Case
    {
        bool firstReady, secondReady, secondAnswers, launched;
    };
    const Case cases[] = {{false, true, true, false},
                          {true, false, true, false},
                          {false, false, false, false},
                          {true, false, false, true}};
    for (const Case& c : cases)
    {
        players[0]->m_ready = c.firstReady;
        players[1]->m_ready = c.secondReady;
        players[1]->m_answers = c.secondAnswers;
        launcher->Update(0.1f);
        EXPECT_EQ(launcher->isPending(), !c.launched) << c.firstReady << c.secondReady << c.secondAnswers;
        EXPECT_EQ(child->m_controls.size(), c.launched ? 1u : 0u);
    }
    EXPECT_EQ(child->m_controls, std::vector<std::string>{"go/1"});
    for (ReadyPlayer* player : players)
    {
        EXPECT_EQ(player->m_prepares, (std::vector<bool>{true, false}));
        EXPECT_EQ(player->m_prepareFields, (std::vector<std::pair<f32, bool>>{{1.0f, false}, {1.0f, false}}));
    }
    EXPECT_EQ(m_lockListener.m_locks, (std::vector<bool>{true, false}));
    const std::array<bool, 3> further = {false, true, false};
    EXPECT_EQ(m_lockListener.m_further, (std::vector<std::array<bool, 3>>{further, further}));
    // The control event first, then the unlock and the un-prepare.
    EXPECT_EQ(order,
              (std::vector<std::string>{"lock", "prepare", "prepare", "control", "unlock", "unprepare", "unprepare"}));
    m_lockListener.m_order = nullptr;
}
} // namespace
