#include "engine/actors/components/UIMenuSoundComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/sound/SoundComponent.h"

namespace ZOR
{
void UIMenuActionSound::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("id0", m_id0);
    serializer->Serialize("id1", m_id1);
    serializer->Serialize("id2", m_id2);
}

void UIMenuPageSoundConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("pageId", m_pageId);
    serializer->SerializeContainerDesc("actionSounds", 0, nullptr, "UIMenuActionSound", false);
    serializer->Serialize("actionSounds", m_actionSounds, flags);
}

void UIMenuSoundComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
}

void UIMenuSoundComponent::onActorLoaded(Pickable::HotReloadType)
{
    m_soundComponent = m_actor != nullptr ? m_actor->GetComponent<SoundComponent>() : nullptr;
}

void UIMenuSoundComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->SerializeContainerDesc("pageSounds", 0, nullptr, "UIMenuPageSoundConfig", false);
    serializer->Serialize("pageSounds", m_pageSounds, flags);
    // An editor-only block that holds no field.
    serializer->meetsConditionFlags(flags, ESerializeGroup_NonBinary);
    serializer->endMeetsConditionFlags();
}
} // namespace ZOR
