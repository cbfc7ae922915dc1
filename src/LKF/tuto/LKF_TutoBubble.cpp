#include "LKF/tuto/LKF_TutoBubble.h"

#include "LKF/Basic/LKF_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/GPE/Dialog.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "core/random/Seeder.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/Adapter_AudioMiddleware.h"
#include "engine/AdaptersInterfaces/AudioPlayRequest.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/actors/components/SaveActorStateComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/AnimMeshVertex.h"
#include "engine/events/Event.h"
#include "engine/events/EventFactory.h"
#include "engine/events/TriggerEvents.h"
#include "gameplay/AI/AIUtils.h"
#include "gameplay/AI/EventDelayHandler.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Managers/GameManager.h"
#include "gameplay/Managers/LinkManager.h"

#include <algorithm>
#include <cmath>

namespace ZOR
{
const StringID LKF_TutoBubble::m_headBoneName("B_Head");

namespace
{
const LKF_TutoBubble_Template kDefaultBubbleTemplate;

Actor* mainPlayer()
{
    const GameManager* game = GameManager::s_instance;
    return game != nullptr ? game->getMainActivePlayer().getActor() : nullptr;
}

bool isVoiceless(const StringID& sound)
{
    return !sound.isValid() || sound.getId() == LKF_TutoBubble::NullSoundId;
}

// The first component of class T on a linked child of links, with its actor.
template <typename T>
T* firstChildWith(const LinkComponent* links)
{
    if (links == nullptr)
        return nullptr;
    AIUtils::LinkIterator it(links);
    while (Actor* child = it.getNextActor())
    {
        if (T* component = child->GetComponent<T>())
            return component;
    }
    return nullptr;
}

// The first parent actor (in the link graph) of actor carrying a T.
template <typename T>
T* firstParentWith(const Actor* actor)
{
    const LinkManager* manager = LinkManager::s_instance;
    if (manager == nullptr || actor == nullptr)
        return nullptr;
    const auto* parents = manager->getParents(actor->getRef());
    if (parents == nullptr)
        return nullptr;
    for (const ObjectRef& parent : *parents)
    {
        if (Actor* owner = AIUtils::getActor(parent))
            if (T* component = owner->GetComponent<T>())
                return component;
    }
    return nullptr;
}
} // namespace

// ---- template

void LKF_TutoBubble_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        static const char* const openNames[MoodCount] = {"mouthOpenDurations1", "mouthOpenDurations2",
                                                         "mouthOpenDurations3", "mouthOpenDurations4"};
        static const char* const closedNames[MoodCount] = {"mouthClosedDurations1", "mouthClosedDurations2",
                                                           "mouthClosedDurations3", "mouthClosedDurations4"};
        for (u32 m = 0; m < MoodCount; ++m)
            serializer->Serialize(openNames[m], m_mouthOpenDurations[m], flags);
        for (u32 m = 0; m < MoodCount; ++m)
            serializer->Serialize(closedNames[m], m_mouthClosedDurations[m], flags);
        serializer->Serialize("fadeDuration", m_fadeDuration);
    }
    serializer->endMeetsConditionFlags();
}

// ---- component

LKF_TutoBubble::~LKF_TutoBubble()
{
    delete m_activateEvent;
    delete m_deactivateEvent;
    delete m_openEvent;
    delete m_closeEvent;
}

void LKF_TutoBubble::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    if (serializer->meetsConditionFlags(flags, ESerializeGroup_DataEditable))
    {
        ObjectFactory* events = getEventFactory();
        serializer->SerializeEnum("linkedActorType", m_linkedActorType);
        serializer->Serialize("startHidden", m_startHidden);
        serializer->Serialize("displayTime", m_displayTime);
        serializer->Serialize("repeatDelay", m_repeatDelay);
        serializer->Serialize("repeat", m_repeat);
        serializer->Serialize("mirrorMeshOnFlip", m_mirrorMeshOnFlip);
        if (m_linkedActorType != Linked_None)
        {
            serializer->Serialize("useHeadBone", m_useHeadBone);
            if (m_useHeadBone)
                serializer->Serialize("initialHeadOffset", m_initialHeadOffset);
            serializer->Serialize("offset", m_offset);
            if (m_linkedActorType == Linked_Reactive)
            {
                serializer->Serialize("linkedActorOffset", m_linkedActorOffset);
                serializer->Serialize("followLinkedFlip", m_followLinkedFlip);
            }
            else if (m_linkedActorType == Linked_MainPlayer || m_linkedActorType == Linked_Dog)
            {
                serializer->Serialize("characterOffset", m_characterOffset);
            }
        }
        serializer->SerializeEnum("mood", m_mood);
        serializer->SerializeObject("activateEvent", m_activateEvent, events, flags);
        serializer->SerializeObject("deactivateEvent", m_deactivateEvent, events, flags);
        serializer->SerializeObject("openEvent", m_openEvent, events, flags);
        serializer->SerializeObject("closeEvent", m_closeEvent, events, flags);
        serializer->Serialize("playSound", m_playSound);
        serializer->Serialize("mouthOpenPatch", m_mouthOpenPatch);
        serializer->Serialize("mouthClosedPatch", m_mouthClosedPatch);
        serializer->Serialize("sound", m_sound);
        if (isVoiceless(m_sound))
            serializer->Serialize("dialogSound", m_dialogSound);
        serializer->Serialize("notifyLinkedActors", m_notifyLinkedActors);
        serializer->Serialize("keepOnScreen", m_keepOnScreen);
        if (serializer->OpenGroup("screenMargin"))
        {
            m_screenMargin.Serialize(serializer, flags);
            serializer->CloseGroup();
        }
        serializer->Serialize("faceHysteresis", m_faceHysteresis);
    }
    serializer->endMeetsConditionFlags();
}

const LKF_TutoBubble_Template* LKF_TutoBubble::getBubbleTemplate() const
{
    if (m_template == nullptr)
        return &kDefaultBubbleTemplate;
    return getTemplateAs<LKF_TutoBubble_Template>();
}

Actor* LKF_TutoBubble::getLinkedActor() const
{
    switch (m_linkedActorType)
    {
    case Linked_MainPlayer:
        return mainPlayer();
    case Linked_Dog:
    {
        const LKF_GameManager* game = LKF_GameManager::getInstance();
        return game != nullptr ? game->getDog() : nullptr;
    }
    case Linked_Reactive:
        return m_linkedActor.getActor();
    default:
        return nullptr;
    }
}

StringID LKF_TutoBubble::voice() const
{
    return isVoiceless(m_sound) ? m_dialogSound : m_sound;
}

void LKF_TutoBubble::setGraphicsAlpha(f32 alpha)
{
    if (m_anim != nullptr)
        m_anim->setAlpha(alpha);
    if (m_mesh != nullptr)
        m_mesh->setAlpha(alpha);
}

void LKF_TutoBubble::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    if (m_actor == nullptr)
        return;
    m_saveState = m_actor->GetComponent<SaveActorStateComponent>();
    m_anim = m_actor->GetComponent<AnimLightComponent>();
    m_mesh = m_actor->GetComponent<AnimMeshVertexComponent>();
    m_links = m_actor->GetComponent<LinkComponent>();
    m_soundHandle = 0;
    m_headOffset = Vec3d(m_initialHeadOffset.x, m_initialHeadOffset.y, 0.0f);
    m_repeatActive = m_repeat;
    m_hidden = m_startHidden;
    m_actor->registerEvent(EventGeneric::GetClassCRCStatic(), this);
    m_actor->registerEvent(LKF_ChangeBubbleIconColor::GetClassCRCStatic(), this);
    if (m_activateEvent != nullptr)
        m_actor->registerEvent(m_activateEvent->GetObjectClassCRC(), this);
    if (m_deactivateEvent != nullptr)
        m_actor->registerEvent(m_deactivateEvent->GetObjectClassCRC(), this);
}

void LKF_TutoBubble::onSceneActive()
{
    ActorComponent::onSceneActive();
    if (m_keepOnScreen && m_actor != nullptr)
        AIUtils::setAlwaysActive(m_actor, true);
}

void LKF_TutoBubble::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    m_alpha = m_hidden ? 0.0f : 1.0f;
    m_isOpen = false;
    if (m_linkedActorType == Linked_Reactive)
    {
        m_linkedActor = ActorRef();
        if (LKF_Actor_Rea* reactive = firstChildWith<LKF_Actor_Rea>(m_links))
            m_linkedActor = reactive->GetActor()->getRef();
        else if (LKF_Actor_Rea* parent = firstParentWith<LKF_Actor_Rea>(m_actor))
            m_linkedActor = parent->GetActor()->getRef();
    }
    if (m_anim != nullptr)
    {
        setBubbleActive(!m_hidden, false);
        m_anim->setAlpha(m_alpha);
    }
    if (m_mesh != nullptr)
        m_mesh->setAlpha(m_alpha);
    if (isVoiceless(m_sound))
    {
        getSoundWwiseGuid_FromDialog();
        m_sound = m_dialogSound;
    }
}

void LKF_TutoBubble::getSoundWwiseGuid_FromDialog()
{
    const Actor* linked = getLinkedActor();
    LKF_Dialog* dialog = linked != nullptr ? linked->GetComponent<LKF_Dialog>() : nullptr;
    if (dialog == nullptr)
        dialog = firstChildWith<LKF_Dialog>(m_links);
    if (dialog == nullptr && !m_dialogSound.isValid())
        dialog = firstParentWith<LKF_Dialog>(m_actor);
    if (dialog != nullptr)
        m_dialogSound = StringID(dialog->getSoundWwiseGuid(m_mood));
}

void LKF_TutoBubble::closeMouth()
{
    m_mouthOpen = false;
    m_mouthTimer = -1.0f;
    if (Actor* linked = getLinkedActor())
        if (AnimLightComponent* anim = linked->GetComponent<AnimLightComponent>())
            anim->removePatchChange(m_mouthClosedPatch);
}

void LKF_TutoBubble::setBubbleActive(bool active, bool restart)
{
    EventDelayHandler* delays = EventDelayHandler::s_instance;
    Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
    if (active)
    {
        if (restart)
        {
            m_timer = 0.0f;
            m_repeatActive = m_repeat;
        }
        if (m_links != nullptr && m_openEvent != nullptr && !m_isOpen && delays != nullptr)
        {
            m_openEvent->setSender(m_actor->getRef());
            delays->sendEventToChildren(m_links, m_openEvent, false, true);
        }
        if (m_displayTime < 0.0f)
        {
            m_alpha = 1.0f;
            setGraphicsAlpha(1.0f);
        }
        if (m_playSound && m_soundHandle == 0)
        {
            const StringID sound = voice();
            if (!isVoiceless(sound))
            {
                m_mouthOpen = false;
                m_mouthTimer = 0.0f;
                if (audio != nullptr)
                    m_soundHandle = audio->play(AudioPlayRequest(sound.getId(), m_actor->getRef()));
            }
        }
    }
    else
    {
        if (restart)
        {
            m_timer = m_displayTime;
            m_repeatActive = false;
        }
        if (m_links != nullptr && m_closeEvent != nullptr && m_isOpen && delays != nullptr)
        {
            m_closeEvent->setSender(m_actor->getRef());
            delays->sendEventToChildren(m_links, m_closeEvent, false, true);
        }
        if (m_displayTime < 0.0f)
        {
            m_alpha = 0.0f;
            setGraphicsAlpha(0.0f);
        }
        if (m_soundHandle != 0)
        {
            if (audio != nullptr)
                audio->stop(static_cast<SoundPlayingID>(m_soundHandle));
            m_soundHandle = 0;
        }
        closeMouth();
    }
    if (m_isOpen != active)
    {
        m_isOpen = active;
        if (m_notifyLinkedActors)
            notifyLinkedActorsBubbleState(active);
    }
}

void LKF_TutoBubble::onBecomeInactive()
{
    closeMouth();
    setGraphicsAlpha(0.0f);
    if (Actor* player = mainPlayer())
        if (LKF_Tavish* tavish = player->GetComponent<LKF_Tavish>())
            tavish->removeBubblesForcedOnScreen(m_actor->getRef());
    ActorComponent::onBecomeInactive();
}

void LKF_TutoBubble::onCheckpointLoaded()
{
    m_repeatActive = m_repeat;
    m_hidden = m_startHidden;
    m_alpha = m_hidden ? 0.0f : 1.0f;
    setGraphicsAlpha(m_alpha);
}

void LKF_TutoBubble::Update(f32 dt)
{
    if (m_hidden || m_actor == nullptr)
        return;
    bool talking = false;
    if (m_displayTime >= 0.0f)
    {
        if (m_soundHandle != 0)
        {
            const Adapter_AudioMiddleware* audio = Adapter_AudioMiddleware::getptr();
            talking = audio != nullptr && audio->isPlaying(static_cast<SoundPlayingID>(m_soundHandle));
            if (!talking)
                m_soundHandle = 0;
        }
        const f32 fade = getBubbleTemplate()->m_fadeDuration;
        const f32 step = fade > 0.0f ? dt / fade : 1.0f;
        if (m_timer < m_displayTime)
        {
            m_alpha = std::min(m_alpha + step, 1.0f);
            if (m_alpha >= 1.0f)
                m_timer += dt;
        }
        else if (talking)
        {
            m_alpha = std::min(m_alpha + step, 1.0f);
        }
        else
        {
            m_alpha = std::max(m_alpha - step, 0.0f);
            if (m_alpha <= 0.0f)
            {
                if (m_repeatActive)
                {
                    m_timer += dt;
                    if (m_timer >= m_displayTime + m_repeatDelay)
                        setBubbleActive(true, true);
                }
                else
                {
                    m_hidden = true;
                    setBubbleActive(false, false);
                }
            }
        }
        if (m_anim != nullptr)
        {
            m_anim->setAlpha(m_alpha);
            m_anim->setInstanceDepthOffset(5.0f);
        }
        if (m_mesh != nullptr)
        {
            m_mesh->setAlpha(m_alpha);
            m_mesh->setInstanceDepthOffset(5.001f);
        }
    }
    updateBubblePos(dt);
    updateMouthAnim(dt, talking);
}

void LKF_TutoBubble::updateBubblePos(f32 dt)
{
    Actor* linked = getLinkedActor();
    if (linked == nullptr || m_actor == nullptr)
        return;
    Vec3d anchor = linked->getPos();
    const Vec3d own = m_actor->getPos();
    const Vec3d off = m_linkedActorType == Linked_Reactive ? m_linkedActorOffset : m_characterOffset;
    Vec3d total = off + m_offset;

    bool flipped = false;
    bool flipChanged = false;
    if (m_linkedActorType == Linked_Reactive)
    {
        const bool wasFlipped = m_actor->isFlipped();
        if (m_keepOnScreen)
        {
            const Actor* player = mainPlayer();
            flipped = player != nullptr &&
                      player->getPos().x < (wasFlipped ? own.x + m_faceHysteresis : own.x - m_faceHysteresis);
        }
        else
        {
            flipped = m_followLinkedFlip ? linked->isFlipped() : wasFlipped;
        }
        m_actor->setIsFlipped(flipped);
        flipChanged = flipped != wasFlipped;
    }

    if (m_useHeadBone)
    {
        const AnimLightComponent* anim = linked->GetComponent<AnimLightComponent>();
        const i32 bone = anim != nullptr ? anim->getBoneIndex(m_headBoneName) : -1;
        if (bone >= 0)
        {
            Vec3d head;
            if (anim->isLoaded() && anim->getBonePos(static_cast<u32>(bone), head) &&
                (std::fabs(head.x - anchor.x) > 0.00001f || std::fabs(head.y - anchor.y) > 0.00001f ||
                 std::fabs(head.z - anchor.z) > 0.00001f))
                m_headOffset = head - anchor;
            anchor = anchor + m_headOffset;
            total = off;
        }
    }
    Vec3d target(flipped ? anchor.x - total.x : anchor.x + total.x, anchor.y + total.y, anchor.z + total.z);

    if (m_keepOnScreen)
    {
        AABB screen;
        const CameraControllerManager* cameras = CameraControllerManager::getManagerFromId(1);
        Actor* player = mainPlayer();
        LKF_Tavish* tavish = player != nullptr ? player->GetComponent<LKF_Tavish>() : nullptr;
        if (cameras != nullptr && cameras->getAABB(own.z, screen) && tavish != nullptr)
        {
            AABB box = m_saveState != nullptr ? m_saveState->m_savedAABB : m_actor->getAABB();
            const Vec2d move(target.x - own.x, target.y - own.y);
            if (move.x != 0.0f || move.y != 0.0f)
                box = AABB(box.getMin() + move, box.getMax() + move);
            if (tavish->displayBubblesForcedOnScreen(m_actor->getRef(), box))
            {
                if (box.getMax().x > screen.getMax().x - m_screenMargin.m_right)
                    target.x = screen.getMax().x - (box.getMax().x - target.x) - m_screenMargin.m_right;
                else if (box.getMin().x < screen.getMin().x + m_screenMargin.m_left)
                    target.x = screen.getMin().x + (target.x - box.getMin().x) + m_screenMargin.m_left;
                if (box.getMax().y > screen.getMax().y - m_screenMargin.m_top)
                    target.y = screen.getMax().y - (box.getMax().y - target.y) - m_screenMargin.m_top;
                else if (box.getMin().y < screen.getMin().y + m_screenMargin.m_bottom)
                    target.y = screen.getMin().y + (target.y - box.getMin().y) + m_screenMargin.m_bottom;
            }
            else if (m_timer < m_displayTime)
            {
                m_timer = m_displayTime + dt;
            }
        }
    }
    m_actor->setPos(target);

    if (flipChanged && m_mirrorMeshOnFlip && m_mesh != nullptr)
    {
        auto& instances = m_mesh->getRuntime();
        for (auto& instance : instances)
        {
            Vec2d& axis = instance.m_transform.m_rot.m_xAxis;
            axis = Vec2d(flipped ? -std::fabs(axis.x) : std::fabs(axis.x), std::fabs(axis.y));
        }
        const u32 count = instances.size();
        for (u32 i = 0; i < count / 2; ++i)
            std::swap(instances[i].m_transform.m_pos.x, instances[count - 1 - i].m_transform.m_pos.x);
    }
}

void LKF_TutoBubble::updateMouthAnim(f32 dt, bool talking)
{
    if (m_mouthTimer < 0.0f)
        return;
    m_mouthTimer -= dt;
    if (m_mouthTimer >= 0.0f)
        return;
    Actor* linked = getLinkedActor();
    AnimLightComponent* anim = linked != nullptr ? linked->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr)
        return;
    if (!talking)
    {
        if (m_mouthOpen)
        {
            m_mouthOpen = false;
            anim->removePatchChange(m_mouthClosedPatch);
        }
        m_mouthTimer = -1.0f;
        return;
    }
    m_mouthOpen = !m_mouthOpen;
    if (m_mouthOpen)
        anim->setPatchChange(m_mouthClosedPatch, m_mouthOpenPatch);
    else
        anim->removePatchChange(m_mouthClosedPatch);
    const LKF_TutoBubble_Template* tpl = getBubbleTemplate();
    if (m_mood < 1 || m_mood > LKF_TutoBubble_Template::MoodCount)
    {
        m_mouthTimer = -1.0f;
        return;
    }
    const vector<f32>& durations =
        m_mouthOpen ? tpl->m_mouthOpenDurations[m_mood - 1] : tpl->m_mouthClosedDurations[m_mood - 1];
    if (durations.empty())
    {
        m_mouthTimer = -1.0f;
        return;
    }
    const u32 r = Seeder::getSharedSeeder().getU32();
    m_mouthTimer = durations[(r % 10001u) % durations.size()];
}

void LKF_TutoBubble::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr || m_actor == nullptr || !m_actor->isEnabled())
        return;
    if (event->IsClassCRC(LKF_ChangeBubbleIconColor::GetClassCRCStatic()))
    {
        const auto* recolour = static_cast<const LKF_ChangeBubbleIconColor*>(event);
        const u32 n = recolour->getIconIndex();
        if (m_mesh != nullptr && n != NoInstance)
        {
            const u32 index = n == 0 ? 0 : n - 1;
            auto& instances = m_mesh->getRuntime();
            if (index < instances.size())
                instances[index].m_color = recolour->getColor();
        }
    }
    const bool activate = m_activateEvent != nullptr && AIUtils::matchEvent(m_activateEvent, event);
    const bool deactivate = m_deactivateEvent != nullptr && AIUtils::matchEvent(m_deactivateEvent, event);
    const EventGeneric* generic =
        event->IsClassCRC(EventGeneric::GetClassCRCStatic()) ? static_cast<const EventGeneric*>(event) : nullptr;
    if ((generic != nullptr && generic->getId() == StringID("ON")) || activate)
    {
        m_hidden = false;
        setBubbleActive(true, true);
    }
    // Not an else: an event that matches both the opening and the closing
    // event opens the bubble and then closes it again.
    if ((generic != nullptr && generic->getId() == StringID("OFF")) || deactivate)
    {
        setBubbleActive(false, !m_hidden);
    }
}

void LKF_TutoBubble::notifyLinkedActorsBubbleState(bool open)
{
    if (m_actor == nullptr)
        return;
    EventGeneric notice;
    notice.setSender(m_actor->getRef());
    notice.setId(StringID(open ? NoticeOpen : NoticeClosed));
    vector<ObjectRef> served;
    if (m_links != nullptr)
    {
        AIUtils::LinkIterator it(m_links);
        while (Actor* child = it.getNextActor())
        {
            if (LKF_Dialog* dialog = child->GetComponent<LKF_Dialog>())
                dialog->onEvent(&notice);
            served.push_back(child->getRef());
        }
        it.reset();
        while (Actor* child = it.getNextActor())
        {
            if (LKF_Receptacle* receptacle = child->GetComponent<LKF_Receptacle>())
                receptacle->onEvent(&notice);
        }
    }
    const LinkManager* manager = LinkManager::s_instance;
    const auto* parents = manager != nullptr ? manager->getParents(m_actor->getRef()) : nullptr;
    if (parents == nullptr)
        return;
    for (const ObjectRef& parent : *parents)
    {
        if (std::find(served.begin(), served.end(), parent) != served.end())
            continue;
        Actor* owner = AIUtils::getActor(parent);
        if (owner == nullptr)
            continue;
        served.push_back(parent);
        if (LKF_Dialog* dialog = owner->GetComponent<LKF_Dialog>())
            dialog->onEvent(&notice);
        else if (LKF_Receptacle* receptacle = owner->GetComponent<LKF_Receptacle>())
            receptacle->onEvent(&notice);
    }
}
} // namespace ZOR
