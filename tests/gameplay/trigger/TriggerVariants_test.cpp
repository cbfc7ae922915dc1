// The trigger variants: the death trigger's direct sends to unwatched
// children, marker events, the phantom trigger's choice of detector.

#include "TriggerTestSupport.h"

#include "gameplay/Components/Trigger/AnimMarkerTriggerComponent.h"
#include "gameplay/Components/Trigger/DeathTriggerComponent.h"
#include "gameplay/Components/Trigger/Detector/PhantomDetectorComponent.h"
#include "gameplay/Components/Trigger/PhantomTriggerComponent.h"

using namespace ZOR;
using namespace ZOR::triggertest;

namespace
{
class TriggerVariantsTest : public TriggerWorld
{
protected:
    TriggerVariantsTest()
    {
        m_components.RegisterObject<DeathTriggerComponent>(DeathTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<DeathTriggerComponent_Template>(
            DeathTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<AnimMarkerTriggerComponent>(AnimMarkerTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<AnimMarkerTriggerComponent_Template>(
            AnimMarkerTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<PhantomTriggerComponent>(PhantomTriggerComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<PhantomTriggerComponent_Template>(
            PhantomTriggerComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<PhantomDetectorComponent>(PhantomDetectorComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<PhantomDetectorComponent_Template>(
            PhantomDetectorComponent_Template::GetClassCRCStatic());
    }

    template <typename T>
    static T* withEvents(T* tpl)
    {
        tpl->m_onEnterEvent = generic("enter");
        tpl->m_onExitEvent = generic("exit");
        return tpl;
    }
};

TEST_F(TriggerVariantsTest, DeathTriggerTellsUnwatchedChildrenAtOnce)
{
    Recorder* watched = actor("watched");
    Recorder* other = actor("other");
    watched->m_prefix = "watched ";
    other->m_prefix = "other ";
    Recorder* a = actor("a");
    for (bool linked : {true, false})
    {
        SCOPED_TRACE(linked);
        auto* detector = new DetectorComponent();
        auto* trigger = new DeathTriggerComponent();
        trigger->m_delay = 2.0f;
        std::vector<ActorComponent_Template*> templates = {new DetectorComponent_Template(),
                                                           withEvents(new DeathTriggerComponent_Template())};
        std::vector<ActorComponent*> instance = {detector, trigger};
        if (linked)
        {
            templates.push_back(new LinkComponent_Template());
            instance.push_back(links({{"watched", {"Death"}}, {"other", {}}}));
        }
        owner("zone", templates, instance);
        take();
        setInside(detector, {a});
        trigger->Update(0.1f);
        EXPECT_EQ(take(), linked ? (Sends{"other enter:?", "enter:a"}) : (Sends{"enter:a"}));
        EXPECT_TRUE(trigger->getDelayedEvents().empty());
    }
}

TEST_F(TriggerVariantsTest, MarkerEventsGoOutWhateverTheOnceRule)
{
    auto* tpl = withEvents(new AnimMarkerTriggerComponent_Template());
    MarkerEvent withoutEvent;
    withoutEvent.m_marker = StringID("A");
    MarkerEvent withEvent;
    withEvent.m_marker = StringID("B");
    withEvent.m_event = generic("marker");
    tpl->m_markerEvents.push_back(withoutEvent);
    tpl->m_markerEvents.push_back(withEvent);
    auto* trigger = new AnimMarkerTriggerComponent();
    Recorder* zone = owner("zone", {tpl}, {trigger});
    take();
    trigger->setTriggered(true);
    for (const char* name : {"A", "B", "C", "B"})
    {
        AnimGameplayEvent marker;
        marker.m_name = StringID(name);
        zone->onEvent(&marker);
    }
    EXPECT_EQ(take(), (Sends{"marker:zone", "marker:zone"}));
}

TEST_F(TriggerVariantsTest, PhantomTriggerReadsThePhantomDetector)
{
    auto* first = new DetectorComponent();
    auto* phantom = new PhantomDetectorComponent();
    auto* trigger = new PhantomTriggerComponent();
    owner("zone",
          {new DetectorComponent_Template(), new PhantomDetectorComponent_Template(),
           withEvents(new PhantomTriggerComponent_Template())},
          {first, phantom, trigger});
    EXPECT_EQ(trigger->getDetector(), phantom);
}
} // namespace
