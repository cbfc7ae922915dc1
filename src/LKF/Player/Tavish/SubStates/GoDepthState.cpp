#include "LKF/Player/Tavish/SubStates/GoDepthState.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/GPE/InteractiveGenComponent.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Physic/StickToPolylinePhysComponent.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
namespace
{
constexpr u32 k_itemTypePuzzleBrick = 22;
constexpr u32 k_itemTypeNoZoomA = 47;
constexpr u32 k_itemTypeDogCheckedB = 48;

// Effects of the character as the move starts, with and without the
// camera glide.
constexpr u32 k_goDepthFxGlide = 0x8BDDC40Fu;
constexpr u32 k_goDepthFxPlain = 0x670815BAu;

bool dogIsChecked(u32 type)
{
    return type == k_itemTypeNoZoomA || type == k_itemTypeDogCheckedB;
}

// The doors that are bricks of a puzzle: switched on as the move starts and
// off as it ends.
bool isPuzzleDoor(u32 type)
{
    return type == k_itemTypePuzzleBrick || dogIsChecked(type);
}

void tellPuzzle(const LKF_InteractiveGenComponent* interactive, bool active)
{
    if (interactive != nullptr && isPuzzleDoor(interactive->getItemType()))
        interactive->sendPuzzleBrickEvent(active);
}

void sendGeneric(const LKF_InteractiveGenComponent* interactive, u8 which)
{
    if (interactive != nullptr)
        interactive->sendEventGeneric(which);
}

CameraControllerManager* playerCamera(const LKF_Tavish& tavish)
{
    return CameraControllerManager::getManagerFromId(tavish.m_cameraManagerId);
}

DOGController* dogController()
{
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    const Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    return dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
}

Actor* firstLinkedActor(const Actor* actor)
{
    const LinkComponent* links = actor != nullptr ? actor->GetComponent<LinkComponent>() : nullptr;
    if (links == nullptr || links->getChildren().empty())
        return nullptr;
    return IRTTIObject::SafeDynamicCast<Actor>(links->getChildObject(links->getChildren()[0].m_path),
                                               Actor::GetClassCRCStatic());
}

// The fade step: the share of the phase elapsed (a zero time ends the fade
// at once) moves the alpha toward the target.
f32 fadeStep(f32 alpha, f32 target, f32 phaseTime, f32 fadeTime)
{
    const f32 f = fadeTime > 0.0f ? std::min(std::max(phaseTime, 0.0f), fadeTime) / fadeTime : 1.0f;
    return alpha + f * (target - alpha);
}

// The alpha of the character's graphic component (1 without one).
f32 characterAlpha(const LKF_Tavish& tavish)
{
    const Actor* actor = tavish.getActor();
    const GraphicComponent* graphic = actor != nullptr ? actor->GetComponent<GraphicComponent>() : nullptr;
    return graphic != nullptr ? graphic->getAlpha() : 1.0f;
}

void setCharacterAlpha(LKF_Tavish& tavish, f32 alpha)
{
    if (Actor* actor = tavish.getActor())
        AIUtils::setAlpha(actor, alpha);
    tavish.ChangeItemAlpha(alpha);
}
// EventShow (that alpha over 0.2 s) to the dog and the item in its mouth.
void showDog(Actor& dog, const DOGController* control, f32 alpha)
{
    EventShow show;
    show.setApplyAlpha(true);
    show.setAlpha(alpha);
    show.setFadeDuration(0.2f);
    dog.onEvent(&show);
    if (control != nullptr && control->hasItemInMouth())
    {
        if (Actor* item = control->getItemInMouth().getActor())
            item->onEvent(&show);
    }
}

// One frame of a fade phase: the phase time advances and the character's
// alpha eases toward the target; the new alpha.
f32 advanceFade(LKF_Tavish& tavish, f32& phaseTime, f32 dt, f32 target, f32 fadeTime)
{
    phaseTime += dt;
    const f32 alpha = fadeStep(characterAlpha(tavish), target, phaseTime, fadeTime);
    setCharacterAlpha(tavish, alpha);
    return alpha;
}
} // namespace

GoDepthState::GoDepthState(LKF_Tavish* owner) : LKF_SimpleState(owner) {}

GoDepthState::~GoDepthState() = default;

bool GoDepthState::useZoomCamera() const
{
    if (m_zoomTime <= 0.0f)
        return false;
    const Actor* used = m_owner->m_interactionActor.getActor();
    const LKF_InteractiveGenComponent* interactive =
        used != nullptr ? used->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    if (interactive == nullptr)
        return true;
    const u32 type = interactive->getItemType();
    return type != k_itemTypePuzzleBrick && type != k_itemTypeNoZoomA;
}

void GoDepthState::onEnter()
{
    LKF_Tavish& tavish = *m_owner;
    LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(tavish.m_interactionActor);
    sendGeneric(interactive, 1);
    m_phaseTime = 0.0f;
    if (interactive != nullptr)
    {
        const LKF_InteractiveGenComponent::GoDepthSettings& settings = interactive->getGoDepthSettings();
        m_fadeOutTime = settings.fadeOutTime;
        m_fadeInTime = settings.fadeInTime;
        m_waitTime = settings.waitTime;
        m_zoomTime = settings.zoomTime;
    }
    m_dogFollows = true;
    m_phase = useZoomCamera() ? GoDepthPhase::Waiting : GoDepthPhase::FadingOut;
    m_zoomElapsed = 0.0f;
    tavish.m_touchHeld = false;
    tavish.m_wantedDirection = 0;
    tellPuzzle(interactive, true);
    if (interactive != nullptr && dogIsChecked(interactive->getItemType()))
    {
        const DOGController* dog = dogController();
        if (dog != nullptr && !dog->CanFollowMaster(tavish.m_interactionActor))
            m_dogFollows = false;
    }
    tavish.m_walkTarget = Vec2d(0.0f, 0.0f);
    if (tavish.m_physComponent != nullptr)
    {
        tavish.m_physComponent->setSpeed(Vec2d(0.0f, 0.0f));
        tavish.m_physComponent->setDisabled(true);
    }
    tavish.chooseAnimIdle();
    tavish.m_moveMode = 0;

    Actor* actor = tavish.getActor();
    m_startPos = actor != nullptr ? actor->getPos() : Vec3d(0.0f, 0.0f, 0.0f);
    m_destination = m_startPos;
    Actor* used = tavish.m_interactionActor.getActor();
    if (used != nullptr && used->GetComponent<LinkComponent>() != nullptr && actor != nullptr)
    {
        if (Actor* linked = firstLinkedActor(used))
        {
            m_destination = linked->getPos();
            m_destination.z = linked->getReferenceDepth() + actor->getLocalInitialZ();
            LKF_InteractiveGenComponent* exit = linked->GetComponent<LKF_InteractiveGenComponent>();
            if (exit != nullptr && exit->needCoolDown())
                exit->setStatus(LKF_InteractiveGenComponent::Status_CoolDown);
        }
        else
            m_destination.z = actor->getReferenceDepth() + actor->getLocalInitialZ() - 50.0f;
    }
    if (interactive != nullptr && interactive->needCoolDown())
        interactive->setStatus(LKF_InteractiveGenComponent::Status_Taken);
    startCamera();
}

void GoDepthState::startCamera()
{
    LKF_Tavish& tavish = *m_owner;
    FXControllerComponent* fx = tavish.getFXController();
    if (!useZoomCamera())
    {
        if (fx != nullptr)
            fx->playFX(StringID(k_goDepthFxPlain));
        return;
    }
    if (CameraControllerManager* camera = playerCamera(tavish))
    {
        const CameraData& current = camera->getCameraData();
        m_cameraStartPos = current.m_position;
        m_cameraStartDepth = current.m_depth;
        CameraData predicted;
        predicted.m_position = m_destination;
        camera->predictCameraDataAfterTeleport(predicted, true);
        m_cameraTargetPos = predicted.m_position;
        m_cameraTargetDepth = predicted.m_depth;
        camera->startCameraSequence(m_cameraStartPos, 1.0f, m_cameraStartDepth, false, predicted.m_focale);
    }
    if (fx != nullptr)
        fx->playFX(StringID(k_goDepthFxGlide));
}

void GoDepthState::updateGlide(float dt)
{
    m_zoomElapsed += dt;
    const f32 f = std::min(std::max(m_zoomElapsed, 0.0f), m_zoomTime) / m_zoomTime;
    if (CameraControllerManager* camera = playerCamera(*m_owner))
        camera->setCameraSequencePosition(m_cameraStartPos + (m_cameraTargetPos - m_cameraStartPos) * f,
                                          m_cameraStartDepth + f * (m_cameraTargetDepth - m_cameraStartDepth));
    if (m_zoomElapsed >= m_zoomTime)
        endOfGoDepthUpdate();
}

void GoDepthState::onUpdate(float dt)
{
    LKF_Tavish& tavish = *m_owner;
    switch (m_phase)
    {
    case GoDepthPhase::Idle:
        return;
    case GoDepthPhase::Waiting:
        m_phaseTime += dt;
        if (m_phaseTime >= m_waitTime)
        {
            m_phaseTime = 0.0f;
            m_phase = GoDepthPhase::FadingOut;
        }
        break;
    case GoDepthPhase::FadingOut:
    {
        if (advanceFade(tavish, m_phaseTime, dt, 0.0f, m_fadeOutTime) <= 0.0f)
        {
            const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(tavish.m_interactionActor);
            sendGeneric(interactive, 1);
            m_phaseTime = 0.0f;
            if (interactive != nullptr && interactive->getGoDepthSettings().broadcast)
            {
                LKF_GoDepthEvent moved;
                if (const Actor* actor = tavish.getActor())
                    moved.setSender(actor->getRef());
                moved.setDepth(m_destination.z);
                GameManagerServices::broadcast(moved);
            }
            Actor* used = tavish.m_interactionActor.getActor();
            Actor* linked = firstLinkedActor(used);
            LKF_GameManager* manager = LKF_GameManager::getInstance();
            if (useZoomCamera() || linked == nullptr || manager == nullptr)
            {
                if (Actor* actor = tavish.getActor())
                    actor->setPos(m_destination);
                m_phase = GoDepthPhase::FadingIn;
            }
            else
            {
                manager->triggerTeleportSequence(linked->getRef());
                m_phase = GoDepthPhase::Teleporting;
            }
        }
        break;
    }
    case GoDepthPhase::Teleporting:
    {
        const LKF_GameManager* manager = LKF_GameManager::getInstance();
        if (manager == nullptr || !manager->isPlayingTeleportSequence())
            m_phase = GoDepthPhase::FadingIn;
        break;
    }
    case GoDepthPhase::FadingIn:
    {
        if (advanceFade(tavish, m_phaseTime, dt, 1.0f, m_fadeInTime) >= 1.0f && !useZoomCamera())
            endOfGoDepthUpdate();
        break;
    }
    }
    if (m_phase != GoDepthPhase::Idle && useZoomCamera())
        updateGlide(dt);
}

void GoDepthState::endOfGoDepthUpdate()
{
    LKF_Tavish& tavish = *m_owner;
    const LKF_InteractiveGenComponent* interactive = LKF_InteractiveGenComponent::of(tavish.m_interactionActor);
    const LKF_GameManager* manager = LKF_GameManager::getInstance();
    Actor* dog = manager != nullptr ? manager->getDog() : nullptr;
    const DOGController* dogControl = dog != nullptr ? dog->GetComponent<DOGController>() : nullptr;
    sendGeneric(interactive, 2);
    const bool checked = interactive != nullptr && dogIsChecked(interactive->getItemType());
    const bool broadcast = interactive != nullptr && interactive->getGoDepthSettings().broadcast;
    Actor* actor = tavish.getActor();
    if (dog != nullptr && actor != nullptr &&
        (!checked || (dogControl != nullptr && dogControl->CanFollowMaster(tavish.m_interactionActor))))
    {
        if (m_dogFollows)
        {
            LKF_EventObey obey;
            obey.setSender(actor->getRef());
            obey.setActivator(tavish.m_interactionActor);
            obey.setOrderKind(LKF_EventObey::goDepth);
            dog->onEvent(&obey);
        }
        else
        {
            EventTeleport teleport;
            Vec3d pos = actor->getPos();
            pos.z -= 0.018f;
            teleport.setPosition(pos);
            teleport.setApply(true);
            dog->onEvent(&teleport);
        }
        if (broadcast)
            showDog(*dog, dogControl, 1.0f);
    }
    else if (dog != nullptr && actor != nullptr && broadcast)
        showDog(*dog, dogControl, std::fabs(actor->getDepth() - dog->getDepth()) <= 0.5f ? 1.0f : 0.0f);
    tellPuzzle(interactive, false);
    tavish.m_wantedDirection = 0;
    if (useZoomCamera())
    {
        const Actor* linked = firstLinkedActor(tavish.m_interactionActor.getActor());
        LKF_GameManager* gameManager = LKF_GameManager::getInstance();
        if (linked != nullptr && gameManager != nullptr)
            gameManager->setCurrentSceneReference(linked->getScene());
        if (CameraControllerManager* camera = playerCamera(tavish))
            camera->stopCameraSequence(0.0f);
    }
    tavish.resetInteraction();
    tavish.changeStateWithExit(TavishState::STATE_IDLE);
    m_phase = GoDepthPhase::Idle;
}

void GoDepthState::onExit()
{
    LKF_Tavish& tavish = *m_owner;
    if (tavish.m_physComponent != nullptr)
        tavish.m_physComponent->setDisabled(false);
    tavish.m_padNeutral = false;
    const LKF_Tavish_Template* tpl = tavish.getTavishTemplate();
    m_coolDown = tpl != nullptr ? tpl->m_goDepthCoolDown : 0.0f;
    setCharacterAlpha(tavish, 1.0f);
}

void GoDepthState::outOfStateUpdate(float dt)
{
    if (m_coolDown > 0.0f)
        m_coolDown = std::max(m_coolDown - dt, 0.0f);
}
} // namespace ZOR
