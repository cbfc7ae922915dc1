#pragma once

#include "core/serializer/SerializerMacros.h"
#include "engine/TemplateManager/TemplateObj.h"

namespace ZOR
{
// Settings template of the metronome manager; the manager reads nothing of it.
// The game interface registers the class in its factory "classTemplate".
class MetronomeManager_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MetronomeManager_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    MetronomeManager_Template() = default;
    ~MetronomeManager_Template() override = default;

    u32 m_setting = 0;
};

} // namespace ZOR
