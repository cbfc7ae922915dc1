// The scope fire order: a tap orders a shot (not in look mode), the shot is
// checked one update after the order and the good target wins an overlap,
// the recoil refuses orders and sends its ready event once, a drag steers
// the view and the limit and move events fire on their edges, and the look
// mode reports the view's horizontal place to the linked children.

#include "CombatWorld.h"

#include "LKF/GPE/LKF_ViewportComponent.h"
#include "LKF/GPE/ScopeFireOrder.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIMenu.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

#include <string>
#include <vector>

using namespace ZOR;
using namespace ZOR::CombatWorldTest;

namespace
{
using Scope = LKF_ScopeFireOrder;

// The designer events broadcast, by their slot, in order.
struct SlotLog : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* generic = IRTTIObject::SafeDynamicCast<EventGeneric>(event, EventGeneric::GetClassCRCStatic()))
            slots.push_back(generic->getId().getId() - 1000u);
    }
    u32 count(u32 slot) const
    {
        u32 n = 0;
        for (u32 s : slots)
            n += s == slot ? 1u : 0u;
        return n;
    }
    std::vector<u32> slots;
};

struct FloatInputLog : IEventListener
{
    void onEvent(Event* event) override
    {
        if (const auto* input =
                IRTTIObject::SafeDynamicCast<EventSetFloatInput>(event, EventSetFloatInput::GetClassCRCStatic()))
            values.push_back(input->getValue());
    }
    std::vector<f32> values;
};

class ScopeFireOrderTest : public CombatWorld
{
protected:
    void SetUp() override
    {
        CombatWorld::SetUp();
        m_previousBroadcasts = Singletons::get().m_eventManager;
        Singletons::get().m_eventManager = &m_broadcasts;
        m_broadcasts.registerEvent(EventGeneric::GetClassCRCStatic(), &m_log);
        m_tpl.m_moveLimits = Vec2d(1.0f, 1.0f);
        m_tpl.m_moveSpeed = 1.0f;
        m_tpl.m_recoilTime = 0.5f;
    }
    void TearDown() override
    {
        if (m_scope != nullptr)
        {
            m_scope->onBecomeInactive();
            m_scope->onStartDestroy(false);
        }
        m_broadcasts.unregisterEvent(EventGeneric::GetClassCRCStatic(), &m_log);
        Singletons::get().m_eventManager = m_previousBroadcasts;
        CombatWorld::TearDown();
    }
    void tagLink(Actor* from, const Actor* to, const char* tag)
    {
        LinkComponent* links = from->GetComponent<LinkComponent>();
        if (links == nullptr)
            links = add<LinkComponent>(from);
        LinkComponent::TagValue value;
        value.m_tag = StringID(tag);
        links->addChild(ObjectPath(to->getUserFriendly())).addTag(value);
    }
    static void box(Actor* actor, f32 half)
    {
        const Vec3d p = actor->getPos();
        actor->setAABB(AABB(Vec2d(p.x - half, p.y - half), Vec2d(p.x + half, p.y + half)));
    }
    // A scope with a view at (0, 0), a visor, and the targets asked for
    // (both at the view's place unless moved).
    Scope* scope(u32 mode = Scope::Mode_Fire, bool withVisor = true)
    {
        Actor* owner = placed("scope", Vec3d(0.0f, 0.0f, 0.0f));
        m_view = placed("view", Vec3d(0.0f, 0.0f, 0.0f));
        tagLink(owner, m_view, "viewport");
        if (withVisor)
        {
            m_visor = placed("visor", Vec3d(0.0f, 0.0f, 0.0f));
            box(m_visor, 0.5f);
            tagLink(owner, m_visor, "visor");
        }
        m_good = placed("good", Vec3d(0.0f, 0.0f, 0.0f));
        box(m_good, 0.5f);
        tagLink(owner, m_good, "goodtarget");
        m_bad = placed("bad", Vec3d(0.0f, 0.0f, 0.0f));
        box(m_bad, 0.5f);
        tagLink(owner, m_bad, "badtarget");
        m_scope = add<Scope>(owner, &m_tpl);
        m_scope->m_mode = mode;
        for (u32 slot = 0; slot < Scope::Evt_Count; ++slot)
        {
            auto* event = new EventGeneric();
            event->setId(StringID(1000u + slot));
            m_scope->setEvent(static_cast<Scope::EventSlot>(slot), event);
        }
        m_scope->onFinalizeLoad();
        m_scope->onBecomeActive();
        m_scope->activateScope(true);
        m_log.slots.clear();
        return m_scope;
    }
    void touch(u32 state, const Vec2d& at)
    {
        TouchDataList touches;
        TouchData data;
        data.state = state;
        data.screenPos = at;
        touches.push_back(data);
        m_scope->Receive(touches);
    }
    void tap(f32 held)
    {
        touch(TouchData::State_Began, Vec2d(0.0f, 0.0f));
        m_scope->Update(held);
        touch(TouchData::State_Ended, Vec2d(0.0f, 0.0f));
    }

    EventManager m_broadcasts;
    EventManager* m_previousBroadcasts = nullptr;
    SlotLog m_log;
    LKF_ScopeFireOrder_Template m_tpl;
    Scope* m_scope = nullptr;
    Actor* m_view = nullptr;
    Actor* m_visor = nullptr;
    Actor* m_good = nullptr;
    Actor* m_bad = nullptr;
};

// Switching on lays the linked view over the whole screen.
TEST_F(ScopeFireOrderTest, SwitchingOnLaysTheViewOverTheWholeScreen)
{
    Scope* s = scope();
    s->activateScope(false);
    auto* layout = add<LKF_ViewportComponent>(m_view);
    layout->m_layout = LKF_ViewportComponent::Layout_BottomRight;
    layout->initViewport();
    ASSERT_NE(layout->m_viewportSize, Vec2d(1.0f, 1.0f));
    s->activateScope(true);
    EXPECT_EQ(layout->m_layout, LKF_ViewportComponent::Layout_FullScreen);
    EXPECT_EQ(layout->m_viewportCenter, Vec2d(0.5f, 0.5f));
    EXPECT_EQ(layout->m_viewportSize, Vec2d(1.0f, 1.0f));
    EXPECT_EQ(layout->m_oldViewportMinX, 0.0f);
    EXPECT_EQ(layout->m_oldViewportMaxX, 1.0f);
    EXPECT_EQ(layout->m_oldViewportMinY, 0.0f);
    EXPECT_EQ(layout->m_oldViewportMaxY, 1.0f);
}

TEST_F(ScopeFireOrderTest, SwitchingFindsTheLinksAndSendsItsEventsOnce)
{
    Scope* s = scope();
    EXPECT_EQ(s->getViewActor().getActor(), m_view);
    EXPECT_EQ(s->getVisorActor().getActor(), m_visor);
    EXPECT_EQ(s->getGoodTarget().getActor(), m_good);
    ASSERT_EQ(s->getBadTargets().size(), 1u);
    s->activateScope(true);
    EXPECT_TRUE(m_log.slots.empty()) << "already on";
    s->activateScope(false);
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_Deactivated, Scope::Evt_ScopeExit}));
}

TEST_F(ScopeFireOrderTest, ATapOrdersAShotCheckedOneUpdateLaterAndTheGoodTargetWins)
{
    Scope* s = scope();
    s->m_shotDelay = 0.0f;
    tap(0.3f);
    EXPECT_TRUE(m_log.slots.empty());
    s->Update(0.1f);
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_Fire, Scope::Evt_FireFollow, Scope::Evt_FireEnd}))
        << "the update that takes the order only starts the shot timer";
    EXPECT_TRUE(s->isShotPending());
    m_log.slots.clear();
    s->Update(0.1f);
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_GoodTargetHit})) << "good and bad overlap: good first";
    m_log.slots.clear();

    // An order during the recoil is refused.
    tap(0.1f);
    s->Update(0.1f);
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_FireRefused}));
    m_log.slots.clear();
    for (int i = 0; i < 10; ++i)
        s->Update(0.1f);
    EXPECT_EQ(m_log.count(Scope::Evt_Ready), 1u);
    EXPECT_EQ(m_log.count(Scope::Evt_GoodTargetDelayed), 1u) << "after goodTargetSoundDelay";
    EXPECT_TRUE(s->isReady());
}

TEST_F(ScopeFireOrderTest, ReadinessComesOneUpdateAfterTheRecoilTime)
{
    Scope* s = scope();
    tap(0.1f);
    s->Update(0.25f); // the order: recoil 0.25
    s->Update(0.25f); // recoil 0.5
    EXPECT_FALSE(s->isReady());
    EXPECT_EQ(m_log.count(Scope::Evt_Ready), 0u);
    s->Update(0.25f);
    EXPECT_TRUE(s->isReady());
    EXPECT_EQ(m_log.count(Scope::Evt_Ready), 1u);
}

TEST_F(ScopeFireOrderTest, LongPressesAndLookModeOrderNothing)
{
    struct Case
    {
        u32 mode;
        f32 held;
    };
    for (const Case c : {Case{Scope::Mode_Fire, 0.4f}, Case{Scope::Mode_Look, 0.1f}})
    {
        Scope* s = scope(c.mode);
        tap(c.held);
        s->Update(0.1f);
        EXPECT_EQ(m_log.count(Scope::Evt_Fire), 0u) << c.mode << " " << c.held;
        EXPECT_FALSE(s->isShotPending());
        s->onBecomeInactive();
        s->onStartDestroy(false);
        m_scope = nullptr;
    }
}

TEST_F(ScopeFireOrderTest, MissesWithoutAVisorOrWhenItCoversNothing)
{
    for (bool withVisor : {false, true})
    {
        Scope* s = scope(Scope::Mode_Fire, withVisor);
        m_good->setPos(Vec3d(5.0f, 0.0f, 0.0f));
        m_bad->setPos(Vec3d(-5.0f, 0.0f, 0.0f));
        tap(0.1f);
        s->Update(0.1f);
        s->Update(0.1f);
        EXPECT_EQ(m_log.count(Scope::Evt_Miss), 1u) << withVisor;
        EXPECT_EQ(m_log.count(Scope::Evt_MissExtra), 1u);
        EXPECT_EQ(m_log.count(Scope::Evt_GoodTargetHit), 0u);
        s->onBecomeInactive();
        s->onStartDestroy(false);
        m_scope = nullptr;
    }
}

TEST_F(ScopeFireOrderTest, ABadHitTriggersTheTargetsLinkedActors)
{
    Scope* s = scope();
    m_good->setPos(Vec3d(5.0f, 0.0f, 0.0f));
    Recorder triggered;
    Actor* crate = placed("crate", Vec3d(9.0f, 0.0f, 0.0f));
    crate->registerEvent(EventTrigger::GetClassCRCStatic(), &triggered);
    crate->registerEvent(EventGeneric::GetClassCRCStatic(), &triggered);
    link(m_bad, crate);
    tap(0.1f);
    s->Update(0.1f);
    s->Update(0.1f);
    EXPECT_EQ(triggered.classes,
              (std::vector<u32>{EventTrigger::GetClassCRCStatic(), EventGeneric::GetClassCRCStatic()}));
    std::vector<u32> tail(m_log.slots.end() - 2, m_log.slots.end());
    EXPECT_EQ(tail, (std::vector<u32>{Scope::Evt_BadTargetExtra, Scope::Evt_BadTargetHit}));
}

TEST_F(ScopeFireOrderTest, ADragSteersTheViewAndTheEdgeEventsFireOnce)
{
    Scope* s = scope();
    touch(TouchData::State_Began, Vec2d(0.0f, 0.0f));
    touch(TouchData::State_Moved, Vec2d(5.0f, 0.0f));
    EXPECT_EQ(s->getStick(), Vec2d(1.0f, 0.0f)) << "clamped to one";
    s->Update(0.5f);
    EXPECT_FLOAT_EQ(m_view->getPos().x, 0.5f);
    EXPECT_FLOAT_EQ(m_visor->getPos().x, 0.5f) << "the visor follows the view";
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_StartMove, Scope::Evt_StartMoveExtra}));
    m_log.slots.clear();
    s->Update(0.5f);
    s->Update(0.5f);
    s->Update(0.5f);
    EXPECT_FLOAT_EQ(m_view->getPos().x, 0.5f) << "the next step reaches the limit: blocked";
    EXPECT_EQ(m_log.slots, (std::vector<u32>{Scope::Evt_LimitReached, Scope::Evt_LimitReachedExtra, Scope::Evt_StopMove,
                                             Scope::Evt_StopMoveExtra}));
    s->activateScope(false);
    EXPECT_EQ(m_view->getPos(), Vec3d(0.0f, 0.0f, 0.0f)) << "back home when switched off";
}

TEST_F(ScopeFireOrderTest, LookModeReportsTheHorizontalPlace)
{
    Scope* s = scope(Scope::Mode_Look);
    FloatInputLog inputs;
    Actor* child = placed("needle", Vec3d(0.0f, 0.0f, 0.0f));
    child->registerEvent(EventSetFloatInput::GetClassCRCStatic(), &inputs);
    link(s->getActor(), child);
    touch(TouchData::State_Began, Vec2d(0.0f, 0.0f));
    touch(TouchData::State_Moved, Vec2d(-1.0f, 1.0f));
    s->Update(0.5f);
    EXPECT_FLOAT_EQ(m_view->getPos().x, -0.5f);
    EXPECT_FLOAT_EQ(m_view->getPos().y, 0.0f) << "vertical movement locked";
    ASSERT_FALSE(inputs.values.empty());
    EXPECT_FLOAT_EQ(inputs.values.back(), 0.25f) << "(-0.5 + 1) / 2";
}
// The visor menu: a button of it, and the menu with its buttons by id.
class VisorButton : public UIItem
{
public:
    explicit VisorButton(u32 id) : UIItemInterface(StringID(id)) {}
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    bool shown = false;
};

class VisorMenu : public UIMenuBasic
{
public:
    VisorMenu() : UIItemInterface(StringID(Scope::VisorMenuId))
    {
        for (u32 id : {Scope::FireButtonId, Scope::ExitButtonId})
            buttons[id] = std::make_unique<VisorButton>(id);
    }
    StringID getFriendlyID() const override { return getID(); }
    void setIsDisplay(bool display) override { shown = display; }
    bool getIsDisplay() const override { return shown; }
    UIComponent* getChildComponent(const StringID& id, bool) const override
    {
        const auto found = buttons.find(id.getId());
        return found != buttons.end() ? found->second.get() : nullptr;
    }
    std::map<u32, std::unique_ptr<VisorButton>> buttons;
    bool shown = false;
};

// Without a pad, switching on shows the visor menu stacked over the game and
// letting touches through, the fire button only outside look mode.
TEST_F(ScopeFireOrderTest, TheVisorMenuIsStackedAndLetsTouchesThrough)
{
    UIMenuManager menus;
    UIMenuManager* previous = Singletons::m_this->m_menuManager;
    Singletons::m_this->m_menuManager = &menus;
    for (u32 mode : {static_cast<u32>(Scope::Mode_Fire), static_cast<u32>(Scope::Mode_Look)})
    {
        SCOPED_TRACE(mode);
        VisorMenu visor;
        menus.registerUIMenu(&visor);
        Scope* s = scope(mode);
        EXPECT_TRUE(visor.shown);
        const u32 bits = UIMenuInterface::Type_Stacked | UIMenuInterface::Type_TouchesThrough;
        EXPECT_EQ(visor.getMenuType() & bits, bits);
        EXPECT_EQ(visor.buttons[Scope::FireButtonId]->shown, mode != Scope::Mode_Look);
        EXPECT_TRUE(visor.buttons[Scope::ExitButtonId]->shown);
        s->activateScope(false);
        EXPECT_FALSE(visor.shown);
        s->onBecomeInactive();
        s->onStartDestroy(false);
        m_scope = nullptr;
        menus.unregisterUIMenu(&visor);
    }
    Singletons::m_this->m_menuManager = previous;
}

// The scope takes its touches with the interface's listeners: it runs while
// the players are locked, over the game.
TEST_F(ScopeFireOrderTest, TouchesAreTakenWithTheInterfaceListeners)
{
    struct ScopeInput : InputAdapter
    {
    } input;
    InputAdapter* previous = Singletons::get().m_inputAdapter;
    Singletons::get().m_inputAdapter = &input;
    TouchSurfacesManager& touches = input.getTouchSurfacesManager();
    Scope* s = scope();
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Interface), 1u);
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Gameplay), 0u);
    s->onBecomeInactive();
    EXPECT_EQ(touches.getListenerCount(TouchSurfacesManager::Environment_Interface), 0u);
    Singletons::get().m_inputAdapter = previous;
}
} // namespace
