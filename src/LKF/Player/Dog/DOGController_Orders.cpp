#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/GPE/Letter.h"
#include "LKF/GPE/Lever.h"
#include "LKF/Interaction/InGameInteraction.h"
#include "LKF/Interaction/InteractionManager.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/math/AABB.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/View.h"
#include "engine/events/EventManager.h"
#include "engine/events/TriggerEvents.h"
#include "engine/sound/SoundComponent.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"

#include <cmath>

namespace ZOR
{
namespace
{
using namespace DogOrders;

// Item types the dog does not leave once it waits at them.
bool holdsWaitingDog(u32 itemType)
{
    return itemType == 9 || itemType == 16 || itemType == 20 || itemType == 21;
}

// An interactive of this item type is a carriable item the dog is sent to.
constexpr u32 ItemTypeBasket = 22;
// Item types refused while a level-design order holds the dog, and refused
// while invisible.
constexpr u32 ItemTypeHeldByOrders = 15;
constexpr u32 ItemTypeVisibleOnly = 8;
constexpr f32 InvisibleAlpha = 0.00001f;
constexpr f32 MaxOrderDepthGap = 1.0f;

bool isAlive(const Actor& actor)
{
    return actor.hasStatus(Pickable::Status_Active) && !actor.hasStatus(Pickable::Status_DestructionRequested);
}

// The view interactives are projected through for their buttons.
View* projectionView()
{
    return View::m_currentView != nullptr ? View::m_currentView : View::m_mainView;
}

bool projectToScreen(const Vec3d& world, Vec3d& screen)
{
    View* view = projectionView();
    if (view == nullptr)
        return false;
    view->compute3DTo2D(world, screen);
    return true;
}

// Strictly inside the graphics screen.
bool isInsideScreen(const Vec3d& point)
{
    const GFXAdapter* gfx = GFXAdapter::getptr();
    if (gfx == nullptr)
        return false;
    return point.x > 0.0f && point.x < static_cast<f32>(gfx->getScreenWidth()) && point.y > 0.0f &&
           point.y < static_cast<f32>(gfx->getScreenHeight());
}

InGameInteraction* interactionOf(const ActorRef& ref)
{
    InteractionManager* manager = InteractionManager::s_instance;
    return manager != nullptr ? manager->GetInteractionFromRef(ref) : nullptr;
}

void playButtonAnim(Actor& button, const StringID& anim)
{
    if (AnimLightComponent* component = button.GetComponent<AnimLightComponent>())
        component->setAnim(anim);
}

void setButtonScale(Actor& button, f32 scale)
{
    button.setScale(Vec2d(scale, scale));
}

// A shown button's scale on touch devices: 128, larger on the large device
// class.
f32 touchButtonScale()
{
    const SystemAdapter* system = SystemAdapter::getptr();
    const u32 deviceClass = system != nullptr ? system->getDeviceInfo().sizeClass : 0;
    const u32 deviceId = LKF_Tavish::s_deviceIdSource != nullptr ? LKF_Tavish::s_deviceIdSource() : 0;
    return LKF_Tavish::touchBubbleScale(deviceClass, deviceId).x;
}

// The interaction's point in the world plus its interactive's dog-button
// offset.
Vec3d buttonWorldPoint(const InGameInteraction& interaction, const LKF_InteractiveGenComponent& interactive)
{
    Vec3d point = interaction.getPositionAndOffset();
    point.x += interactive.getThirdButtonOffset().x;
    point.y += interactive.getThirdButtonOffset().y;
    return point;
}

// Hides the button while it overlaps a view; otherwise shows it again and
// keeps it over its interactive.
void placeBouton(BoutonConfig& bouton, Actor& button)
{
    const Vec2d at = button.get2DPos();
    const Vec2d half(ViewTestHalfSide, ViewTestHalfSide);
    if (AIUtils::isOverlapedByView(AABB(at - half, at + half)))
    {
        AIUtils::setAlpha(&button, 0.0f);
        bouton.m_hiddenByView = true;
        return;
    }
    if (bouton.m_hiddenByView)
    {
        bouton.m_hiddenByView = false;
        AIUtils::setAlpha(&button, 1.0f);
    }
    const InGameInteraction* interaction = interactionOf(bouton.m_interaction);
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(bouton.m_interaction);
    Vec3d screen;
    if (interaction != nullptr && interactive != nullptr &&
        projectToScreen(buttonWorldPoint(*interaction, *interactive), screen))
        button.setPos(Vec3d(screen.x, screen.y, button.getDepth()));
}

void startClosing(BoutonConfig& bouton)
{
    bouton.m_shown = false;
    bouton.m_pressed = false;
    bouton.m_closing = true;
    bouton.m_timer = 0.0f;
    if (InGameInteraction* interaction = interactionOf(bouton.m_interaction))
        interaction->m_mask &= ~InGameInteraction::Mask_DogButton;
    bouton.m_interaction = ActorRef();
}

// The dog obeys an order to the target: it walks to goal, unlimited.
void obeyTowards(DOGController& dog, const ActorRef& target, const Vec2d& goal)
{
    dog.SetActivity(DOG_Activity_Obey);
    dog.m_obeyTarget = target;
    dog.m_obeyTargetPos = goal;
    dog.m_visionTarget = goal;
    dog.m_targetPos = goal;
    dog.m_targetReached = false;
    dog.m_roamMinX = -FLT_MAX;
    dog.m_roamMaxX = FLT_MAX;
}

using GameManagerServices::broadcast;
} // namespace

// ---- accepting orders

bool DOGController::CanAcceptOrder() const
{
    switch (m_activity)
    {
    case DOG_Activity_Grabbing:
    case DOG_Activity_GoDepth:
    case DOG_Activity_Pulling:
    case DOG_Activity_Locked:
    case DOG_Activity_Activate:
    case DOG_Activity_Exchange:
        return false;
    case DOG_Activity_Slave:
        return m_canBeSlaved;
    case DOG_Activity_Obey:
        if (m_currentState == &m_stateWaitOrder && m_stateWaitOrder.m_phase == DOG_State_WaitOrder::k_phaseWalk)
        {
            const LKF_InteractiveGenComponent* target = LKF_InteractiveGenComponent::of(m_obeyTarget);
            return target == nullptr || !holdsWaitingDog(target->getItemType());
        }
        return true;
    default:
        return true;
    }
}

bool DOGController::IsInWaitingOrder() const
{
    return m_activity == DOG_Activity_Obey && m_currentState == &m_stateWaitOrder &&
           m_stateWaitOrder.m_phase < DOG_State_WaitOrder::k_phasePause;
}

void DOGController::CancelObeyOrder(const Vec2d&)
{
    if (!m_orderVisionActive || m_actor == nullptr)
        return;
    LKF_EventObey event;
    event.setOrderKind(LKF_EventObey::hideTargets);
    event.setSender(m_master);
    event.setActivator(m_master);
    m_actor->onEvent(&event);
}

void DOGController::UpdateBufferedOrder()
{
    if (m_actor == nullptr || m_bufferedOrder.getActor() == nullptr || !CanAcceptOrder())
        return;
    LKF_EventObey event;
    event.setOrderKind(LKF_EventObey::act);
    event.setSender(m_bufferedOrder);
    event.setActivator(m_bufferedOrder);
    m_actor->onEvent(&event);
}

// ---- carrying orders out

bool DOGController::DogOrderIsSameAsLastOne(const ActorRef& target)
{
    if (target != m_lastOrderTarget)
    {
        m_lastOrderTarget = target;
        return false;
    }
    // Sent again to the character it disturbs, from its other side: the
    // disturbing starts over.
    if (target == m_ldTarget && m_currentAction == &m_actionDoAction && m_doActionKind == DOG_DoAction_Disturb)
    {
        const Actor* master = m_master.getActor();
        const Actor* targetActor = target.getActor();
        if (master != nullptr && targetActor != nullptr && m_actor != nullptr)
        {
            const f32 x = targetActor->get2DPos().x;
            if ((x - m_actor->get2DPos().x) * (x - master->get2DPos().x) > 0.0f)
            {
                m_stateDoAction.setPhase(0);
                return false;
            }
        }
    }
    return true;
}

void DOGController::DogOrderAction(const ActorRef& target)
{
    if (target.isValid() && target == m_dangerSource)
    {
        if (const Actor* danger = target.getActor())
            m_visionTarget = danger->get2DPos();
        SetActivity(DOG_Activity_Refuse);
        return;
    }
    if (m_fxController != nullptr)
        m_fxController->playFX(StringID(FxOrder));
    LKF_EventPetOrder petOrder;
    petOrder.setPetting(false);

    for (BoutonConfig& bouton : m_boutons)
    {
        if (!target.isValid() || bouton.m_interaction != target)
            continue;
        if (bouton.m_shown)
        {
            bouton.m_pressed = true;
            bouton.m_shown = false;
            bouton.m_closing = false;
            bouton.m_timer = 0.0f;
        }
        break;
    }

    const Actor* targetActor = target.getActor();
    if (targetActor != nullptr && m_actor != nullptr && targetActor != m_actor)
    {
        m_activityTime = 0.0f;
        const Vec2d dogPos = m_actor->get2DPos();
        Vec2d goal = targetActor->get2DPos();
        if (std::fabs(targetActor->getDepth() - m_actor->getDepth()) > MaxOrderDepthGap)
        {
            m_lastOrderTarget = ActorRef();
            SetActivity(DOG_Activity_Refuse);
        }
        else if (target == m_master)
        {
            // Called back: the dog stops a little short of its master, on
            // its own side.
            petOrder.setPetting(true);
            m_lastOrderTarget = ActorRef();
            const Vec2d toMaster(goal.x - dogPos.x, goal.y - dogPos.y);
            const f32 length = toMaster.norm();
            if (length >= 0.00001f)
                goal =
                    Vec2d(goal.x - toMaster.x * (CallBackGap / length), goal.y - toMaster.y * (CallBackGap / length));
            obeyTowards(*this, m_master, goal);
        }
        else if (!DogOrderIsSameAsLastOne(target))
            obeyTowards(*this, target, goal);
    }
    broadcast(petOrder);
}

// ---- order mode

void DOGController::DogOrderActiveVision(bool on)
{
    m_orderVisionActive = on;
    if (Actor* afx = m_afxActor.getActor())
    {
        if (AFXPostProcessComponent* post = afx->GetComponent<AFXPostProcessComponent>())
        {
            EventPause resume;
            resume.setPause(false);
            afx->onEvent(&resume);
            EventSetFloatInput colour;
            colour.setInputId(StringID("Color"));
            colour.setValue(1.0f);
            afx->onEvent(&colour);
            // The blur goes, the colour setting is order mode's own effect.
            post->m_blur.m_use = false;
            post->m_colorSetting.m_use = on;
        }
    }
    if (SoundComponent* sound = m_actor != nullptr ? m_actor->GetComponent<SoundComponent>() : nullptr)
        sound->playSound(StringID(on ? SoundOrderModeOn : SoundOrderModeOff));
    if (on)
        DogOrderSpawnInterest();
    else
        DogOrderCleanInterest();
}

bool DOGController::DogOrderCheckValid(const ActorRef& ref) const
{
    const InGameInteraction* interaction = interactionOf(ref);
    const Actor* actor = ref.getActor();
    if (interaction == nullptr || actor == nullptr || m_actor == nullptr || actor == m_actor ||
        !actor->hasStatus(Pickable::Status_Active))
        return false;
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
    if (interactive == nullptr || interactive->getStatus() != LKF_InteractiveGenComponent::Status_Free ||
        (interaction->m_mask & InGameInteraction::Mask_Dog) == 0)
        return false;
    if (m_hasItemInMouth)
    {
        if (ref == m_itemInMouth)
            return false;
        const LKF_InteractiveContainer* container = actor->GetComponent<LKF_InteractiveContainer>();
        const LKF_InteractiveGenComponent* carried = LKF_InteractiveGenComponent::of(m_itemInMouth);
        if (container != nullptr && carried != nullptr && container->getSpawnedItemType() == carried->getSubKind())
            return false;
    }
    if (std::fabs(actor->getDepth() - m_actor->getDepth()) > MaxOrderDepthGap ||
        std::fabs(actor->get2DPos().y - m_actor->get2DPos().y) >= interactive->getMaxOrderHeight())
        return false;
    if ((interactive->isCarriable() && interactive->getItemType() != ItemTypeBasket) || !interactive->isDogEnabled())
        return false;
    const LKF_Lever* lever = actor->GetComponent<LKF_Lever>();
    if (lever != nullptr && lever->isBroken())
        return false;
    const LKF_Letter* letter = actor->GetComponent<LKF_Letter>();
    if (letter != nullptr && !letter->isLetterVisible())
        return false;
    if (interactive->getItemType() == ItemTypeHeldByOrders && !m_acceptsOrders)
        return false;
    if (interactive->getItemType() == ItemTypeVisibleOnly)
    {
        const GraphicComponent* graphic = actor->GetComponent<GraphicComponent>();
        if (graphic != nullptr && graphic->getAlpha() < InvisibleAlpha)
            return false;
    }
    return true;
}

void DOGController::DogOrderSpawnInterest()
{
    const InteractionManager* manager = InteractionManager::s_instance;
    if (manager == nullptr)
        return;
    manager->copyInteractionRefs(m_interestScratch);
    for (u32& free : m_boutonSlotFree)
        free = 1;

    struct Candidate
    {
        ActorRef m_ref;
        Vec3d m_screenPos;
    };
    Candidate deferred[SlotCount];
    u32 deferredCount = 0;
    u32 linkedCount = 0;

    for (const ActorRef& ref : m_interestScratch)
    {
        InGameInteraction* interaction = interactionOf(ref);
        if (interaction == nullptr)
            continue;
        interaction->m_mask &= ~InGameInteraction::Mask_DogButton;
        bool linked = false;
        for (const BoutonConfig& bouton : m_boutons)
        {
            if (!bouton.m_shown && !bouton.m_pressed)
                continue;
            const u32 slot = slotOf(bouton.m_direction);
            if (slot < SlotCount)
                m_boutonSlotFree[slot] = 0;
            if (bouton.m_interaction == ref)
            {
                linked = true;
                break;
            }
        }
        const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
        if (interactive == nullptr || !DogOrderCheckValid(ref))
            continue;
        Vec3d screenPos;
        if (!projectToScreen(interaction->getPositionAndOffset(), screenPos))
            continue;
        screenPos.x += interactive->getThirdButtonOffset().x;
        screenPos.y += interactive->getThirdButtonOffset().y;
        if (!isInsideScreen(screenPos))
            continue;
        if (interactive->getSpawnerRef().getActor() == nullptr || deferredCount == SlotCount || linked)
        {
            if (linkedCount == SlotCount)
                return;
            interaction->m_mask |= InGameInteraction::Mask_DogButton;
            if (!linked)
                DogOrderLinkInterestandButton(ref, screenPos);
            ++linkedCount;
        }
        else
            deferred[deferredCount++] = Candidate{ref, screenPos};
    }
    while (deferredCount > 0 && linkedCount < SlotCount)
    {
        const Candidate& candidate = deferred[--deferredCount];
        if (InGameInteraction* interaction = interactionOf(candidate.m_ref))
            interaction->m_mask |= InGameInteraction::Mask_DogButton;
        DogOrderLinkInterestandButton(candidate.m_ref, candidate.m_screenPos);
        ++linkedCount;
    }
}

void DOGController::DogOrderLinkInterestandButton(const ActorRef& ref, const Vec3d& screenPos)
{
    InGameInteraction* interaction = interactionOf(ref);
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(ref);
    if (interaction == nullptr || interactive == nullptr)
        return;
    u32 slot = interactive->getDogButtonIndex();
    if (slot >= SlotCount)
    {
        const u32 remembered = slotOf(interaction->m_buttonId.getId());
        if (remembered < SlotCount && m_boutonSlotFree[remembered] != 0)
            slot = remembered;
        else
        {
            for (u32 i = 0; i < SlotCount && slot >= SlotCount; ++i)
            {
                if (m_boutonSlotFree[i] != 0)
                    slot = i;
            }
            if (slot >= SlotCount)
                slot = remembered;
        }
    }
    if (slot >= SlotCount)
        return;
    m_boutonSlotFree[slot] = 0;
    const StringID direction(Slots[slot].m_direction);
    interaction->m_buttonActor = BoutonGetValidOne(direction, screenPos, ref);
    interaction->m_buttonId = direction;
}

void DOGController::DogOrderCleanInterest()
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if (bouton.m_shown || bouton.m_pressed)
            startClosing(bouton);
    }
}

void DOGController::DogOrderUpdateInterest()
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if ((bouton.m_shown || bouton.m_pressed) && !DogOrderCheckValid(bouton.m_interaction))
            startClosing(bouton);
    }
    DogOrderSpawnInterest();
}

// ---- the buttons

void DOGController::BoutonSpawnInit()
{
    const DOGController_Template* tpl = getDogTemplate();
    if (m_actor == nullptr || tpl == nullptr)
        return;
    const Path& path = GameManagerServices::padConnected() ? tpl->m_boutonPadPath : tpl->m_boutonTouchPath;
    if (path.isEmpty())
        return;
    m_boutonSpawner.registerInPool(m_actor->getRef(), &m_actor->getResourceContainer(), path, SlotCount, SlotCount);
    for (const BoutonSlot& slot : Slots)
        m_boutons.push_back(BoutonConfig::forSlot(slot, m_boutonSpawner.spawnActor().m_actorRef));
}

void DOGController::BoutonClear()
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if (Actor* button = bouton.m_button.getActor())
            button->requestDestruction();
    }
    m_boutons.clear();
    m_boutonSpawner.clear();
}

void DOGController::BoutonHide()
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if (Actor* button = bouton.m_button.getActor())
        {
            AIUtils::setAlpha(button, 0.0f);
            bouton.m_hiddenByView = true;
        }
    }
}

void DOGController::BoutonShow()
{
    for (BoutonConfig& bouton : m_boutons)
    {
        Actor* button = bouton.m_button.getActor();
        if (button != nullptr && bouton.m_hiddenByView)
        {
            AIUtils::setAlpha(button, 1.0f);
            bouton.m_hiddenByView = false;
        }
    }
}

void DOGController::BoutonClose(const StringID& direction)
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if (bouton.m_direction == direction.getId() && !bouton.m_closing)
        {
            startClosing(bouton);
            return;
        }
    }
}

ActorRef DOGController::BoutonGetValidOne(const StringID& direction, const Vec3d& screenPos,
                                          const ActorRef& interaction)
{
    for (BoutonConfig& bouton : m_boutons)
    {
        if (bouton.m_direction != direction.getId())
            continue;
        bouton.m_interaction = interaction;
        Actor* button = bouton.m_button.getActor();
        if (button == nullptr)
            return ActorRef();
        AIUtils::setAlpha(button, 1.0f);
        button->setPos(Vec3d(screenPos.x, screenPos.y, button->getDepth()));
        bouton.m_spawned = false;
        if (!bouton.m_pressed)
        {
            bouton.m_shown = true;
            bouton.m_closing = false;
            bouton.m_pressed = false;
        }
        return bouton.m_button;
    }
    return ActorRef();
}

StringID DOGController::BoutonisValid(const ActorRef& interaction) const
{
    for (const BoutonConfig& bouton : m_boutons)
    {
        if (bouton.m_interaction.getActor() != nullptr && bouton.m_interaction == interaction)
            return StringID(bouton.m_direction);
    }
    return StringID::Invalid;
}

ActorRef DOGController::BoutonDetectAtPos(const Vec2d& screenPos) const
{
    for (const BoutonConfig& bouton : m_boutons)
    {
        const Actor* button = AIUtils::getActor(bouton.m_button);
        if (button == nullptr || !button->getAABB().contains(screenPos))
            continue;
        if (AIUtils::getActor(bouton.m_interaction) != nullptr)
            return bouton.m_interaction;
    }
    return ActorRef();
}

void DOGController::BoutonUpdate(f32 dt)
{
    m_boutonSpawner.update(m_actor != nullptr ? m_actor->getScene() : nullptr);
    const bool pad = GameManagerServices::padConnected();
    for (BoutonConfig& bouton : m_boutons)
    {
        Actor* button = bouton.m_button.getActor();
        if (button == nullptr)
            continue;
        const bool alive = isAlive(*button);
        if (!bouton.m_spawned && alive)
        {
            bouton.m_spawned = true;
            bouton.m_pressed = false;
            bouton.m_closing = false;
        }
        // The buttons come alive in order: the others wait for next frame.
        if (!alive)
            return;

        if (bouton.m_closing || bouton.m_pressed)
        {
            // Closing ends with nothing shown, a press with the button shown
            // again; on touch the button shrinks, or pulses.
            const bool closing = bouton.m_closing;
            bouton.m_timer += dt;
            const f32 t = bouton.m_timer;
            if (pad)
                playButtonAnim(*button, closing ? bouton.m_closeAnim : bouton.m_pressAnim);
            if (t > (pad ? PadAnimTime : TouchAnimTime))
            {
                bouton.m_shown = !closing;
                bouton.m_pressed = false;
                bouton.m_closing = false;
                bouton.m_timer = 0.0f;
                if (!pad)
                {
                    setButtonScale(*button, closing ? 0.0f : ButtonScale);
                    // A touch order ends order mode once its button has
                    // pulsed.
                    if (!closing)
                        DogOrderActiveVision(false);
                }
            }
            else if (!pad)
            {
                const f32 u = t <= TouchPulsePeak ? t : TouchAnimTime - t;
                setButtonScale(*button,
                               closing ? (1.0f - t / TouchAnimTime) * ButtonScale : (2.0f * u + 1.0f) * ButtonScale);
            }
        }
        else if (bouton.m_shown)
        {
            if (!m_orderVisionActive)
                startClosing(bouton);
            else if (pad)
            {
                if (bouton.m_interaction.getActor() != nullptr)
                {
                    playButtonAnim(*button, bouton.m_idleAnim);
                    AIUtils::setAlpha(button, 1.0f);
                }
            }
            else
            {
                AIUtils::setAlpha(button, 1.0f);
                setButtonScale(*button, touchButtonScale());
            }
        }
        else
            continue;
        placeBouton(bouton, *button);
    }
}
} // namespace ZOR
