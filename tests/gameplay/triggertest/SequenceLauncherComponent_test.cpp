// The sequence launcher: an activating EventTrigger locks the players; the
// launch waits until every active player is ready, then the untagged linked
// children get the template's control event and the players are unlocked.

#include "../trigger/TriggerTestSupport.h"

#include "engine/events/IEventListener.h"
#include "engine/events/SequenceEvents.h"
#include "engine/sequenceplayer/EventSequenceControl.h"
#include "gameplay/Components/Trigger/SequenceLauncherComponent.h"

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
            m_controls.push_back(std::string(control->getLabel().cStr()) + "/" + std::to_string(control->getCommand()));
        Recorder::onEvent(event);
    }
    std::vector<std::string> m_controls;
};

struct LockListener : IEventListener
{
    void onEvent(Event* event) override { m_locks.push_back(static_cast<EventLockPlayers*>(event)->getLock()); }
    std::vector<bool> m_locks;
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
} // namespace
