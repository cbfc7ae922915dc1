#include "gameplay/Components/ActorPlug/ActorPlugPlayableController.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "gameplay/Components/ActorPlug/ActorPlugComponent.h"
#include "gameplay/Components/ActorPlug/ActorPlugInterface.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/GameActions.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/Player.h"

namespace ZOR
{
namespace
{
// The camera managers the socket actor takes the player's place in.
constexpr u32 k_plugCameraMask = 3;

Player* playerOwning(ActorRef actor)
{
    if (GameManager::s_instance == nullptr || !actor.isValid())
        return nullptr;
    return GameManager::s_instance->getPlayerFromActor(actor);
}
} // namespace

bool ActorPlugPlayableControllerInGameInfo::isDetectable(const ObjectRef&) const
{
    return true;
}

PhysPhantom* ActorPlugPlayableControllerInGameInfo::getPhantom() const
{
    return m_controller != nullptr ? m_controller->getPhantom() : nullptr;
}

bool ActorPlugPlayableControllerInGameInfo::isDead() const
{
    return m_controller != nullptr && m_controller->isDead();
}

void ActorPlugPlayableController_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorPlugBaseController_Template");
    ActorPlugBaseController_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorPlugBaseController_Template");
    serializer->Serialize("unplugAction", m_unplugAction);
}

ActorPlugBaseController* ActorPlugPlayableController_Template::createActorPlugController() const
{
    return ActorPlugPlayableController::CreateNewObjectStatic();
}

void ActorPlugPlayableController::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorPlugBaseController");
    ActorPlugBaseController::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorPlugBaseController");
}

ActorPlugPlayableController::~ActorPlugPlayableController()
{
    if (m_active)
    {
        if (m_listening)
        {
            if (ZInputManager* input = ZInputManager::getptr())
                input->RemoveListener(this);
            m_listening = false;
        }
        if (m_actor != nullptr)
            CameraControllerManager::unregisterSubject(k_plugCameraMask, m_actor->getRef());
        // The player must not keep the in-game info deleted below.
        if (Player* player = playerOwning(m_originalActor))
            player->removeCurrentActorSubstitute();
    }
    delete m_inGameInfo;
    m_inGameInfo = nullptr;
}

void ActorPlugPlayableController::onActorLoaded()
{
    createPlayerInGameInfo();
}

void ActorPlugPlayableController::createPlayerInGameInfo()
{
    delete m_inGameInfo;
    m_inGameInfo = new ActorPlugPlayableControllerInGameInfo(this);
}

PhysPhantom* ActorPlugPlayableController::getPhantom() const
{
    const PhantomComponent* phantoms = m_actor != nullptr ? m_actor->GetComponent<PhantomComponent>() : nullptr;
    if (phantoms == nullptr || phantoms->getPhantoms().empty())
        return nullptr;
    return phantoms->getPhantoms()[0];
}

void ActorPlugPlayableController::onControllerActivate()
{
    ActorPlugBaseController::onControllerActivate();
    if (ZInputManager* input = ZInputManager::getptr())
    {
        input->AddListener(this, ZInputManager::Category_Gameplay);
        m_listening = true;
    }
    m_playerIndex = 0;
    m_controllerId = 0;
    m_originalActor = ActorRef();
    m_moveInput = Vec2d();

    ActorRef target;
    if (m_component != nullptr && m_interface != nullptr)
        target = m_interface->getTarget(m_component->getControllerSlotId(this));
    if (m_interface != nullptr && m_interface->holdsPlug() && target.isValid())
    {
        if (Player* player = playerOwning(target))
        {
            m_playerIndex = player->getIndex();
            m_controllerId = player->getControllerId();
            m_originalActor = player->getCurrentActor();
            if (m_actor != nullptr)
                player->setCurrentActorSubstitute(m_actor->getRef(), m_inGameInfo);
        }
    }
    if (m_actor != nullptr)
        CameraControllerManager::swapSubjects(k_plugCameraMask, target, m_actor->getRef());
}

void ActorPlugPlayableController::onControllerInactivate()
{
    if (m_listening)
    {
        if (ZInputManager* input = ZInputManager::getptr())
            input->RemoveListener(this);
        m_listening = false;
    }
    if (Player* player = playerOwning(m_originalActor))
        player->removeCurrentActorSubstitute();
    if (m_actor != nullptr)
        CameraControllerManager::swapSubjects(k_plugCameraMask, m_actor->getRef(), m_originalActor);
    m_originalActor = ActorRef();
    ActorPlugBaseController::onControllerInactivate();
}

void ActorPlugPlayableController::Receive(u32 controllerId, f32 value, const StringID& action)
{
    if (controllerId != m_controllerId)
        return;
    if (action.getId() == GameActions::MoveY)
    {
        m_moveInput.y = value;
        return;
    }
    if (action.getId() == GameActions::MoveX)
    {
        m_moveInput.x = value;
        return;
    }
    const ActorPlugPlayableController_Template* tpl =
        m_template != nullptr ? m_template->DynamicCast<ActorPlugPlayableController_Template>(
                                    ActorPlugPlayableController_Template::GetClassCRCStatic())
                              : nullptr;
    if (tpl != nullptr && m_interface != nullptr && m_component != nullptr && m_interface->holdsPlug() &&
        action == tpl->m_unplugAction)
        unplug(m_component->getControllerSlotId(this));
}
} // namespace ZOR
