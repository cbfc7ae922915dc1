#include "LKF/GPE/ScopeFireOrder.h"

#include <cmath>

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/GPE/LKF_ViewportComponent.h"
#include "LKF/Interaction/InteractionManager.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "engine/singleton/Singletons.h"
#include "engine/zinput/TouchSurfacesManager.h"
#include "engine/zinput/ZInputManager.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/GameplayEvents.h"

namespace ZOR
{
namespace
{
const char* const k_scopeEventNames[LKF_ScopeFireOrder::Evt_Count] = {
    "fireEvent",           "goodTargetHitEvent", "badTargetHitEvent",      "missEvent",
    "scopeEnterEvent",     "scopeExitEvent",     "limitReachedEvent",      "startMoveEvent",
    "stopMoveEvent",       "fireFollowEvent",    "goodTargetDelayedEvent", "badTargetExtraEvent",
    "missExtraEvent",      "activatedEvent",     "deactivatedEvent",       "limitReachedExtraEvent",
    "startMoveExtraEvent", "stopMoveExtraEvent", "fireEndEvent",           "readyEvent",
    "fireRefusedEvent",
};

ZInputManager* scopeInputManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_inputManager : nullptr;
}

bool scopeKeyboardOpen()
{
    // State 1 is the keyboard's closed state.
    const InputAdapter* adapter = InputAdapter::getptr();
    return adapter != nullptr && adapter->getVirtualKeyboardState() != 1;
}

f32 scopeClampUnit(f32 v)
{
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

Vec2d scopeDrag(const Vec2d& from, const Vec2d& to)
{
    return Vec2d(scopeClampUnit(to.x - from.x), scopeClampUnit(to.y - from.y));
}

// Touching edges count as an overlap.
bool scopeBoxesOverlap(const AABB& a, const AABB& b)
{
    return !(a.getMax().x < b.getMin().x || b.getMax().x < a.getMin().x || a.getMax().y < b.getMin().y ||
             b.getMax().y < a.getMin().y);
}
} // namespace

LKF_ScopeFireOrder::~LKF_ScopeFireOrder()
{
    // Destroyed without the destruction steps, it leaves no listener behind.
    stopListening();
    if (m_gamePadListened)
    {
        if (EventManager* events = GameManagerServices::eventManager())
            events->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
        m_gamePadListened = false;
    }
    for (Event*& event : m_events)
    {
        delete event;
        event = nullptr;
    }
}

void LKF_ScopeFireOrder::setEvent(EventSlot slot, Event* event)
{
    if (slot >= Evt_Count)
        return;
    if (m_events[slot] != event)
        delete m_events[slot];
    m_events[slot] = event;
}

void LKF_ScopeFireOrder::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("moveVisorTexture", m_moveVisorTexture);
    serializer->Serialize("mode", m_mode);
    serializer->Serialize("shotDelay", m_shotDelay);
    serializer->Serialize("goodTargetSoundDelay", m_goodTargetSoundDelay);
    for (u32 i = 0; i < Evt_Count; ++i)
        serializer->SerializeObject(k_scopeEventNames[i], m_events[i], getEventFactory(), flags);
}

void LKF_ScopeFireOrder_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("moveLimits", m_moveLimits);
    serializer->Serialize("stickDeadZone", m_stickDeadZone);
    serializer->Serialize("moveSpeed", m_moveSpeed);
    serializer->Serialize("visorDepthOffset", m_visorDepthOffset);
    serializer->Serialize("visorTextureDepthOffset", m_visorTextureDepthOffset);
    serializer->Serialize("recoilTime", m_recoilTime);
}

const LKF_ScopeFireOrder_Template* LKF_ScopeFireOrder::getScopeTemplate() const
{
    return getTemplateAs<LKF_ScopeFireOrder_Template>();
}

void LKF_ScopeFireOrder::onFinalizeLoad()
{
    m_scopeActive = false;
    if (m_actor == nullptr)
        return;
    m_linkComponent = m_actor->GetComponent<LinkComponent>();
    m_actor->registerEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
    if (EventManager* events = GameManagerServices::eventManager(); events != nullptr && !m_gamePadListened)
    {
        events->registerEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
        m_gamePadListened = true;
    }
}

void LKF_ScopeFireOrder::onStartDestroy(bool)
{
    if (m_gamePadListened)
    {
        if (EventManager* events = GameManagerServices::eventManager())
            events->unregisterEvent(LKF_EventActivateGamePad::GetClassCRCStatic(), this);
        m_gamePadListened = false;
    }
    if (m_actor == nullptr)
        return;
    m_actor->unregisterEvent(EventActivate::GetClassCRCStatic(), this);
    m_actor->unregisterEvent(EventTrigger::GetClassCRCStatic(), this);
}

void LKF_ScopeFireOrder::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    if (!m_listening)
    {
        if (ZInputManager* input = scopeInputManager())
            input->AddListener(this, ZInputManager::Category_Gameplay);
        // The interface's listeners: the scope runs over the game while the
        // players are locked.
        if (InputAdapter* adapter = InputAdapter::getptr())
            adapter->getTouchSurfacesManager().addListener(this, ObjectRef(), 0,
                                                           TouchSurfacesManager::Environment_Interface);
        m_listening = true;
    }
    m_badTargets.clear();
    m_viewActor = ActorRef();
    m_visorActor = ActorRef();
    m_goodTarget = ActorRef();
    m_visorTextureActor = ActorRef();
    m_enterActor = ActorRef();
    m_exitActor = ActorRef();
    if (m_linkComponent != nullptr)
    {
        static const StringID tagViewport("viewport");
        static const StringID tagVisor("visor");
        static const StringID tagVisorTexture("visortexture");
        static const StringID tagOnEnter("onenter");
        static const StringID tagOnExit("onexit");
        static const StringID tagBadTarget("badtarget");
        static const StringID tagGoodTarget("goodtarget");
        for (const LinkComponent::ChildEntry& entry : m_linkComponent->getChildren())
        {
            Pickable* object = m_linkComponent->getChildObject(entry.m_path);
            Actor* linked = object != nullptr ? object->DynamicCast<Actor>(Actor::GetClassCRCStatic()) : nullptr;
            if (linked == nullptr)
                continue;
            if (entry.hasTag(tagViewport))
            {
                m_viewActor = linked->getRef();
                m_viewHome = linked->getPos();
            }
            else if (entry.hasTag(tagVisor))
                m_visorActor = linked->getRef();
            else if (entry.hasTag(tagVisorTexture))
                m_visorTextureActor = linked->getRef();
            else if (entry.hasTag(tagOnEnter))
                m_enterActor = linked->getRef();
            else if (entry.hasTag(tagOnExit))
                m_exitActor = linked->getRef();
            else if (entry.hasTag(tagBadTarget))
                m_badTargets.push_back(linked->getRef());
            else if (entry.hasTag(tagGoodTarget))
                m_goodTarget = linked->getRef();
        }
    }
    m_touchStart = Vec2d(0.0f, 0.0f);
    m_touchCurrent = Vec2d(0.0f, 0.0f);
    m_fireRequested = false;
    m_exitRequested = false;
    m_touchTime = 0.0f;
}

void LKF_ScopeFireOrder::stopListening()
{
    if (!m_listening)
        return;
    if (ZInputManager* input = scopeInputManager())
        input->RemoveListener(this);
    if (InputAdapter* adapter = InputAdapter::getptr())
        adapter->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Interface);
    m_listening = false;
}

void LKF_ScopeFireOrder::onBecomeInactive()
{
    activateScope(false);
    stopListening();
    ActorComponent::onBecomeInactive();
}

void LKF_ScopeFireOrder::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event->IsClassCRC(EventActivate::GetClassCRCStatic()))
        activateScope(true);
    else if (const auto* trigger = event->DynamicCast<EventTrigger>(EventTrigger::GetClassCRCStatic()))
        activateScope(trigger->getActivated());
    else if (const auto* pad =
                 event->DynamicCast<LKF_EventActivateGamePad>(LKF_EventActivateGamePad::GetClassCRCStatic()))
    {
        if (m_scopeActive)
            showVisorMenu(!pad->getConnected());
    }
}

void LKF_ScopeFireOrder::showVisorMenu(bool show)
{
    UIMenuManager* menus = GameManagerServices::menuManager();
    if (menus == nullptr)
        return;
    if (!show)
    {
        menus->hideUIMenu(StringID(VisorMenuId));
        m_visorMenu = nullptr;
        return;
    }
    UIMenuInterface* menu = menus->getUIMenu(StringID(VisorMenuId));
    if (menu == nullptr)
        return;
    // Stacked over the game, and letting the touches through to the scope.
    menu->addMenuType(UIMenuInterface::Type_Stacked | UIMenuInterface::Type_TouchesThrough);
    m_visorMenu = menus->showUIMenu(menu);
    if (m_visorMenu == nullptr)
        return;
    if (UIItemInterface* fire = m_visorMenu->getChildComponent(StringID(FireButtonId), true))
        fire->setIsDisplay(m_mode != Mode_Look);
    if (UIItemInterface* exit = m_visorMenu->getChildComponent(StringID(ExitButtonId), true))
        exit->setIsDisplay(true);
}

void LKF_ScopeFireOrder::broadcastEvent(EventSlot slot)
{
    Event* event = m_events[slot];
    if (event == nullptr)
        return;
    if (m_actor != nullptr)
        event->setSender(m_actor->getRef());
    GameManagerServices::broadcast(*event);
}

void LKF_ScopeFireOrder::sendEventTo(EventSlot slot, Actor* receiver)
{
    Event* event = m_events[slot];
    if (event == nullptr)
        return;
    if (receiver == nullptr)
    {
        broadcastEvent(slot);
        return;
    }
    if (m_actor != nullptr)
        event->setSender(m_actor->getRef());
    receiver->onEvent(event);
}

void LKF_ScopeFireOrder::activateScope(bool on)
{
    if (on == m_scopeActive)
        return;
    m_scopeActive = on;
    const bool pad = GameManagerServices::padConnected();
    if (on)
    {
        if (!pad)
            showVisorMenu(true);
        broadcastEvent(Evt_Activated);
        sendEventTo(Evt_ScopeEnter, m_enterActor.getActor());
    }
    else
    {
        if (!pad)
            showVisorMenu(false);
        broadcastEvent(Evt_Deactivated);
        sendEventTo(Evt_ScopeExit, m_exitActor.getActor());
    }

    LKF_EventLockPlayers lock;
    lock.setLock(on);
    lock.setHide(on);
    lock.setFacing(LKF_EventLockPlayers::keep);
    lock.setAllowMenusWhileLocked(true);
    if (m_actor != nullptr)
        lock.setSender(m_actor->getRef());
    GameManagerServices::broadcast(lock);

    if (Actor* view = m_viewActor.getActor())
    {
        LKF_EventActivateViewport viewport;
        viewport.setActive(on);
        if (m_actor != nullptr)
            viewport.setSender(m_actor->getRef());
        view->onEvent(&viewport);
        // The scope's view covers the whole screen.
        if (auto* layout = view->GetComponent<LKF_ViewportComponent>())
        {
            layout->m_layout = LKF_ViewportComponent::Layout_FullScreen;
            layout->m_oldViewportMinX = 0.0f;
            layout->m_oldViewportMaxX = 1.0f;
            layout->m_oldViewportMinY = 0.0f;
            layout->m_oldViewportMaxY = 1.0f;
            layout->m_viewportCenter = Vec2d(0.5f, 0.5f);
            layout->m_viewportSize = Vec2d(1.0f, 1.0f);
            layout->updateView();
        }
        if (!on)
            view->setPos(m_viewHome);
    }
}

void LKF_ScopeFireOrder::Receive(u32, f32 rawValue, const StringID& rawAction)
{
    if (!m_scopeActive)
        return;
    f32 value = rawValue;
    StringID action = rawAction;
    TranslateKeyboardGameplayActions(rawValue, rawAction, value, action);
    switch (action.getId())
    {
    case GameActions::PressButtonA:
        m_fireRequested = true;
        break;
    case GameActions::PressButtonB:
        m_exitRequested = true;
        break;
    case GameActions::MoveX:
    case GameActions::CamX:
        m_stick.x = value;
        break;
    case GameActions::Right:
        m_stick.x = 1.0f;
        break;
    case GameActions::Left:
        m_stick.x = -1.0f;
        break;
    case GameActions::StopX:
    case GameActions::StopXAlt:
        m_stick.x = 0.0f;
        break;
    case GameActions::MoveY:
    case GameActions::CamY:
        m_stick.y = value;
        break;
    case GameActions::Up:
        m_stick.y = 1.0f;
        break;
    case GameActions::Down:
        m_stick.y = -1.0f;
        break;
    case GameActions::StopY:
    case GameActions::StopYAlt:
        m_stick.y = 0.0f;
        break;
    default:
        break;
    }
}

void LKF_ScopeFireOrder::Receive(const TouchDataList& touches)
{
    if (!m_scopeActive || m_viewActor.getActor() == nullptr || scopeKeyboardOpen() || m_actor == nullptr)
        return;
    for (const TouchData& touch : touches)
    {
        const Vec3d world = TouchData::getWorldPos(touch.screenPos, m_actor->getDepth());
        const Vec2d point(world.x, world.y);
        switch (touch.state)
        {
        case TouchData::State_Began:
            m_touchStart = point;
            m_touchCurrent = point;
            m_touchTime = 0.0f;
            break;
        case TouchData::State_Moved:
            m_touchCurrent = point;
            m_stick = scopeDrag(m_touchStart, m_touchCurrent);
            break;
        case TouchData::State_Ended:
            if (m_touchTime <= TapTime)
                m_fireRequested = m_mode != Mode_Look;
            m_stick = Vec2d(0.0f, 0.0f);
            m_touchCurrent = Vec2d(0.0f, 0.0f);
            break;
        default:
            break;
        }
    }
}

void LKF_ScopeFireOrder::moveView(f32 dt, Actor* view)
{
    const LKF_ScopeFireOrder_Template* tpl = getScopeTemplate();
    const f32 deadZone = tpl != nullptr ? tpl->m_stickDeadZone : 0.0f;
    const f32 speed = tpl != nullptr ? tpl->m_moveSpeed : 0.0f;
    const Vec2d limits = tpl != nullptr ? tpl->m_moveLimits : Vec2d(0.0f, 0.0f);
    if (std::fabs(m_stick.x) <= deadZone)
        m_stick.x = 0.0f;
    if (std::fabs(m_stick.y) <= deadZone)
        m_stick.y = 0.0f;

    const Vec3d current = view->getPos();
    const f32 step = speed * dt;
    const f32 dx = m_stick.x * step;
    const f32 dy = m_stick.y * step;
    Vec3d candidate(current.x + dx, current.y + dy, current.z);
    const Vec3d offset(candidate.x - m_viewHome.x, candidate.y - m_viewHome.y, candidate.z - m_viewHome.z);

    bool blocked = false;
    bool moves = false;
    if (std::fabs(offset.x) >= limits.x)
    {
        candidate.x = current.x;
        blocked = true;
    }
    else if (dx != 0.0f)
        moves = true;
    if (std::fabs(offset.y) >= limits.y)
    {
        candidate.y = current.y;
        blocked = true;
    }
    else if (dy != 0.0f)
        moves = true;

    const bool offsetNonZero = offset.x != 0.0f || offset.y != 0.0f || offset.z != 0.0f;
    if (offsetNonZero && blocked)
    {
        if (!m_atLimit)
        {
            m_atLimit = true;
            broadcastEvent(Evt_LimitReached);
            broadcastEvent(Evt_LimitReachedExtra);
        }
    }
    else
        m_atLimit = false;

    if (offsetNonZero && moves)
    {
        if (!m_moving)
        {
            m_moving = true;
            broadcastEvent(Evt_StartMove);
            broadcastEvent(Evt_StartMoveExtra);
        }
    }
    else if (m_moving)
    {
        m_moving = false;
        broadcastEvent(Evt_StopMove);
        broadcastEvent(Evt_StopMoveExtra);
    }

    if (m_mode == Mode_Look && m_linkComponent != nullptr)
    {
        candidate.y = current.y;
        const f32 range = std::fabs(limits.x);
        f32 value = 0.0f;
        if (range > 0.0f)
        {
            const f32 shifted = offset.x + range;
            value = (shifted < 2.0f * range ? shifted : 2.0f * range) / (2.0f * range);
        }
        EventSetFloatInput input;
        input.setInputId(StringID(LookInputId));
        input.setValue(value);
        if (m_actor != nullptr)
            input.setSender(m_actor->getRef());
        if (EventDelayHandler* delays = EventDelayHandler::s_instance)
            delays->sendEventToChildren(m_linkComponent, &input, false, false);
        else
            m_linkComponent->sendEventToChildren(&input, false);
    }
    view->setPos(candidate);
}

void LKF_ScopeFireOrder::fireOrder()
{
    if (!m_ready)
    {
        broadcastEvent(Evt_FireRefused);
        return;
    }
    broadcastEvent(Evt_Fire);
    if (m_events[Evt_Fire] != nullptr && m_linkComponent != nullptr)
        m_linkComponent->sendEventToChildren(m_events[Evt_Fire], StringID("onfire"));
    broadcastEvent(Evt_FireFollow);
    m_shotTimer = 0.0f;
    m_shotPending = true;
    m_ready = false;
    m_recoilTimer = 0.0f;
    broadcastEvent(Evt_FireEnd);
}

void LKF_ScopeFireOrder::handleButtons()
{
    if (m_visorMenu != nullptr)
    {
        if (UIItemInterface* item = m_visorMenu->getValidateItem())
        {
            const StringID id = item->getFriendlyID();
            if (id == StringID(FireButtonId))
                m_fireRequested = true;
            else if (id == StringID(ExitButtonId))
                m_exitRequested = true;
            m_visorMenu->resetValidateState();
        }
    }
    if (m_fireRequested)
    {
        m_fireRequested = false;
        if (m_mode != Mode_Look)
            fireOrder();
    }
    else if (m_exitRequested)
    {
        activateScope(false);
        if (Actor* view = m_viewActor.getActor())
            view->setPos(m_viewHome);
        m_exitRequested = false;
    }
}

Actor* LKF_ScopeFireOrder::coveredTarget() const
{
    const Actor* visor = m_visorActor.getActor();
    if (visor == nullptr)
        return nullptr;
    const AABB& box = visor->getAABB();
    if (Actor* good = m_goodTarget.getActor(); good != nullptr && scopeBoxesOverlap(box, good->getAABB()))
        return good;
    for (const ActorRef& ref : m_badTargets)
        if (Actor* bad = ref.getActor(); bad != nullptr && scopeBoxesOverlap(box, bad->getAABB()))
            return bad;
    return nullptr;
}

void LKF_ScopeFireOrder::hitTarget(Actor* target)
{
    bool bad = false;
    for (const ActorRef& ref : m_badTargets)
        if (ref == target->getRef())
            bad = true;
    const EventSlot hitSlot = bad ? Evt_BadTargetHit : Evt_GoodTargetHit;

    const LinkComponent* targetLinks = target->GetComponent<LinkComponent>();
    if (targetLinks != nullptr && m_linkComponent != nullptr)
    {
        for (const LinkComponent::ChildEntry& entry : targetLinks->getChildren())
        {
            Pickable* object = m_linkComponent->getChildObject(entry.m_path);
            Actor* linked = object != nullptr ? object->DynamicCast<Actor>(Actor::GetClassCRCStatic()) : nullptr;
            if (linked == nullptr)
                continue;
            EventTrigger trigger;
            trigger.setActivated(true);
            if (m_actor != nullptr)
            {
                trigger.setActivator(m_actor->getRef());
                trigger.setSender(m_actor->getRef());
            }
            linked->onEvent(&trigger);
            if (m_events[hitSlot] != nullptr)
                sendEventTo(hitSlot, linked);
        }
    }
    if (bad)
    {
        broadcastEvent(Evt_BadTargetExtra);
        broadcastEvent(Evt_BadTargetHit);
    }
    else
    {
        m_soundPending = true;
        m_soundTimer = 0.0f;
        broadcastEvent(Evt_GoodTargetHit);
    }
}

void LKF_ScopeFireOrder::checkShot()
{
    if (Actor* target = coveredTarget())
        hitTarget(target);
    else
    {
        broadcastEvent(Evt_Miss);
        broadcastEvent(Evt_MissExtra);
    }
    m_shotPending = false;
    m_shotTimer = 0.0f;
}

void LKF_ScopeFireOrder::Update(f32 dt)
{
    m_touchTime += dt;
    if (!GameManagerServices::padConnected())
        m_stick = m_touchCurrent == Vec2d(0.0f, 0.0f) ? Vec2d(0.0f, 0.0f) : scopeDrag(m_touchStart, m_touchCurrent);

    Actor* view = m_viewActor.getActor();
    if (m_scopeActive && view != nullptr)
    {
        moveView(dt, view);
        handleButtons();
    }

    const LKF_ScopeFireOrder_Template* tpl = getScopeTemplate();
    view = m_viewActor.getActor();
    if (Actor* visor = m_visorActor.getActor(); view != nullptr && visor != nullptr)
    {
        const Vec3d at = view->getPos();
        visor->setPos(Vec3d(at.x, at.y, at.z + (tpl != nullptr ? tpl->m_visorDepthOffset : 0.0f)));
        if (Actor* texture = m_visorTextureActor.getActor(); m_moveVisorTexture != 0 && texture != nullptr)
            texture->setPos(Vec3d(at.x, at.y, at.z + (tpl != nullptr ? tpl->m_visorTextureDepthOffset : 0.0f)));
    }

    if (m_mode == Mode_Look)
        return;
    if (!m_ready)
    {
        const f32 recoilTime = tpl != nullptr ? tpl->m_recoilTime : 2.0f;
        if (m_recoilTimer < recoilTime)
            m_recoilTimer += dt;
        else
        {
            m_ready = true;
            broadcastEvent(Evt_Ready);
        }
    }
    if (m_shotPending)
    {
        if (m_shotTimer > m_shotDelay)
            checkShot();
        else
            m_shotTimer += dt;
    }
    if (m_soundPending)
    {
        if (m_soundTimer > m_goodTargetSoundDelay)
        {
            broadcastEvent(Evt_GoodTargetDelayed);
            m_soundPending = false;
            m_soundTimer = 0.0f;
        }
        else
            m_soundTimer += dt;
    }
}
} // namespace ZOR
