#include "LKF/SignFeedback/SignFeedbackManager.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/aliasmanager/AliasManager.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventManager.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/AI/AIUtils.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
SignFeedbackManager* SignFeedbackManager::s_instance = nullptr;

namespace
{
EventManager* eventManager()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_eventManager : nullptr;
}

TemplateDatabase* templateDatabase()
{
    return Singletons::m_this != nullptr ? Singletons::m_this->m_templateDatabase : nullptr;
}

void setSignAlpha(Actor* sign, f32 alpha)
{
    if (AnimLightComponent* anim = sign->GetComponent<AnimLightComponent>())
        anim->setAlpha(alpha);
    if (AnimMeshVertexComponent* mesh = sign->GetComponent<AnimMeshVertexComponent>())
        mesh->setAlpha(alpha);
}
// Rebuilds every instance's placement with the flip: its scale and
// direction from its axes, its position kept, or, flipped, its placed
// position moved right by its scale times the sum of its animation box's x
// bounds, so that the mirrored mesh covers the same box.
void mirrorMeshInstances(AnimMeshVertexComponent& mesh, bool flipped)
{
    const AnimMeshVertex* data = mesh.getAnimMeshVertex();
    const AnimMeshVertexComponent::InstanceList& placed = mesh.getInstances();
    for (u32 i = 0; i < mesh.getRuntime().size(); ++i)
    {
        SingleAnimDataRuntime& instance = mesh.getRuntime()[i];
        const Vec2d a = instance.m_transform.m_rot.m_xAxis;
        const Vec2d b = instance.m_transform.m_rot.m_yAxis;
        const f32 lengthA = std::sqrt(a.x * a.x + a.y * a.y);
        const f32 lengthB = std::sqrt(b.x * b.x + b.y * b.y);
        Vec2d scale(0.0f, 0.0f);
        if (lengthA >= 0.00001f && lengthB >= 0.00001f)
        {
            const Vec2d sum(a.x + b.x, a.y + b.y);
            scale = Vec2d((a.x * sum.x + a.y * sum.y) / lengthA, (b.x * sum.x + b.y * sum.y) / lengthB);
        }
        const f32 angle = std::atan2(-b.x, b.y);
        const Vec2d dir(std::cos(angle), std::sin(angle));
        Vec3d position = instance.m_transform.m_pos;
        if (flipped && i < placed.size())
        {
            position = placed[i].m_position;
            if (data != nullptr && instance.m_anim < data->m_animBounds.size())
            {
                const AABB& box = data->m_animBounds[instance.m_anim];
                position.x += scale.x * (box.getMin().x + box.getMax().x);
            }
        }
        instance.m_transform.setFrom(position, dir, scale, flipped);
    }
}
} // namespace

void SignFeedbackManager_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
    serializer->Serialize("signActorPaths", m_signActorPaths, flags);
    serializer->Serialize("fadeSpeed", m_fadeSpeed);
}

// ---- one sign

void SignFeedbackManager_Item::clear()
{
    if (Actor* sign = m_signActor.getActor())
    {
        if (!sign->hasStatus(Pickable::Status_DestructionRequested))
            sign->requestDestruction();
    }
    *this = SignFeedbackManager_Item();
}

bool SignFeedbackManager_Item::update(f32 dt, f32 fadeSpeed, Actor* target)
{
    Actor* sign = m_signActor.getActor();
    if (sign == nullptr)
        return false;
    if (sign->hasStatus(Pickable::Status_Loading))
        return true;
    if (!m_started)
    {
        m_started = true;
        if (m_anim.isValid())
        {
            if (GraphicComponent* graphic = sign->GetComponent<GraphicComponent>())
                graphic->setInstanceDepthOffset(m_graphicDepthOffset);
            if (AnimLightComponent* anim = sign->GetComponent<AnimLightComponent>())
            {
                anim->setAnim(m_anim, 0xFFFFFFFFu, false, 0);
                anim->setInstanceDepthOffset(m_graphicDepthOffset);
            }
            if (AnimMeshVertexComponent* mesh = sign->GetComponent<AnimMeshVertexComponent>())
                mesh->setInstanceDepthOffset(m_graphicDepthOffset + 0.001f);
        }
        return true;
    }
    m_timeLeft -= dt;
    const f32 step = dt * fadeSpeed;
    if (m_timeLeft >= 0.0f)
        m_alpha = std::min(m_alpha + step, 1.0f);
    else
        m_alpha = std::max(m_alpha - step, 0.0f);
    setSignAlpha(sign, m_alpha);

    const bool flipped = m_followFlip && target != nullptr && target->isFlipped();
    if (m_followPosition && target != nullptr)
    {
        const Vec3d at = target->getPos();
        sign->setPos(Vec3d(at.x + (flipped ? -m_offset.x : m_offset.x), at.y + m_offset.y, at.z));
        sign->setDepth(at.z + m_depthOffset);
    }
    if (m_followFlip)
    {
        sign->setIsFlipped(flipped);
        if (AnimMeshVertexComponent* mesh = sign->GetComponent<AnimMeshVertexComponent>())
            mirrorMeshInstances(*mesh, flipped);
    }
    return m_alpha > 0.0f;
}

// ---- manager

void SignFeedbackManager::create()
{
    s_instance = new (MemoryId::mId_System) SignFeedbackManager();
}

void SignFeedbackManager::destroy()
{
    if (s_instance != nullptr)
        s_instance->destroyInternal();
    delete s_instance;
    s_instance = nullptr;
}

SignFeedbackManager::SignFeedbackManager() = default;

SignFeedbackManager::~SignFeedbackManager()
{
    destroyInternal();
    if (s_instance == this)
        s_instance = nullptr;
}

void SignFeedbackManager::init()
{
    if (m_template == nullptr)
    {
        const AliasManager* aliases = Singletons::m_this != nullptr ? Singletons::m_this->m_aliasManager : nullptr;
        m_templatePath = aliases != nullptr ? aliases->getContainer().getPath(String8("signfeedbackconfig")) : Path();
        TemplateDatabase* database = templateDatabase();
        if (!m_templatePath.isEmpty() && database != nullptr)
            m_template = database->requestTemplate<SignFeedbackManager_Template>(m_templatePath, ObjectRef());
        if (m_template == nullptr)
            m_templatePath = Path();
    }
    createResources();
    if (!m_listening)
    {
        if (EventManager* events = eventManager())
        {
            events->registerEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), this);
            m_listening = true;
        }
    }
}

void SignFeedbackManager::useTemplate(const SignFeedbackManager_Template* tpl)
{
    releaseResources();
    m_template = tpl;
    m_templatePath = Path();
    createResources();
}

void SignFeedbackManager::createResources()
{
    if (!m_resourcesRegistered)
    {
        if (ResourceManager* resources = ResourceManager::getptr())
        {
            resources->registerResourceContainer(&m_resources, "SignFeedbackManager");
            m_resourcesRegistered = true;
            m_resources.loadResources();
        }
    }
    clearSpawners();
    if (m_template == nullptr)
        return;
    for (const Path& path : m_template->m_signActorPaths)
    {
        ActorSpawner* spawner = new (MemoryId::mId_System) ActorSpawner();
        spawner->registerInPool(getRef(), &m_resources, path, 1, 2);
        m_spawners.push_back(spawner);
    }
}

void SignFeedbackManager::clearSpawners()
{
    for (ActorSpawner* spawner : m_spawners)
    {
        spawner->clear();
        delete spawner;
    }
    m_spawners.clear();
}

void SignFeedbackManager::clearItems()
{
    for (auto& entry : m_items)
        entry.second.clear();
    m_items.clear();
}

void SignFeedbackManager::releaseResources()
{
    clearItems();
    clearSpawners();
    if (m_resourcesRegistered)
    {
        m_resources.unloadResources();
        if (ResourceManager* resources = ResourceManager::getptr())
            resources->unregisterResourceContainer(&m_resources);
        m_resourcesRegistered = false;
    }
}

void SignFeedbackManager::destroyInternal()
{
    releaseResources();
    if (!m_templatePath.isEmpty())
    {
        if (TemplateDatabase* database = templateDatabase())
            database->releaseTemplate(m_templatePath, ObjectRef());
    }
    m_template = nullptr;
    m_templatePath = Path();
    if (m_listening)
    {
        if (EventManager* events = eventManager())
            events->unregisterEvent(LKF_EventPlaySignFeedback::GetClassCRCStatic(), this);
        m_listening = false;
    }
}

void SignFeedbackManager::onEvent(Event* event)
{
    if (event == nullptr || !event->IsClassCRC(LKF_EventPlaySignFeedback::GetClassCRCStatic()))
        return;
    const auto* request = static_cast<const LKF_EventPlaySignFeedback*>(event);
    const u32 kind = request->getSignIndex();
    if (kind == InvalidSignIndex || kind >= m_spawners.size())
        return;
    Actor* target = AIUtils::getActor(request->getSender());
    if (target == nullptr)
        return;
    const ActorRef targetRef(target->getRef());
    auto found = m_items.find(targetRef);
    if (found != m_items.end())
        found->second.clear();
    ActorSpawner::Spawn& spawn = m_spawners[kind]->spawnActor();
    if (Scene* scene = target->getScene())
        spawn.m_targetScene = scene->getRef();
    if (spawn.m_actor == nullptr)
        return;
    showSign(targetRef, spawn.m_actorRef, *request);
}

void SignFeedbackManager::showSign(const ActorRef& target, const ActorRef& sign,
                                   const LKF_EventPlaySignFeedback& request)
{
    SignFeedbackManager_Item& item = m_items[target];
    if (item.m_signActor.isValid() && item.m_signActor != sign)
        item.clear();
    item.m_signActor = sign;
    item.m_timeLeft = request.getDuration();
    item.m_alpha = 0.0f;
    item.m_offset = request.getOffset();
    item.m_depthOffset = request.getDepthOffset();
    item.m_graphicDepthOffset = request.getDrawDepthOffset();
    item.m_followPosition = request.getFollowTarget();
    item.m_followFlip = request.getMirrorWithTarget();
    item.m_anim = request.getAnim();
    item.m_started = false;
}

void SignFeedbackManager::update(f32 dt)
{
    for (ActorSpawner* spawner : m_spawners)
        spawner->update(nullptr);
    const f32 fadeSpeed = m_template != nullptr ? m_template->m_fadeSpeed : 0.0f;
    for (auto it = m_items.begin(); it != m_items.end();)
    {
        Actor* target = it->first.getActor();
        if (target == nullptr || !it->second.update(dt, fadeSpeed, target))
        {
            it->second.clear();
            it = m_items.erase(it);
        }
        else
        {
            ++it;
        }
    }
}
} // namespace ZOR
