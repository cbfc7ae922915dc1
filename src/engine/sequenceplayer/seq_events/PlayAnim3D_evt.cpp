#include "engine/sequenceplayer/seq_events/PlayAnim3D_evt.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation3D/Animation3D.h"
#include "engine/sequenceplayer/SequencePlayerComponent.h"
#include "engine/sequenceplayer/seq_events/AnimEventLink.h"

namespace ZOR
{
void PlayAnim3D_evtTemplate::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    SequenceEventWithActor_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper(SequenceEventWithActor_Template::GetClassNameStatic());
    serializer->Serialize("animPath", m_animPath);
}

SequenceEvent* PlayAnim3D_evt::create(SequencePlayerComponent* player, SequenceEvent_Template* eventTemplate)
{
    return new PlayAnim3D_evt(player, eventTemplate);
}

PlayAnim3D_evt::~PlayAnim3D_evt()
{
    if (m_player != nullptr && m_active)
        onBecomeInactive();
}

Mesh3DComponent* PlayAnim3D_evt::getMesh3D() const
{
    Actor* actor = getBindedActor();
    if (actor == nullptr || (actor->getStatus() & Pickable::Status_Loaded) == 0)
        return nullptr;
    return actor->GetComponent<Mesh3DComponent>();
}

i32 PlayAnim3D_evt::getAnimationIndex(bool& fromSet) const
{
    fromSet = false;
    Mesh3DComponent* mesh = getMesh3D();
    if (mesh == nullptr || anim3DTemplate()->m_animPath.isEmpty())
        return -1;
    const i32 index = mesh->m_animationList.findAnim(anim3DTemplate()->m_animPath);
    if (index != -1)
        return index;
    fromSet = true;
    return mesh->m_animationSet.getAnimation3DInfoIndexByPath(anim3DTemplate()->m_animPath);
}

namespace PlayAnim3DEvents
{
Animation3D* animationOf(const Mesh3DComponent& mesh, i32 index, bool fromSet)
{
    if (index < 0)
        return nullptr;
    if (!fromSet)
        return mesh.m_animationList.getAnimation3D(index);
    const Animation3DInfo* info = mesh.m_animationSet.getAnimation3DInfo(index);
    return info != nullptr ? info->getAnimation3D() : nullptr;
}
} // namespace PlayAnim3DEvents

u32 PlayAnim3D_evt::getAnimationDurationInFrame() const
{
    bool fromSet = false;
    const i32 index = getAnimationIndex(fromSet);
    Mesh3DComponent* mesh = getMesh3D();
    const Animation3D* animation = mesh != nullptr ? PlayAnim3DEvents::animationOf(*mesh, index, fromSet) : nullptr;
    return animation != nullptr && animation->m_endFrame >= 0 ? static_cast<u32>(animation->m_endFrame) : NoDuration;
}

f32 PlayAnim3D_evt::getAnimationFrequency() const
{
    bool fromSet = false;
    const i32 index = getAnimationIndex(fromSet);
    Mesh3DComponent* mesh = getMesh3D();
    const Animation3D* animation = mesh != nullptr ? PlayAnim3DEvents::animationOf(*mesh, index, fromSet) : nullptr;
    return animation != nullptr ? static_cast<f32>(animation->m_frequency) : NoFrequency;
}

i32 PlayAnim3D_evt::setAnimation()
{
    bool fromSet = false;
    const i32 index = getAnimationIndex(fromSet);
    Mesh3DComponent* mesh = getMesh3D();
    Animation3D* animation = mesh != nullptr ? PlayAnim3DEvents::animationOf(*mesh, index, fromSet) : nullptr;
    if (animation == nullptr)
        return -1;
    mesh->m_player.setAnimation(animation, 0.0f, nullptr);
    return index;
}

void PlayAnim3D_evt::setForceAnim(bool force)
{
    if (force == m_forceAnim)
        return;
    Mesh3DComponent* mesh = getMesh3D();
    if (mesh == nullptr)
        return;
    mesh->m_player.m_frameDriven = force;
    m_forceAnim = force;
}

u32 PlayAnim3D_evt::animationFrame(i32 d, u32 duration, f32 frequency)
{
    if (duration == NoDuration)
        return static_cast<u32>(d);
    const i32 f = frequency == 60.0f ? d : Math::checkedFloatToInt<i32>(frequency * (static_cast<f32>(d) / 60.0f));
    return duration == 0 ? 0u : static_cast<u32>(f) % duration;
}

void PlayAnim3D_evt::forceCurrentFrame(int frame)
{
    if (!m_active)
        onBecomeActive();
    Mesh3DComponent* mesh = getMesh3D();
    if (mesh == nullptr)
        return;
    const i32 d = sequenceFrameSum(frame, -anim3DTemplate()->m_startFrame, 0);
    if (m_durationFrames == NoDuration)
    {
        m_durationFrames = getAnimationDurationInFrame();
        m_frequency = getAnimationFrequency();
    }
    const u32 animFrame = animationFrame(d, m_durationFrames, m_frequency);
    if (setAnimation() == -1)
        return;
    setForceAnim(true);
    mesh->m_player.m_frame = static_cast<i32>(animFrame);
    if (m_player != nullptr)
        m_player->addActorPlayAnimControlled(m_boundActor);
}

void PlayAnim3D_evt::onBecomeActive()
{
    SequenceEventWithActor::onBecomeActive();
    Actor* actor = getBindedActor();
    if (m_player == nullptr || actor == nullptr)
        return;
    bool fromSet = false;
    const bool take = anim3DTemplate()->m_takeControl && getAnimationIndex(fromSet) != -1;
    m_player->controlActor(actor->getRef(), take, false);
    setForceAnim(take);
}

void PlayAnim3D_evt::onBecomeInactive()
{
    SequenceEventWithActor::onBecomeInactive();
    Actor* actor = getBindedActor();
    bool fromSet = false;
    if (m_player != nullptr && actor != nullptr)
        m_player->releaseActor(actor->getRef(), anim3DTemplate()->m_takeControl && getAnimationIndex(fromSet) != -1);
    setForceAnim(false);
}

bool PlayAnim3D_evt::linkBindedActor(bool force)
{
    return SequenceAnimEvents::linkKeepingForcedAnim(*this, force);
}
} // namespace ZOR
