#include "engine/events/AnimationEvents.h"

#include "core/serializer/CSerializerObject.h"

// Each payload: the base part first, then the class's own serialized fields
// in their cooked order, without field names.

namespace ZOR
{
void EventPlayAnim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_anim);
    serializer->Serialize(nullptr, m_blendFrames);
    serializer->Serialize(nullptr, m_restart);
    serializer->Serialize(nullptr, m_priority);
}

void EventChangeGfxMaskInfo::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializeEnum(serializer, m_gfxMaskInfo, GfxMaskInfo_2 + 1);
}

void EventActivateReflections::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}

void EventChangeBankId::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_bankId);
}

void EventChangePatch::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    // The cooked order puts the clear-all switch before the two ids.
    serializer->Serialize(nullptr, m_clearAll);
    serializer->Serialize(nullptr, m_patchId);
    serializer->Serialize(nullptr, m_newPatchId);
}

void EventChangeSubstitutionTemplateAnim::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
    serializer->Serialize(nullptr, m_templateIndex);
}

void EventEnableShadow::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_enable);
}

void EventViewportVisibility::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_viewMask);
}

void EventViewport::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    Event::SerializeImpl(serializer, flags);
    serializer->Serialize(nullptr, m_active);
}
} // namespace ZOR
