#include "LKF/tuto/LKFTutoActorComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "core/string/StringID.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/EventShow.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "gameplay/AI/ActorSpawner.h"
#include "gameplay/ActorSpawnPoolManager.h"

namespace ZOR
{
namespace
{
const LKFTutoActorComponent_Template kDefaultTutoTemplate;

Vec2d projected(const Vec3d& world)
{
    Vec3d screen(world.x, world.y, world.z);
    if (View* view = View::m_currentView)
        view->compute3DTo2D(world, screen);
    return Vec2d(screen.x, screen.y);
}
} // namespace

void LKFTutoActorComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("tutoActorPath", m_tutoActorPath);
    serializer->Serialize("fadeInTime", m_fadeInTime);
    serializer->Serialize("fadeInAlpha", m_fadeInAlpha);
}

void LKFTutoActorComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->Serialize("reserved", m_reserved);
}

void LKFTutoActorComponent::onActorLoaded(Pickable::HotReloadType hotReload)
{
    ActorComponent::onActorLoaded(hotReload);
    const LKFTutoActorComponent_Template* tpl =
        m_template != nullptr ? getTemplateAs<LKFTutoActorComponent_Template>() : &kDefaultTutoTemplate;
    m_tutoActorPath = tpl->m_tutoActorPath;
}

void LKFTutoActorComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_actor->registerEvent(EventShow::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventPause::GetClassCRCStatic(), this);
    registerSpawner();
}

bool LKFTutoActorComponent::isProjectedOwner() const
{
    return StringID(m_actor->getUserFriendly().cStr()).getId() == ProjectedOwnerName;
}

void LKFTutoActorComponent::registerSpawner()
{
    if (m_actor == nullptr)
        return;
    if (!m_poolRegistered && !m_tutoActorPath.isEmpty())
    {
        if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
        {
            pools->registerForRequest(m_actor->getRef(), &m_actor->getResourceContainer(), m_tutoActorPath, 1, 3);
            m_poolRegistered = true;
            spawnTuto();
        }
    }
    m_anchorPos = m_actor->getPos();
}

void LKFTutoActorComponent::spawnTuto()
{
    if (m_tutoActor.getActor() != nullptr || m_tutoActorPath.isEmpty())
        return;
    ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools();
    Actor* spawned = pools != nullptr ? pools->requestSpawn(m_tutoActorPath) : nullptr;
    m_ready = m_inScene = false;
    m_tutoActor = spawned != nullptr ? ActorRef(spawned->getRef()) : ActorRef();
}

void LKFTutoActorComponent::checkTuto()
{
    Actor* tuto = m_tutoActor.getActor();
    if (tuto == nullptr || tuto->hasStatus(Pickable::Status_Loading))
        return;
    if (m_inScene)
    {
        if (tuto->hasStatus(Pickable::Status_Finalized))
            m_ready = true;
        return;
    }
    if (Scene* scene = m_actor->getScene())
        scene->registerPickable(tuto);
    tuto->setPos(m_actor->getPos());
    if (isProjectedOwner())
    {
        const Vec3d owner = m_actor->getPos();
        tuto->set2DPos(projected(owner));
        tuto->setDepth(owner.z);
    }
    m_inScene = true;
    const LKFTutoActorComponent_Template* tpl =
        m_template != nullptr ? getTemplateAs<LKFTutoActorComponent_Template>() : &kDefaultTutoTemplate;
    if (tpl->m_fadeInTime > 0.0f)
    {
        EventShow show(tpl->m_fadeInAlpha, tpl->m_fadeInTime);
        tuto->onEvent(&show);
    }
}

void LKFTutoActorComponent::Update(f32)
{
    if (m_actor == nullptr)
        return;
    if (!m_ready)
    {
        checkTuto();
        return;
    }
    Actor* tuto = m_tutoActor.getActor();
    if (tuto == nullptr)
        return;
    InputAdapter* input = InputAdapter::getptr();
    tuto->setEnabled(!(input != nullptr && input->isGamePadConnected()));
    if (isProjectedOwner())
    {
        const Vec3d now = m_actor->getPos();
        if (now == m_anchorPos)
            return;
        m_anchorPos = now;
        tuto->setDepth(now.z);
    }
    tuto->set2DPos(projected(m_anchorPos));
}

void LKFTutoActorComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (Actor* tuto = m_tutoActor.getActor())
        tuto->onEvent(event);
}

void LKFTutoActorComponent::unregisterSpawner()
{
    if (Actor* tuto = m_tutoActor.getActor())
        tuto->requestDestruction();
    m_tutoActor = ActorRef();
    if (m_poolRegistered)
    {
        if (ActorSpawnPoolManager* pools = ActorSpawner::getRunningSpawnPools())
            pools->unregisterForRequest(m_actor->getRef(), m_tutoActorPath);
        m_poolRegistered = false;
    }
}

void LKFTutoActorComponent::onStartDestroy(bool hotReload)
{
    unregisterSpawner();
    ActorComponent::onStartDestroy(hotReload);
}
} // namespace ZOR
