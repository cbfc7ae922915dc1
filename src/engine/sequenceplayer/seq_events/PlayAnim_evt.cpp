#include "engine/sequenceplayer/seq_events/PlayAnim_evt.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/SubAnimSet.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_events/AnimEventLink.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

namespace ZOR
{
void PlayAnim_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->SerializeEnumBegin("animSource", m_animSource);
    serializer->SerializeEnumVar(AnimSource_Named, nullptr);
    serializer->SerializeEnumVar(AnimSource_None, nullptr);
    serializer->SerializeEnumVar(AnimSource_Path, nullptr);
    serializer->SerializeEnumEnd();
    serializer->Serialize("animPath", m_animPath);
    serializer->Serialize("animLoop", m_animLoop);
    serializer->Serialize("wrapFrames", m_wrapFrames);
    serializer->Serialize("speed", m_speed);
    serializer->Serialize("nameIdA", m_nameIdA);
    serializer->Serialize("nameIdB", m_nameIdB);
    serializer->Serialize("sendMarkers", m_sendMarkers);
    serializer->Serialize("blendFrames", m_blendFrames);
    if (serializer->OpenGroup("weightCurve"))
    {
        m_weightCurve.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (serializer->OpenGroup("usePatchesKeys"))
    {
        m_usePatchesKeys.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if ((flags & ESerialize_Data_Load) != 0 && (serializer->getKindFlags() & 0x04u) == 0)
        computeAnimName();
}

void PlayAnim_evtTemplate::computeAnimName()
{
    const String8 name = m_animPath.getBasenameWithoutExtension();
    if (!m_nameIdA.isValid() && !m_nameIdB.isValid())
    {
        m_animId = StringID(name.cStr());
        return;
    }
    char text[512];
    std::snprintf(text, sizeof(text), "%s_%u_%u", name.cStr(), m_nameIdA.getId(), m_nameIdB.getId());
    m_animId = StringID(text);
}

bool PlayAnim_evtTemplate::usesAnimName() const
{
    return m_animSource == AnimSource_Named && strcasecmp(m_animPath.getExtension().cStr(), "anm") == 0;
}

bool PlayAnim_evtTemplate::insertTimeAtPos(int pos, int length)
{
    m_weightCurve.insertTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_usePatchesKeys.insertTimeAtPos(pos, length);
    return true;
}

bool PlayAnim_evtTemplate::removeTimeAtPos(int pos, int length)
{
    m_weightCurve.removeTimeAtPos(static_cast<f32>(pos), static_cast<f32>(length));
    m_usePatchesKeys.removeTimeAtPos(pos, length);
    return true;
}

SequenceEvent* PlayAnim_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayAnim_evt(player, eventTemplate);
}

PlayAnim_evt::~PlayAnim_evt()
{
    if (m_player != nullptr && m_active)
        onBecomeInactive();
}

AnimLightComponent* PlayAnim_evt::loadedAnim() const
{
    Actor* actor = m_boundActor.getActor();
    AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    return anim != nullptr && anim->isLoaded() ? anim : nullptr;
}

i32 PlayAnim_evt::getAnimationIndex() const
{
    const PlayAnim_evtTemplate* t = animTemplate();
    AnimLightComponent* anim = loadedAnim();
    if (t == nullptr || anim == nullptr || t->m_animPath.isEmpty())
        return -1;
    const SubAnimSet& set = anim->getSubAnimSet();
    if (t->m_animSource == PlayAnim_evtTemplate::AnimSource_Named)
    {
        const i32 index = set.getSubAnimIndex(t->m_animPath.getStringID());
        if (index != -1 || !t->usesAnimName())
            return index;
        return set.getSubAnimIndex(t->m_animId);
    }
    if (t->m_animSource == PlayAnim_evtTemplate::AnimSource_Path)
        return set.getSubAnimIndex(t->m_animPath.getStringID());
    return -1;
}

i32 PlayAnim_evt::getAnimationDuration(i32 index) const
{
    AnimLightComponent* anim = loadedAnim();
    if (index == -1 || anim == nullptr || index < 0 ||
        static_cast<u32>(index) >= anim->getSubAnimSet().getSubAnimCount())
        return -1;
    const SubAnim* subAnim = anim->getSubAnimSet().getSubAnimAt(index);
    if (subAnim == nullptr || subAnim->getTemplate() == nullptr)
        return -1;
    const SubAnim_Template* t = subAnim->getTemplate();
    const f32 frames = std::floor((t->m_stopTime - t->m_startTime) / SequenceEvent_Template::FrameDuration + 0.5f);
    if (!(frames > 0.0f))
        return 0;
    return Math::checkedFloatToInt<i32>(frames);
}

bool PlayAnim_evt::getUsePatches(i32 localFrame, AnimLightComponent*) const
{
    bool value = true;
    animTemplate()->m_usePatchesKeys.getValueAt(localFrame, value);
    return value;
}

i32 PlayAnim_evt::setAnimation(i32 localFrame)
{
    const PlayAnim_evtTemplate* t = animTemplate();
    AnimLightComponent* anim = loadedAnim();
    if (t == nullptr || anim == nullptr)
        return -1;
    f32 weight = 1.0f;
    if (t->m_weightCurve.GetNumPoints() > 0)
    {
        // Before the first key the first key's value, after the last the
        // last key's: the curve's own edge rule.
        Vec3d value(0.0f, 0.0f, 0.0f);
        t->m_weightCurve.GetInterpolatedAtTime(static_cast<f32>(localFrame), value);
        weight = value.x;
    }
    const bool usePatches = getUsePatches(localFrame);
    if (t->m_animSource == PlayAnim_evtTemplate::AnimSource_Named)
        return anim->addSubAnimToPlay(t->usesAnimName() ? t->m_animId : t->m_animPath.getStringID(), weight,
                                      usePatches);
    if (t->m_animSource == PlayAnim_evtTemplate::AnimSource_Path)
        return anim->addSubAnimToPlay(t->m_animPath.getStringID(), weight, usePatches);
    return -1;
}

void PlayAnim_evt::forceCurrentFrame(int frame)
{
    if (!m_active)
        onBecomeActive();
    Actor* actor = m_boundActor.getActor();
    if (actor == nullptr || (actor->getStatus() & Pickable::Status_Loaded) == 0)
        return;
    const PlayAnim_evtTemplate* t = animTemplate();
    const i32 local = sequenceFrameSum(frame, -t->m_startFrame, 0);
    if (m_durationFrames == -1)
        m_durationFrames = getAnimationDuration(getAnimationIndex());
    const i32 scaled = Math::checkedFloatToInt<i32>(t->m_speed * static_cast<f32>(local) + 0.5f);
    i32 animFrame = scaled;
    if (m_durationFrames == 0)
        animFrame = 0;
    else if (m_durationFrames > 0)
    {
        if (t->m_wrapFrames)
            animFrame = static_cast<i32>(static_cast<u32>(scaled) % static_cast<u32>(m_durationFrames));
        else
            animFrame = scaled < 0 ? 0 : (scaled > m_durationFrames ? m_durationFrames : scaled);
    }
    if (AnimLightComponent* anim = loadedAnim())
    {
        const i32 index = setAnimation(local);
        if (index != -1)
        {
            setForceAnim(true);
            anim->setTimeScale(t->m_animLoop ? t->m_speed : 0.0f);
            anim->setFlag(AnimLightComponent::Flag_Looped, t->m_animLoop);
            const u32 slot = static_cast<u32>(index);
            if (t->m_sendMarkers && m_player != nullptr &&
                m_player->getState() == SequencePlayerComponent::State_Playing && m_lastFrame != -1)
            {
                anim->setFrameForSubAnim(slot, static_cast<f32>(m_lastFrame) * SequenceEvent_Template::FrameDuration,
                                         nullptr);
                anim->setFrameForSubAnim(slot, static_cast<f32>(animFrame) * SequenceEvent_Template::FrameDuration,
                                         &anim->getFrameEventsForUpdate());
            }
            else
            {
                anim->setFrameForSubAnim(slot, static_cast<f32>(animFrame) * SequenceEvent_Template::FrameDuration,
                                         nullptr);
            }
            if (m_player != nullptr)
                m_player->addActorPlayAnimControlled(m_boundActor);
        }
    }
    m_lastFrame = animFrame;
}

void PlayAnim_evt::setForceAnim(bool force)
{
    if (force == m_forceAnim)
        return;
    AnimLightComponent* anim = loadedAnim();
    if (anim == nullptr)
        return;
    if (force)
        ++anim->m_directPlay;
    else if (anim->m_directPlay > 0)
        --anim->m_directPlay;
    anim->setFlag(AnimLightComponent::Flag_TimeInDirectPlay, false);
    m_forceAnim = force;
    if (!force)
        anim->setTimeScale(1.0f);
}

void PlayAnim_evt::resetSubAnimsToPlay()
{
    const PlayAnim_evtTemplate* t = animTemplate();
    AnimLightComponent* anim = loadedAnim();
    if (m_player == nullptr || anim == nullptr || t == nullptr || t->m_animSource == 0)
        return;
    anim->resetSubAnimsToPlay();
    anim->getFrameEventsForUpdate().clear();
}

void PlayAnim_evt::commitSubAnimsToPlay(const ActorRef& actorRef, u32)
{
    Actor* actor = actorRef.getActor();
    AnimLightComponent* anim = actor != nullptr ? actor->GetComponent<AnimLightComponent>() : nullptr;
    if (anim == nullptr || !anim->isLoaded())
        return;
    anim->commitSubAnimsToPlay();
    anim->updateEvents();
    anim->getFrameEventsForUpdate().clear();
}

void PlayAnim_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    m_lastFrame = -1;
    Actor* actor = m_boundActor.getActor();
    if (m_player == nullptr || actor == nullptr)
        return;
    const bool take = animTemplate()->m_takeControl && getAnimationIndex() != -1;
    m_player->controlActor(actor->getRef(), take, false);
    setForceAnim(take);
    if (animTemplate()->m_blendFrames > 0)
    {
        if (AnimLightComponent* anim = loadedAnim())
            anim->setCurrentBlendFrames(static_cast<u32>(animTemplate()->m_blendFrames));
    }
}

void PlayAnim_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    Actor* actor = m_boundActor.getActor();
    if (m_player != nullptr && actor != nullptr)
        m_player->releaseActor(actor->getRef(), animTemplate()->m_takeControl && getAnimationIndex() != -1);
    setForceAnim(false);
}

bool PlayAnim_evt::linkBindedActor(bool force)
{
    return SequenceAnimEvents::linkKeepingForcedAnim(*this, force);
}
} // namespace ZOR
