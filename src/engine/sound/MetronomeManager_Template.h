#pragma once

#include "core/serializer/SerializerMacros.h"
#include "engine/TemplateManager/TemplateObj.h"

namespace ZOR
{
// Settings template of the metronome manager; the manager reads nothing of it.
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

// Makes the class known to the template database: registers it, once for the
// life of the program, in the factory "metronomeTemplates". The manager's
// constructor calls it.
void registerMetronomeManagerTemplateClass();
} // namespace ZOR
