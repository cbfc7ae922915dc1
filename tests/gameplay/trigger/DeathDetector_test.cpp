// The death detector: linked actors tagged "Death" that answer dead, every
// one or all at once, and an actor without links.

#include "TriggerTestSupport.h"

#include "gameplay/Components/Trigger/Detector/DeathDetectorComponent.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class DeathDetectorTest : public TriggerWorld
{
protected:
    DeathDetectorTest()
    {
        m_components.RegisterObject<DeathDetectorComponent>(DeathDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<DeathDetectorComponent_Template>(
            DeathDetectorComponent_Template::GetClassCRCStatic());
    }

    DeathDetectorComponent* make(bool allMustBeDead, LinkComponent* link)
    {
        auto* tpl = new DeathDetectorComponent_Template();
        tpl->m_allMustBeDead = allMustBeDead;
        auto* detector = new DeathDetectorComponent();
        if (link != nullptr)
            owner("watcher", {new LinkComponent_Template(), tpl}, {link, detector});
        else
            owner("watcher", {tpl}, {detector});
        return detector;
    }
};

TEST_F(DeathDetectorTest, ListsTheDeadWatchedActorsInLinkOrder)
{
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    actor("c"); // alive, so not listed
    a->m_dead = true;
    b->m_dead = true;
    DeathDetectorComponent* detector = make(
        false, links({{"a", {"Death"}}, {"b", {"Other"}}, {"c", {"Death"}}, {"a", {"Death"}}, {"gone", {"Death"}}}));
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"a", "a"}));

    EventDisableCollision disable;
    detector->GetActor()->onEvent(&disable);
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
}

TEST_F(DeathDetectorTest, AllMustBeDeadWaitsForTheLastOne)
{
    Recorder* a = actor("a");
    Recorder* b = actor("b");
    Recorder* c = actor("c");
    a->m_dead = true;
    c->m_dead = true;
    DeathDetectorComponent* detector = make(true, links({{"a", {"Death"}}, {"b", {"Death"}}, {"c", {"Death"}}}));
    detector->Update(0.1f);
    EXPECT_TRUE(detector->m_actorsInside.empty());
    b->m_dead = true;
    detector->Update(0.1f);
    EXPECT_EQ(names(detector->m_actorsInside), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DeathDetectorTest, NothingIsWatchedWithoutWatchedLinks)
{
    for (bool all : {false, true})
    {
        SCOPED_TRACE(all);
        DeathDetectorComponent* unlinked = make(all, nullptr);
        unlinked->Update(0.1f);
        EXPECT_TRUE(unlinked->m_actorsInside.empty());
        DeathDetectorComponent* untagged = make(all, links({{"x", {}}}));
        untagged->Update(0.1f);
        EXPECT_TRUE(untagged->m_actorsInside.empty());
    }
}
} // namespace
