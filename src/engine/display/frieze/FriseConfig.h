#pragma once

#include "engine/TemplateManager/TemplateObj.h"
#include "engine/boot/PrefetchFactory.h"

// The frieze configuration template ("fcg" files): shared by the friezes that
// use it and loaded through the template database, which the preload thread
// asks for it by class id. Its cooked form here is the template base alone;
// the frieze drawing settings are read by the frieze code that owns them.
//
// Prefetch functions of the frieze configuration ("fcg") and meta-frieze
// configuration ("mcg") templates. The frieze templates are requested when a
// scene needs them; nothing is fetched ahead, so each answers false.

namespace ZOR
{
class Path;

class FriseConfig : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(FriseConfig, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    FriseConfig() = default;
    ~FriseConfig() override = default;
};

bool PrefetchFcg(const Path& path, PrefetchFactory::Params& params);
bool PrefetchMcg(const Path& path, PrefetchFactory::Params& params);
} // namespace ZOR
