#include "LKF/GPE/DisguiseScreen.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/GPE/DisguiseElement.h"
#include "core/log/Log.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/events/EventManager.h"
#include "engine/events/EventShow.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldLoadInfo.h"
#include "engine/scene/WorldManager.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"

namespace ZOR
{
namespace
{
// The costume types as the data writes them.
void serializeCostume(CSerializerObject* serializer, const char* name, i32& costume)
{
    serializer->SerializeEnumBegin(name, costume);
    static const char* const names[] = {"MILLER",   "GENDARME",  "MILITARY",        "OFFICERFR",
                                        "PRISONER", "SOLDIERFR", "PRISONERREDSCARF"};
    for (i32 type = 1; type <= 7; ++type)
        serializer->SerializeEnumVar(type, names[type - 1]);
    serializer->SerializeEnumEnd();
}
// The costume actor rests just in front of the screen.
constexpr f32 CostumeDepthOffset = 0.001f;
} // namespace

u32 LKF_DisguiseScreen::getFaction(i32 type)
{
    static constexpr u32 factions[] = {3, 1, 2, 1, 3, 1, 3};
    return type >= 1 && type <= 7 ? factions[type - 1] : 0u;
}

StringID LKF_DisguiseScreen::getCostumeTagOf(i32 type)
{
    static const char* const tags[] = {"MILLER",   "GENDARME",  "MILITARY",        "OFFICERFR",
                                       "PRISONER", "SOLDIERFR", "PRISONERREDSCARF"};
    return type >= 1 && type <= 7 ? StringID(tags[type - 1]) : StringID();
}

void LKF_DisguiseScreen::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent");
    LKF_InteractiveGenComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
        serializeCostume(serializer, "costume", m_costume);
    serializer->endMeetsConditionFlags();
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_Checkpoint))
        SerializePersistent(serializer, flags);
    serializer->endMeetsConditionFlags();
}

void LKF_DisguiseScreen::SerializePersistent(CSerializerObject* serializer, u32)
{
    serializeCostume(serializer, "currentCostume", m_currentCostume);
}

void LKF_DisguiseScreen_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("LKF_InteractiveGenComponent_Template");
    LKF_InteractiveGenComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("LKF_InteractiveGenComponent_Template");
    serializer->Serialize("costumeActorPath", m_costumeActorPath);
    serializer->Serialize("costumeOffset", m_costumeOffset);
}

void LKF_DisguiseScreen::sendEventToChildren()
{
    LKF_DisguiseElement::activateLinked(m_actor, getCostumeTag());
}

void LKF_DisguiseScreen::setDisguiseType(i32 type)
{
    m_currentCostume = type;
    updateCostume();
}

void LKF_DisguiseScreen::updateCostume()
{
    Actor* costume = m_costumeActor.getActor();
    if (m_actor == nullptr || m_actor->GetComponent<LinkComponent>() == nullptr || costume == nullptr)
        return;
    if (m_enabled && getEffectiveCostume() != -1)
    {
        EventShow show(1.0f, 1.0f);
        costume->onEvent(&show);
        if (AnimLightComponent* anim = costume->GetComponent<AnimLightComponent>())
            m_costumeReady = anim->setTextureBank(getCostumeTag());
    }
    else
    {
        EventShow hide(0.0f, 0.0f);
        costume->onEvent(&hide);
    }
}

// ---- life

void LKF_DisguiseScreen::spawnCostumeActor()
{
    const auto* tpl = getTemplateAs<LKF_DisguiseScreen_Template>();
    if (tpl == nullptr || tpl->getCostumeActorPath().isEmpty())
    {
        m_costumeReady = true;
        return;
    }
    WorldManager* worlds = WorldManager::getptr();
    if (worlds == nullptr || m_actor->getScene() == nullptr)
    {
        ZOR_LOG_ERROR("LKF_DisguiseScreen: no world to spawn the costume actor (%s) in: the screen shows nothing",
                      tpl->getCostumeActorPath().getBasename());
        m_costumeReady = true;
        return;
    }
    SpawnActorInfo request;
    request.path = tpl->getCostumeActorPath();
    request.position = m_actor->getPos();
    request.scene = m_actor->getScene()->getRef();
    Actor* costume = worlds->spawnActor(request);
    if (costume == nullptr)
    {
        ZOR_LOG_ERROR("LKF_DisguiseScreen: the costume actor (%s) could not be spawned: the screen shows nothing",
                      tpl->getCostumeActorPath().getBasename());
        m_costumeReady = true;
        return;
    }
    m_costumeActor = ActorRef(costume->getRef());
    m_costumeReady = false;
}

void LKF_DisguiseScreen::onBecomeActive()
{
    LKF_InteractiveGenComponent::onBecomeActive();
    if (m_actor == nullptr)
        return;
    // The screen stays always active, so this runs once; a costume actor
    // already spawned is kept.
    if (!m_costumeActor.isValid())
        spawnCostumeActor();
    if (!m_enableListened)
    {
        if (EventManager* events = GameManagerServices::eventManager())
        {
            events->registerEvent(LKF_EventEnable::GetClassCRCStatic(), this);
            m_enableListened = true;
        }
    }
    if (!m_screenEventListened)
    {
        m_actor->registerEvent(LKF_EventDisguiseScreen::GetClassCRCStatic(), this);
        m_screenEventListened = true;
    }
    AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_DisguiseScreen::onBecomeInactive()
{
    if (m_enableListened)
    {
        if (EventManager* events = GameManagerServices::eventManager())
            events->unregisterEvent(LKF_EventEnable::GetClassCRCStatic(), this);
        m_enableListened = false;
    }
}

void LKF_DisguiseScreen::onStartDestroy(bool hotReload)
{
    LKF_InteractiveGenComponent::onStartDestroy(hotReload);
    onBecomeInactive();
    if (m_screenEventListened && m_actor != nullptr)
    {
        m_actor->unregisterEvent(LKF_EventDisguiseScreen::GetClassCRCStatic(), this);
        m_screenEventListened = false;
    }
    if (Actor* costume = m_costumeActor.getActor();
        costume != nullptr && !costume->hasStatus(Pickable::Status_DestructionRequested))
        costume->requestDestruction();
    m_costumeActor = ActorRef();
}

void LKF_DisguiseScreen::Update(f32 dt)
{
    LKF_InteractiveGenComponent::Update(dt);
    if (m_costumeReady || m_actor == nullptr)
        return;
    Actor* costume = m_costumeActor.getActor();
    if (costume == nullptr || !costume->hasStatus(Pickable::Status_Loaded))
        return;
    costume->createParentBind(true, m_actor, Bind::Type_Root, 0, true, false, true, false);
    if (Bind* bind = costume->getParentBind())
    {
        const auto* tpl = getTemplateAs<LKF_DisguiseScreen_Template>();
        const Vec2d offset = tpl != nullptr ? tpl->getCostumeOffset() : Vec2d(0.0f, 0.0f);
        bind->m_localPos = Vec3d(offset.x, offset.y, CostumeDepthOffset);
        bind->m_initialLocalPos = bind->m_localPos;
    }
    updateCostume();
    m_costumeReady = true;
}

void LKF_DisguiseScreen::onEvent(Event* event)
{
    LKF_InteractiveGenComponent::onEvent(event);
    if (event->IsClassCRC(LKF_EventEnable::GetClassCRCStatic()))
    {
        updateCostume();
        return;
    }
    if (event->IsClassCRC(LKF_EventDisguiseScreen::GetClassCRCStatic()))
    {
        const auto* screen = static_cast<const LKF_EventDisguiseScreen*>(event);
        m_enabled = screen->getEnable();
        if (!m_enabled)
            m_feedbackDisplayed = false;
        if (screen->getUpdateCostume())
            updateCostume();
    }
}
} // namespace ZOR
