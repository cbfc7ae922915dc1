// UI components driven by hand as the world would: a menu actor with three
// bound item actors, updated frame by frame. The display state word through
// its transitions, the spring and scale-curve transitions, directional picks
// and explicit neighbours (a closed ring of hidden neighbours ends), hit
// tests, item hooks and locking, and the basic menu's pad and touch input,
// validate and back registers. The pulse and shake generators at the end.

#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/ParticleGeneratorComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/WorldUpdateElement.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchData.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/Components/UI/UIUtils.h"

#include "../support/UIScene.h"

#include "GLAdapterFixture.h"
#include "PlainGFXAdapter.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/display/DrawCallContext.h"
#include "engine/display/RenderPass.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <vector>

namespace ZOR
{
namespace
{
using S = UIItemInterface;

// Records the alphas EventShow brings to an actor.
struct ShowRecorder : IEventListener
{
    void onEvent(Event* event) override { alphas.push_back(static_cast<EventShow*>(event)->getAlpha()); }
    std::vector<f32> alphas;
};

class UIFixture : public ::testing::Test, public UIScene
{
protected:
    // A render box with a shadow offset (3, 4) on the first item's actor,
    // loaded; the item itself is loaded by the case.
    RenderBoxComponent* addShadowBox()
    {
        m_boxTemplate.m_shadowBoxOffset = Vec3d(3.0f, 4.0f, 0.0f);
        m_boxTemplate.m_shadowBoxAlpha = 0.5f;
        return addBox();
    }

    // A render box of m_boxTemplate on the first item's actor, loaded, so
    // that EventShow reaches it.
    RenderBoxComponent* addBox()
    {
        auto* box = new RenderBoxComponent();
        Actor* actor = m_items[0]->getActor();
        actor->addComponent(box);
        box->setActor(actor);
        box->setTemplate(&m_boxTemplate);
        box->onActorLoaded(Pickable::HotReloadType_None);
        return box;
    }

    RenderBoxComponent_Template m_boxTemplate;
};

// ---------------------------------------------------------------- display state

TEST_F(UIFixture, StateWordRunsHiddenShowingDisplayedHidingHidden)
{
    buildMenu();
    for (UIComponent* c : components())
        EXPECT_EQ(displayState(c), u32(S::UIState_Hidden));
    EXPECT_FALSE(m_menu->getIsDisplay());

    m_menu->setIsDisplay(true);
    // Enabling activates the menu, whose children follow in the same call.
    for (UIComponent* c : components())
        EXPECT_EQ(displayState(c), u32(S::UIState_Showing)) << c->getFriendlyID().getId();
    frame(0.016f);
    for (UIComponent* c : components())
        EXPECT_EQ(displayState(c), u32(S::UIState_Displayed));
    EXPECT_TRUE(m_menu->getIsDisplay());
    EXPECT_TRUE(m_items[1]->getIsDisplay());

    m_menu->setIsDisplay(false);
    // Hiding without a transition ends at once: the actors are disabled and
    // the world deactivates them.
    for (UIComponent* c : components())
        EXPECT_FALSE(c->getActor()->isEnabled());
    frame(0.016f);
    for (UIComponent* c : components())
    {
        EXPECT_EQ(displayState(c), u32(S::UIState_Hidden));
        EXPECT_FALSE(c->getActor()->hasStatus(Pickable::Status_Active));
    }
}

TEST_F(UIFixture, RootMenuDeactivationReadsTheStateItWasIn)
{
    buildMenu();
    show();
    ASSERT_EQ(displayState(m_menu), u32(S::UIState_Displayed));
    Actor* actor = m_menu->getActor();
    // Deactivated while shown and still enabled: still wanted.
    actor->onBecomeInactive();
    EXPECT_TRUE(actor->isEnabled());
    EXPECT_TRUE(m_menu->isDisplayRequested());
    frame(0.016f);
    ASSERT_EQ(displayState(m_menu), u32(S::UIState_Displayed));

    // Disabled from outside while shown: the world deactivates it, and the
    // forced hide is not one it was running: it takes the request from the
    // disabled actor and stays away.
    actor->setEnabled(false);
    actor->onBecomeInactive();
    EXPECT_EQ(displayState(m_menu), u32(S::UIState_Hidden));
    EXPECT_FALSE(actor->isEnabled());
    EXPECT_FALSE(m_menu->isDisplayRequested());

    // A hide it was running when it went is finished: disabled.
    m_menu->setIsDisplay(true);
    frame(0.016f);
    m_menu->setUseTransition(true, false);
    m_menu->setIsDisplay(false);
    ASSERT_EQ(displayState(m_menu), u32(S::UIState_Hiding));
    actor->onBecomeInactive();
    EXPECT_FALSE(actor->isEnabled());
}

TEST_F(UIFixture, ShowTransitionWaitsForTheBackgroundFittedToItsTexts)
{
    buildMenu(true);
    TextAnimScaleComponent_Template fitTemplate;
    auto* fit = new TextAnimScaleComponent();
    Actor* actor = m_menu->getActor();
    actor->addComponent(fit);
    fit->setActor(actor);
    fit->setTemplate(&fitTemplate);
    fit->setIsReady(false);
    EXPECT_FALSE(m_menu->isTransitionReady());
    m_menu->setIsDisplay(true);
    ASSERT_EQ(displayState(m_menu), u32(S::UIState_Showing));
    // Held: the spring has not moved, and the children wait for the menu.
    m_menu->updateTransition(0.016f);
    EXPECT_EQ(actor->getScale(), Vec2d(0.2f, 0.4f) * actor->getWorldInitialScale().x);
    // No text is left to lay out: the fit becomes ready and the show runs.
    fit->Update(0.016f);
    EXPECT_TRUE(fit->isReady());
    EXPECT_TRUE(m_menu->isTransitionReady());
    for (u32 i = 0; i < 200 && displayState(m_menu) == u32(S::UIState_Showing); ++i)
        frame(0.016f);
    EXPECT_EQ(displayState(m_menu), u32(S::UIState_Displayed));
}

TEST_F(UIFixture, ViewMaskIsTheEditableViewsOnARemoteUI)
{
    buildMenu();
    for (UIComponent* component : components())
        EXPECT_EQ(component->getUIDisplayMask(), i32(View::MASK_3));
    // On a remote screen each element takes its editable view's mask: the
    // default view 3 gives the mask 7.
    m_manager.setUseRemoteUI(true);
    for (UIComponent* component : components())
        component->onFinalizeLoad();
    for (UIComponent* component : components())
        EXPECT_EQ(component->getUIDisplayMask(), i32(View::MASK_7));
    m_manager.setUseRemoteUI(false);
}

TEST_F(UIFixture, SecondUIComponentOfAnActorChangesNoDisplayState)
{
    buildMenu();
    auto* second = new UIComponent();
    Actor* actor = m_items[0]->getActor();
    actor->addComponent(second);
    second->setActor(actor);
    second->setTemplate(&m_defaultTemplate);
    second->onActorLoaded(Pickable::HotReloadType_None);
    EXPECT_TRUE(m_items[0]->isMainUIComponent());
    EXPECT_FALSE(second->isMainUIComponent());
    show();
    EXPECT_EQ(displayState(m_items[0]), u32(S::UIState_Displayed));
    EXPECT_EQ(displayState(second), u32(S::UIState_Hidden));
}

TEST_F(UIFixture, SpringShowAndScaleCurveHide)
{
    buildMenu(true);
    ShowRecorder shows;
    Actor* item = m_items[0]->getActor();
    item->registerEvent(EventShow::GetClassCRCStatic(), &shows);
    m_menu->setIsDisplay(true);
    // The spring starts at (0.2, 0.4) of the initial scale.
    EXPECT_EQ(displayState(m_items[0]), u32(S::UIState_Showing));
    EXPECT_NEAR(item->getScale().x, 0.2f, 1e-5f);
    EXPECT_NEAR(item->getScale().y, 0.4f, 1e-5f);

    u32 frames = 0;
    while (displayState(m_items[0]) == S::UIState_Showing && frames < 400)
    {
        frame(0.016f);
        ++frames;
    }
    EXPECT_EQ(displayState(m_items[0]), u32(S::UIState_Displayed));
    EXPECT_GT(frames, 10u);
    EXPECT_NEAR(item->getScale().x, 1.0f, 0.01f);

    m_menu->setIsDisplay(false);
    EXPECT_EQ(displayState(m_items[0]), u32(S::UIState_Hiding));
    EXPECT_TRUE(m_menu->getIsInTransition());
    frames = 0;
    while (item->isEnabled() && frames < 400)
    {
        frame(0.016f);
        ++frames;
    }
    // e = (t / 0.81)^16 shrinks below 0.001 well before t reaches 0; the
    // scale is held at 0.001 and the element is sent alpha 0.
    EXPECT_LT(frames, 51u);
    EXPECT_NEAR(item->getScale().x, 0.001f, 1e-6f);
    ASSERT_FALSE(shows.alphas.empty());
    EXPECT_EQ(shows.alphas.back(), 0.0f);
    frame(0.016f);
    EXPECT_EQ(displayState(m_items[0]), u32(S::UIState_Hidden));
}

TEST_F(UIFixture, DisplayRequestsDuringTransitions)
{
    buildMenu(true);
    m_menu->setIsDisplay(true);
    frame(0.016f);
    ASSERT_EQ(displayState(m_menu), u32(S::UIState_Showing));
    // Off during showing: showing ends and hiding starts in the same update.
    m_menu->setIsDisplay(false);
    EXPECT_EQ(displayState(m_menu), u32(S::UIState_Hiding));

    // On during hiding: the actor is disabled at once and shows again after
    // it became inactive.
    m_menu->setIsDisplay(true);
    EXPECT_FALSE(m_menu->getActor()->isEnabled());
    frame(0.016f);
    EXPECT_TRUE(m_menu->getActor()->isEnabled());
    EXPECT_EQ(displayState(m_menu), u32(S::UIState_Showing));
}

TEST_F(UIFixture, AlphaFadeTransitionsWithDurations)
{
    UIComponent_Template fading;
    fading.setDurations(0.1f, 0.05f);
    auto* solo = new UIComponent();
    Actor* actor = makeActor("solo", Vec2d(0, 0), solo, &fading);
    solo->setUseTransition(true, false);
    ShowRecorder shows;
    actor->registerEvent(EventShow::GetClassCRCStatic(), &shows);
    load();
    solo->setIsDisplay(true);
    // Show: from 0 by dt / 0.1 per step (dt clamped to 0.05): two steps.
    frame(0.05f);
    EXPECT_EQ(displayState(solo), u32(S::UIState_Showing));
    frame(0.2f);
    EXPECT_EQ(displayState(solo), u32(S::UIState_Displayed));
    EXPECT_EQ(actor->getScale(), Vec2d(1, 1));
    ASSERT_GE(shows.alphas.size(), 2u);
    EXPECT_NEAR(shows.alphas[shows.alphas.size() - 2], std::sin(0.5f * MTH_PIBY2), 1e-5f);
    EXPECT_EQ(shows.alphas.back(), 1.0f);
    solo->setIsDisplay(false);
    frame(0.05f);
    EXPECT_FALSE(actor->isEnabled());
    EXPECT_EQ(shows.alphas.back(), 0.0f);
}

// ---------------------------------------------------------------- lookups and picks

TEST_F(UIFixture, ChildLookupAndHitTest)
{
    buildMenu();
    show();
    EXPECT_EQ(m_menu->getChildComponent(StringID("b"), false), m_items[1]);
    EXPECT_EQ(m_menu->getChildComponent(StringID("nothing"), true), nullptr);
    EXPECT_EQ(m_menu->getChildComponent<UIItemBasic>(StringID("c")), m_items[2]);
    EXPECT_EQ(m_menu->getChildComponent<UIMenuBasic>(StringID("c")), nullptr);
    EXPECT_EQ(m_items[2]->getParentComponent(), m_menu);

    // Boxes are 20 x 10 around each item; edges count.
    EXPECT_EQ(m_menu->getChildComponentFromPosition(Vec2d(110, 55), S::UIState_Item, 0), m_items[1]);
    EXPECT_EQ(m_menu->getChildComponentFromPosition(Vec2d(50, 50), S::UIState_Item, 0), nullptr);
    m_items[1]->setIsLocked(true, S::UIState_LockedByGame);
    EXPECT_EQ(m_menu->getChildComponentFromPosition(Vec2d(100, 50), S::UIState_Item, S::UIState_LockedByGame), nullptr);
}

// A 3D element is hit through the views it is seen in: the main view looks
// at the origin, a second view at x = 1000 where the element stands.
TEST_F(UIFixture, ThreeDElementIsHitThroughTheViewsItIsSeenIn)
{
    ZOR::Test::PlainGFXAdapter adapter;
    adapter.setResolution(1280, 720, false);
    View* mainView = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
    View* side = View::createView("side", View::MASK_3, false, 1, nullptr);
    ASSERT_TRUE(mainView != nullptr && side != nullptr);
    const Vec3d eyes[2] = {Vec3d(0.0f, 0.0f, 100.0f), Vec3d(1000.0f, 0.0f, 100.0f)};
    View* views[2] = {mainView, side};
    for (u32 i = 0; i < 2; ++i)
    {
        views[i]->createCamera();
        views[i]->getCamera()->setPosition(eyes[i]);
        views[i]->apply();
    }
    auto* element = new UIComponent();
    Actor* actor = makeActor("solid", Vec2d(1000.0f, 0.0f), element);
    actor->setIs2D(false);
    actor->setAABB3d(AABB3d(Vec3d(995.0f, -5.0f, -1.0f), Vec3d(1005.0f, 5.0f, 1.0f)));
    WorldUpdateElement updateElement;
    actor->setWorldUpdateElement(&updateElement);
    const Vec2d centre(640.0f, 360.0f);
    // Seen in the main view only: the screen centre lands on the origin.
    updateElement.m_visibleViews.push_back(mainView);
    EXPECT_FALSE(element->contains(centre));
    // Seen in the second view: the centre lands on the element.
    updateElement.m_visibleViews.push_back(side);
    EXPECT_TRUE(element->contains(centre));
    // Seen in no view: nothing to touch.
    updateElement.m_visibleViews.clear();
    EXPECT_FALSE(element->contains(centre));
    actor->setWorldUpdateElement(nullptr);
    View::deleteAll();
}

TEST_F(UIFixture, DirectionalPickTakesTheNearestInsideTheCone)
{
    buildMenu();
    show();
    const u32 forbidden = S::UIState_Hidden;
    struct Case
    {
        u32 from;
        Vec2d dir;
        u32 expected;
    };
    const Case cases[] = {
        {0, Vec2d(1, 0), 1},
        {1, Vec2d(1, 0), 2},
        {2, Vec2d(-1, 0), 1},
        // Nothing inside the cone: the current element; no wrap around.
        {2, Vec2d(1, 0), 2},
        {0, Vec2d(0, 1), 0},
    };
    for (const Case& c : cases)
    {
        UIComponent* got = m_menu->getChildComponentToDirection(m_items[c.from], c.dir, true, S::UIState_Item,
                                                                forbidden, 0.5f, nullptr);
        EXPECT_EQ(got, m_items[c.expected]) << c.from << " toward " << c.dir.x << "," << c.dir.y;
    }
    // A farthest pick from a: c; the distance is written back.
    f32 distance = 0.0f;
    EXPECT_EQ(m_menu->getChildComponentToDirection(m_items[0], Vec2d(1, 0), false, S::UIState_Item, forbidden, 0.5f,
                                                   &distance),
              m_items[2]);
    EXPECT_FLOAT_EQ(distance, 200.0f);
}

TEST_F(UIFixture, ExplicitNeighboursWalkPastHiddenAndReverseOnLocked)
{
    buildMenu();
    show();
    // a -> b -> c to the right; c wraps to a.
    m_items[0]->setNeighbours(StringID(), StringID("b"), StringID(), StringID());
    m_items[1]->setNeighbours(StringID(), StringID("c"), StringID(), StringID());
    m_items[2]->setNeighbours(StringID(), StringID("a"), StringID(), StringID());
    const u32 forbidden = S::UIState_Hidden | S::UIState_LockedByGame;

    // b hidden: the walk goes on to c.
    m_items[1]->setIsDisplay(false);
    frame(0.016f);
    ASSERT_FALSE(m_items[1]->getIsDisplay());
    EXPECT_EQ(m_menu->getChildComponentByDirection(m_items[0], Vec2d(1, 0)), m_items[2]);
    m_items[1]->setIsDisplay(true);
    frame(0.016f);
    frame(0.016f);

    // c's right neighbour a is locked and lies to the left: the geometric
    // search runs leftward from a and finds nothing further left; from c the
    // answer is then c's nearest to the left of a... none, so c stays.
    m_items[0]->setIsLocked(true, S::UIState_LockedByGame);
    EXPECT_EQ(
        m_menu->getChildComponentToDirection(m_items[2], Vec2d(1, 0), true, S::UIState_Item, forbidden, 0.5f, nullptr),
        m_items[2]);
    // From b toward +x, explicit neighbour c passes the filter.
    EXPECT_EQ(
        m_menu->getChildComponentToDirection(m_items[1], Vec2d(1, 0), true, S::UIState_Item, forbidden, 0.5f, nullptr),
        m_items[2]);
}

TEST_F(UIFixture, ClosedRingOfHiddenNeighboursEnds)
{
    buildMenu();
    show();
    // b and c point at each other and are both hidden: the walk from a ends.
    m_items[0]->setNeighbours(StringID(), StringID("b"), StringID(), StringID());
    m_items[1]->setNeighbours(StringID(), StringID("c"), StringID(), StringID());
    m_items[2]->setNeighbours(StringID(), StringID("b"), StringID(), StringID());
    m_items[1]->setIsDisplay(false);
    m_items[2]->setIsDisplay(false);
    frame(0.016f);
    EXPECT_EQ(m_menu->getChildComponentByDirection(m_items[0], Vec2d(1, 0)), nullptr);
}

// ---------------------------------------------------------------- items

TEST_F(UIFixture, ItemHooksReportChangesAndValidateRefusals)
{
    buildMenu();
    show();
    UIItemBasic& item = *m_items[0];
    EXPECT_TRUE(item.onSelected(true));
    EXPECT_FALSE(item.onSelected(true));
    EXPECT_TRUE(item.hasState(S::UIState_Down));

    EXPECT_TRUE(item.onValidate(true, 0));
    EXPECT_TRUE(item.hasState(S::UIState_ValidatePressed | S::UIState_Activating));
    // Held: a second press is refused but still activates.
    EXPECT_FALSE(item.onValidate(true, 0));
    EXPECT_TRUE(item.onValidate(false, 0));
    // Released without a press: nothing, any activation ends.
    EXPECT_FALSE(m_items[1]->onValidate(false, 0));
    EXPECT_FALSE(m_items[1]->hasState(S::UIState_Activating));

    // Locked: refused, activation shake still runs.
    item.setIsLocked(true, S::UIState_LockedByGame);
    EXPECT_FALSE(item.onValidate(true, 0));
    EXPECT_TRUE(item.hasState(S::UIState_Activating));
    EXPECT_GT(item.getActivateShake().getProgress(), -1.0f);
}

// Counts the generic events that reach an actor, by id.
struct GenericRecorder : IEventListener
{
    void onEvent(Event* event) override { ids.push_back(static_cast<EventGeneric*>(event)->getId()); }
    std::vector<StringID> ids;
};

TEST_F(UIFixture, ValidatePressFiresBothSendersUnlessTheItemShowsLocked)
{
    m_events.RegisterObject<EventGeneric>(EventGeneric::GetClassCRCStatic());
    buildMenu();
    show();
    UIItemBasic& item = *m_items[0];
    GenericRecorder recorder;
    item.getActor()->registerEvent(EventGeneric::GetClassCRCStatic(), &recorder);
    for (EventSender* sender : {&item.getValidateSender(), &item.getValidateSender2()})
    {
        auto* event = new EventGeneric();
        event->setId(StringID(sender == &item.getValidateSender() ? "first" : "second"));
        sender->setEvent(event);
        sender->m_once = false;
    }

    struct Case
    {
        const char* name;
        u32 bits;
        bool fires;
    };
    const Case cases[] = {
        {"unlocked", 0, true},
        {"refused by the base but not locked", S::UIState_NotSelectable, true},
        {"locked", S::UIState_LockedByGame, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        recorder.ids.clear();
        item.onValidate(false, 0);
        item.setStateBits(S::UIState_NotSelectable, false);
        item.setIsLocked(false, S::UIState_LockedByGame);
        if (c.bits == S::UIState_LockedByGame)
            item.setIsLocked(true, S::UIState_LockedByGame);
        else
            item.setStateBits(c.bits, true);
        item.onValidate(true, 0);
        const std::vector<StringID> both = {StringID("first"), StringID("second")};
        EXPECT_EQ(recorder.ids, c.fires ? both : std::vector<StringID>());
        item.onValidate(false, 0); // releases fire nothing
        EXPECT_EQ(recorder.ids.size(), c.fires ? 2u : 0u);
    }
    item.getActor()->unregisterEvent(EventGeneric::GetClassCRCStatic(), &recorder);
}

TEST_F(UIFixture, RenderBoxFollowsSelectionAndSitsOnItsShadowWhileDown)
{
    m_itemTemplate.m_materialAngleSelected = Angle(0.5f);
    m_itemTemplate.m_materialAngleUnselected = Angle(-0.25f);
    m_itemTemplate.m_animateScale = false;
    buildMenu();
    RenderBoxComponent* box = addShadowBox();
    Actor* actor = m_items[0]->getActor();
    m_items[0]->onActorLoaded(Pickable::HotReloadType_None);
    m_items[0]->onFinalizeLoad();
    show();
    const Vec2d rest = actor->get2DPos();
    EXPECT_EQ(box->m_uvRotation, Angle(-0.25f));

    // Selected: the material turns and the item is down on its shadow.
    ASSERT_TRUE(m_items[0]->onSelected(true));
    EXPECT_EQ(box->m_uvRotation, Angle(0.5f));
    EXPECT_TRUE(box->m_refreshUVAnim);
    EXPECT_EQ(actor->get2DPos(), rest + Vec2d(3.0f, 4.0f));
    EXPECT_EQ(box->getBoxShadowOffset(), Vec3d(0.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_items[0]->onSelected(false));
    EXPECT_EQ(actor->get2DPos(), rest);
    EXPECT_EQ(box->getBoxShadowOffset(), Vec3d(3.0f, 4.0f, 0.0f));
    EXPECT_EQ(box->m_uvRotation, Angle(-0.25f));
}

TEST_F(UIFixture, InvertedItemRestsOnItsShadowAndRisesWhenDown)
{
    m_itemTemplate.m_animateScale = false;
    m_itemTemplate.m_invertDownShadow = true;
    buildMenu();
    RenderBoxComponent* box = addShadowBox();
    Actor* actor = m_items[0]->getActor();
    // The authored place is (0, 50); the item scale is 2 x 0.5, so the
    // shadow offset (3, 4) moves it by (6, 2).
    actor->setScale(Vec2d(2.0f, 0.5f));
    actor->storeCurrentTransformationToInitial();
    m_items[0]->onActorLoaded(Pickable::HotReloadType_None);
    m_items[0]->onFinalizeLoad();
    show();
    // Up (at load): moved onto its shadow, which is no longer drawn.
    EXPECT_EQ(actor->get2DPos(), Vec2d(6.0f, 52.0f));
    EXPECT_EQ(box->getBoxShadowOffset(), Vec3d(0.0f, 0.0f, 0.0f));
    // Down: it rises back to its place and the shadow shows again.
    ASSERT_TRUE(m_items[0]->onSelected(true));
    EXPECT_EQ(actor->get2DPos(), Vec2d(0.0f, 50.0f));
    EXPECT_EQ(box->getBoxShadowOffset(), Vec3d(3.0f, 4.0f, 0.0f));
    ASSERT_TRUE(m_items[0]->onSelected(false));
    EXPECT_EQ(actor->get2DPos(), Vec2d(6.0f, 52.0f));
    EXPECT_EQ(box->getBoxShadowOffset(), Vec3d(0.0f, 0.0f, 0.0f));
}

TEST_F(UIFixture, LockingReachesTheSubtree)
{
    buildMenu();
    m_menu->setIsLocked(true, S::UIState_LockedByGame);
    for (UIItemBasic* item : m_items)
    {
        EXPECT_TRUE(item->getIsLocked());
        EXPECT_TRUE(item->hasState(S::UIState_LockedByParent));
    }
    m_items[1]->setIsLocked(true, S::UIState_LockedByGame);
    m_menu->setIsLocked(false, S::UIState_LockedByGame);
    EXPECT_FALSE(m_items[0]->getIsLocked());
    EXPECT_FALSE(m_items[0]->hasState(S::UIState_LockedByParent));
    EXPECT_TRUE(m_items[1]->getIsLocked());
}

TEST_F(UIFixture, LockedLooksTakeColourAndAlpha)
{
    m_itemTemplate.m_lockColor = Color(1, 0, 0, 1);
    m_itemTemplate.m_selectColor = Color(0, 1, 0, 1);
    buildMenu();
    // Each item shows a mesh-vertex component of two animation slots.
    AnimMeshVertexComponent* slots[3] = {};
    for (u32 i = 0; i < 3; ++i)
    {
        Actor* actor = m_items[i]->getActor();
        slots[i] = new AnimMeshVertexComponent();
        slots[i]->getInstances().resize(2, SingleAnimData());
        actor->addComponent(slots[i]);
        slots[i]->setActor(actor);
        m_items[i]->onActorLoaded(Pickable::HotReloadType_None);
    }
    show();
    m_items[0]->setIsLocked(true, S::UIState_LockedByGame);
    m_items[1]->setIsLocked(true, S::UIState_LockedByScreen);
    m_items[2]->setIsLocked(true, S::UIState_LockedByGame);
    m_items[2]->onSelected(true);
    frame(0.016f);
    EXPECT_EQ(m_items[0]->getShownColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m_items[0]->getShownAlpha(), 0.4f);
    // Locked by the screen: the locked colour, alpha 1.
    EXPECT_EQ(m_items[1]->getShownColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(m_items[1]->getShownAlpha(), 1.0f);
    // Selected wins over locked.
    EXPECT_EQ(m_items[2]->getShownColor(), Color(0, 1, 0, 1));
    // The locked look writes 1 into every slot; the selected look none.
    const u32 expected[3] = {1u, 1u, 0u};
    for (u32 i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_EQ(slots[i]->getSlotCount(), 2u);
        EXPECT_EQ(slots[i]->getSlotValue(0), expected[i]);
        EXPECT_EQ(slots[i]->getSlotValue(1), expected[i]);
    }
}

TEST_F(UIFixture, StateColourAndLockedAlphaReachTheNamedComponents)
{
    m_itemTemplate.m_lockColor = Color(1, 0, 0, 1);
    m_itemTemplate.m_lockedAlpha = 0.25f;
    buildMenu();
    // a: animation, mesh-vertex and particle components; b the same, told
    // not to use the locked alphas.
    AnimLightComponent_Template animTemplate;
    struct Parts
    {
        AnimLightComponent* anim;
        AnimMeshVertexComponent* amv;
        ParticleGeneratorComponent* particles;
    } parts[2];
    for (u32 i = 0; i < 2; ++i)
    {
        Actor* actor = m_items[i]->getActor();
        parts[i] = {new AnimLightComponent(), new AnimMeshVertexComponent(), new ParticleGeneratorComponent()};
        for (GraphicComponent* g :
             {static_cast<GraphicComponent*>(parts[i].anim), static_cast<GraphicComponent*>(parts[i].amv),
              static_cast<GraphicComponent*>(parts[i].particles)})
        {
            actor->addComponent(g);
            g->setActor(actor);
        }
        parts[i].anim->setTemplate(&animTemplate);
        m_items[i]->onActorLoaded(Pickable::HotReloadType_None);
        m_items[i]->setIsLocked(true, S::UIState_LockedByGame);
    }
    UITextBox_Template textTemplate;
    auto* text = new UITextBox();
    text->setTemplate(&textTemplate);
    Actor* b = m_items[1]->getActor();
    b->addComponent(text);
    text->setActor(b);
    m_items[1]->onActorLoaded(Pickable::HotReloadType_None);
    m_items[1]->setUseLockedItemTextAlpha(false);
    parts[1].anim->setAlpha(0.5f);
    show();
    text->setAlpha(0.5f);
    frame(0.016f);
    for (u32 i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        // The animation component alone takes the state colour.
        EXPECT_EQ(parts[i].anim->getGFXPrimitiveParam().m_colorFactor, Color(1, 0, 0, 1));
        EXPECT_EQ(parts[i].amv->getGFXPrimitiveParam().m_colorFactor, Color(1, 1, 1, 1));
        EXPECT_EQ(parts[i].particles->getGFXPrimitiveParam().m_colorFactor, Color(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(parts[i].particles->getAlpha(), 1.0f);
    }
    EXPECT_FLOAT_EQ(parts[0].anim->getAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(parts[0].amv->getAlpha(), 0.25f);
    // Without the locked alphas nothing is written.
    EXPECT_FLOAT_EQ(parts[1].anim->getAlpha(), 0.5f);
    EXPECT_FLOAT_EQ(parts[1].amv->getAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(text->getAlpha(), 0.5f);
}

TEST_F(UIFixture, StateColourAndItemAlphaAreWrittenEveryUpdate)
{
    // Each state colour has an alpha of its own.
    m_itemTemplate.m_selectColor = Color(0.0f, 1.0f, 0.0f, 0.5f);
    m_itemTemplate.m_lockColor = Color(1.0f, 0.0f, 0.0f, 0.25f);
    m_itemTemplate.m_unselectColor = Color(0.2f, 0.4f, 0.6f, 0.75f);
    buildMenu();
    AnimLightComponent_Template animTemplate;
    AnimLightComponent* anims[3] = {};
    for (u32 i = 0; i < 3; ++i)
    {
        Actor* actor = m_items[i]->getActor();
        anims[i] = new AnimLightComponent();
        actor->addComponent(anims[i]);
        anims[i]->setActor(actor);
        anims[i]->setTemplate(&animTemplate);
        m_items[i]->onActorLoaded(Pickable::HotReloadType_None);
    }
    show();
    m_items[0]->onSelected(true);
    m_items[1]->setIsLocked(true, S::UIState_LockedByGame);
    const struct
    {
        Color colour;
        f32 alpha;
    } expected[3] = {{m_itemTemplate.m_selectColor, 1.0f},
                     {m_itemTemplate.m_lockColor, m_itemTemplate.m_lockedAlpha},
                     {m_itemTemplate.m_unselectColor, 1.0f}};
    // The second round follows another writer that changed both: the item
    // writes them again although its own look did not change.
    for (u32 round = 0; round < 2; ++round)
    {
        frame(0.016f);
        for (u32 i = 0; i < 3; ++i)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << " item " << i);
            EXPECT_EQ(anims[i]->getGFXPrimitiveParam().m_colorFactor, expected[i].colour);
            EXPECT_FLOAT_EQ(anims[i]->getAlpha(), expected[i].alpha);
            GFXPrimitiveParam param = anims[i]->getGFXPrimitiveParam();
            param.m_colorFactor = Color(0.1f, 0.1f, 0.1f, 0.9f);
            anims[i]->setGFXPrimitiveParam(param);
            anims[i]->setAlpha(0.3f);
        }
    }
}

TEST_F(UIFixture, ItemAlphaLeavesTheShowAndHideFadesTheirAlpha)
{
    // The item fades in over 0.5 s and out over 0.25 s; its menu shows at
    // once.
    m_itemTemplate.setDurations(0.5f, 0.25f);
    buildMenu();
    RenderBoxComponent* box = addBox();
    m_items[0]->onActorLoaded(Pickable::HotReloadType_None);
    m_items[0]->setUseTransition(true, false);
    m_menu->setIsDisplay(true);
    ASSERT_EQ(displayState(m_items[0]), u32(S::UIState_Showing));
    EXPECT_FLOAT_EQ(box->getAlpha(), 0.0f);
    // One step of 0.05 s: alpha 0.05 / 0.5, sent as sin(alpha pi / 2).
    frame(0.05f);
    ASSERT_EQ(displayState(m_items[0]), u32(S::UIState_Showing));
    EXPECT_FLOAT_EQ(box->getAlpha(), std::sin(0.05f / 0.5f * MTH_PIBY2));
    for (u32 i = 0; i < 40 && displayState(m_items[0]) == S::UIState_Showing; ++i)
        frame(0.05f);
    ASSERT_EQ(displayState(m_items[0]), u32(S::UIState_Displayed));
    EXPECT_FLOAT_EQ(box->getAlpha(), 1.0f);

    // Shown: the item's alpha holds again, whoever wrote another one.
    box->setAlpha(0.3f);
    frame(0.05f);
    EXPECT_FLOAT_EQ(box->getAlpha(), 1.0f);

    // Hiding: one step takes the alpha to 1 - 0.05 / 0.25.
    m_items[0]->setIsDisplay(false);
    ASSERT_EQ(displayState(m_items[0]), u32(S::UIState_Hiding));
    frame(0.05f);
    ASSERT_EQ(displayState(m_items[0]), u32(S::UIState_Hiding));
    EXPECT_FLOAT_EQ(box->getAlpha(), std::sin((1.0f - 0.05f / 0.25f) * MTH_PIBY2));
}

// ---------------------------------------------------------------- menus

TEST_F(UIFixture, DirectionInputsMoveThePadCursorWithAGamePad)
{
    buildMenu();
    m_menu->setDefaultItemId(StringID("a"));
    show();
    EXPECT_EQ(m_manager.m_padCursorItem, m_items[0]);
    EXPECT_EQ(m_menu->computeNextItem(Vec2d(1, 0), 0, 0), m_items[1]);
    // Locked by the game: passed over; locked by the parent only: reachable.
    m_items[1]->setIsLocked(true, S::UIState_LockedByGame);
    EXPECT_EQ(m_menu->computeNextItem(Vec2d(1, 0), 0, 0), m_items[2]);
    m_items[1]->setIsLocked(false, S::UIState_LockedByGame);
    m_items[1]->setIsLocked(true, S::UIState_LockedByParent);
    EXPECT_EQ(m_menu->computeNextItem(Vec2d(1, 0), 0, 0), m_items[1]);
    EXPECT_EQ(UIMenu::getInputDirection(StringID(UIMenu::InputUp)), Vec2d(0, -1));
    EXPECT_EQ(UIMenu::getInputDirection(StringID(UIMenu::InputRight)), Vec2d(1, 0));
}

TEST_F(UIFixture, TapSelectsOnBeginAndValidatesOnEnd)
{
    buildMenu();
    show();
    TouchDataList touches;
    TouchData touch;
    touch.screenPos = Vec2d(100, 50);
    touch.state = TouchData::State_Began;
    touches.push_back(touch);
    m_menu->onTouchInput(touches, 0);
    EXPECT_EQ(m_menu->getSelectedItem(), m_items[1]);
    touches[0].state = TouchData::State_Ended;
    m_menu->onTouchInput(touches, 0);
    EXPECT_EQ(m_menu->getValidateItem(true), m_items[1]);
    m_menu->resetValidateState();
    EXPECT_EQ(m_menu->getValidateItem(true), nullptr);
    EXPECT_EQ(m_menu->getSelectedItem(), nullptr);

    // Begin on b, move off to c, end on c: nothing validated, b deselected.
    touches[0].state = TouchData::State_Began;
    m_menu->onTouchInput(touches, 0);
    touches[0].screenPos = Vec2d(200, 50);
    touches[0].state = TouchData::State_Moved;
    m_menu->onTouchInput(touches, 0);
    EXPECT_EQ(m_menu->getSelectedItem(), nullptr);
    EXPECT_FALSE(m_items[1]->hasState(S::UIState_Selected));
    touches[0].state = TouchData::State_Ended;
    m_menu->onTouchInput(touches, 0);
    EXPECT_EQ(m_menu->getValidateItem(true), nullptr);
}

TEST_F(UIFixture, ValidateBackAndTheirRefusals)
{
    buildMenu();
    m_menu->setBackItemId(StringID("c"));
    show();
    EXPECT_NE(m_menu->getMenuType() & UIMenu::MenuType_HasBackItem, 0u);

    m_menu->select(m_items[0]);
    EXPECT_TRUE(m_menu->valide(1, StringID("validate")));
    EXPECT_EQ(m_menu->getValidateItem(true), m_items[0]);
    EXPECT_EQ(m_menu->getValidateItemControllerID(), 1);
    // The engine's answer getter reads the register.
    EXPECT_EQ(static_cast<UIMenuInterface*>(m_menu)->getValidateItem(), m_items[0]);
    m_menu->resetValidateState();

    // Validating the back item goes back.
    m_menu->select(m_items[2]);
    EXPECT_TRUE(m_menu->valide(0, StringID()));
    EXPECT_EQ(m_menu->getBackItem(true), m_items[2]);
    EXPECT_EQ(m_menu->getValidateItem(true), nullptr);
    m_menu->resetValidateState();

    // A locked menu refuses; back refused on a menu that cannot go back
    // validates the fallback item.
    m_menu->setIsLocked(true, S::UIState_LockedByGame);
    EXPECT_FALSE(m_menu->valide(0, StringID()));
    m_menu->setIsLocked(false, S::UIState_LockedByGame);
    m_menu->setCanBack(false);
    m_menu->setBackFallbackItem(m_items[1]->getActor()->getRef());
    EXPECT_FALSE(m_menu->back(0, StringID()));
    EXPECT_EQ(m_menu->getValidateItem(true), m_items[1]);
    EXPECT_TRUE(m_items[1]->hasState(S::UIState_ValidatePressed));

    // A menu without a back item validates an item without a name.
    m_menu->resetValidateState();
    m_menu->setBackItemId(StringID());
    m_items[0]->getActor()->setUserFriendly(String8());
    m_menu->select(m_items[0]);
    EXPECT_TRUE(m_menu->valide(0, StringID()));
    EXPECT_EQ(m_menu->getValidateItem(true), m_items[0]);
}

// ---------------------------------------------------------------- generators

TEST(UIUtils, PulseSettlesAndPulses)
{
    PulseGenerator pulse;
    pulse.setup(1.0f, 1.0f, 1.2f, 0.0f, FLT_MAX);
    pulse.reset();
    // Settled: one change right after the reset, none afterwards.
    EXPECT_TRUE(pulse.update(true, 0.1f));
    EXPECT_FALSE(pulse.update(true, 0.1f));
    // A half period of 0 jumps to phase 0.5 while pulsing and back to 0.
    EXPECT_TRUE(pulse.update(false, 0.1f));
    EXPECT_FLOAT_EQ(pulse.getPhase(), 0.5f);
    EXPECT_NEAR(pulse.getValue(), 1.1f, 1e-5f);
    EXPECT_TRUE(pulse.update(true, 0.1f));
    EXPECT_FLOAT_EQ(pulse.getPhase(), 0.0f);
    EXPECT_FLOAT_EQ(pulse.getValue(), 1.0f);

    // A timed pulse peaks at phase 1 and settles back at twice the speed.
    pulse.setup(1.0f, 1.0f, 1.2f, 0.5f, FLT_MAX);
    pulse.reset();
    pulse.update(false, 0.5f);
    EXPECT_NEAR(pulse.getValue(), 1.2f, 1e-5f);
    pulse.update(true, 0.125f);
    EXPECT_NEAR(pulse.getPhase(), 0.5f, 1e-5f);
    // The level moves by at most speed x dt.
    pulse.setup(0.0f, 1.0f, 1.0f, 0.5f, 2.0f);
    pulse.reset();
    pulse.update(false, 0.1f);
    EXPECT_NEAR(pulse.getLevel(), 0.2f, 1e-6f);
}

TEST(UIUtils, ShakeDecaysAndEnds)
{
    ShakeGenerator shake;
    shake.setup(1.0f, 1.1f, 0.0f, 4);
    shake.reset();
    // Duration 0: ends at its first update with progress 1 and the base.
    EXPECT_FALSE(shake.update(0.016f));
    EXPECT_EQ(shake.getProgress(), 1.0f);
    EXPECT_EQ(shake.getValue(), 1.0f);

    shake.setup(1.0f, 1.1f, 0.15f, 4);
    shake.reset();
    EXPECT_TRUE(shake.update(0.03f));
    const f32 t = 0.2f;
    const f32 expected = 1.0f + (1 - t) * (1 - t) * std::sin(MTH_PI * t * 4 / 0.15f) * 0.1f;
    EXPECT_NEAR(shake.getValue(), expected, 1e-5f);
    // 0.4, 0.6, 0.8 go on; 1.0 ends at progress 1.
    u32 steps = 1;
    while (shake.update(0.03f))
        ++steps;
    EXPECT_EQ(steps, 4u);
    EXPECT_EQ(shake.getProgress(), 1.0f);
}

// ---------------------------------------------------------------- a drawn frame

// A pad that reports a game pad connected.
class PadInput : public InputAdapter
{
public:
    bool isGamePadConnected() override { return true; }
};

// Lets the test set the 2D render size the adapter flips 2D quads against.
struct Viewport2DAccess : GFXAdapter_OpenGLES2
{
    static constexpr auto member() { return &Viewport2DAccess::m_viewport2D; }
};

constexpr u32 FrameW = 320;
// 16:9, so that the items keep their authored height.
constexpr u32 FrameH = 180;

class UIMenuFrame : public Test::GLAdapterTest, public UIScene
{
protected:
    UIMenuFrame() : GLAdapterTest(FrameW, FrameH) {}

    void SetUp() override
    {
        GLAdapterTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        viewScreenPixels(m_pass);
        bindWhiteTexture();
        f32(&viewport)[4] = static_cast<GFXAdapter*>(m_adapter)->*Viewport2DAccess::member();
        viewport[2] = static_cast<f32>(FrameW);
        viewport[3] = static_cast<f32>(FrameH);
        m_previousInput = Singletons::m_this->m_inputAdapter;
        Singletons::m_this->m_inputAdapter = &m_pad;
    }
    void TearDown() override
    {
        Singletons::m_this->m_inputAdapter = m_previousInput;
        GLAdapterTest::TearDown();
    }

    // Every enabled item as a 60 x 20 quad centred on its actor, scaled by
    // the actor's scale, in the colour and alpha it gave its graphics.
    std::vector<u8> drawFrame()
    {
        clearToBlue();
        DrawCallContext dc(&m_primitive);
        for (UIItemBasic* item : m_items)
        {
            const Actor* actor = item->getActor();
            if (!actor->isEnabled() || !actor->hasStatus(Pickable::Status_Active))
                continue;
            const Vec2d size = Vec2d(60.0f, 20.0f) * actor->getScale();
            const Vec2d pos = actor->get2DPos() + Vec2d(40.0f, 0.0f) - size * 0.5f;
            const Color& c = item->getShownColor();
            auto byte = [](f32 v) { return static_cast<u32>(v * 255.0f + 0.5f); };
            // Vertex colours hold red in the lowest byte.
            const u32 packed =
                (byte(item->getShownAlpha()) << 24) | (byte(c.m_b) << 16) | (byte(c.m_g) << 8) | byte(c.m_r);
            m_adapter->drawQuad2D(dc, pos.x, pos.y, size.x, size.y, 0.0f, 0.0f, Vec2d(0, 0), packed, nullptr, nullptr,
                                  nullptr);
        }
        return readBack();
    }

    // The colour of the pixel at x, counted down from the top.
    static u32 at(const std::vector<u8>& pixels, u32 x, u32 yFromTop)
    {
        return ZOR::Test::pixelAt(pixels, FrameW, x, FrameH - 1 - yFromTop) & 0xFFFFFF00u;
    }

    PadInput m_pad;
    InputAdapter* m_previousInput = nullptr;
    RenderPassContext m_pass;
    GFXPrimitiveParam m_param;
    PrimitiveContext m_primitive{&m_pass, &m_param};
};

TEST_F(UIMenuFrame, ThreeItemMenuDrawnAndNavigatedByDirections)
{
    constexpr u32 White = 0xFFFFFF00u;
    constexpr u32 Green = 0x00FF0000u;
    constexpr u32 Blue = 0x0000FF00u;
    m_itemTemplate.m_selectColor = Color(0, 1, 0, 1);
    m_itemTemplate.m_animateScale = false;
    buildMenu();
    m_menu->setDefaultItemId(StringID("a"));
    show();
    ASSERT_EQ(m_manager.m_padCursorItem, m_items[0]);

    // Hidden menu: nothing drawn. Shown: three white items on blue.
    std::vector<u8> pixels = drawFrame();
    for (u32 x : {40u, 140u, 240u})
        EXPECT_EQ(at(pixels, x, 50), White) << x;
    EXPECT_EQ(at(pixels, 90, 50), Blue);

    // Right twice: the pad cursor walks a -> b -> c; the selection follows
    // and c shows in the selected colour.
    for (u32 step = 0; step < 2; ++step)
    {
        m_menu->onInput(0, 1.0f, StringID(UIMenu::InputRight));
        m_menu->select(static_cast<UIItem*>(dynamic_cast<UIComponent*>(m_manager.m_padCursorItem)));
        frame(0.016f);
    }
    EXPECT_EQ(m_manager.m_padCursorItem, m_items[2]);
    pixels = drawFrame();
    EXPECT_EQ(at(pixels, 40, 50), White);
    EXPECT_EQ(at(pixels, 240, 50), Green);
    // Right again: no wrap, c stays.
    m_menu->onInput(0, 1.0f, StringID(UIMenu::InputRight));
    EXPECT_EQ(m_manager.m_padCursorItem, m_items[2]);

    // Hidden again: the items leave the frame.
    m_menu->setIsDisplay(false);
    frame(0.016f);
    pixels = drawFrame();
    EXPECT_EQ(at(pixels, 240, 50), Blue);
}
} // namespace
} // namespace ZOR
