#pragma once

#include "engine/TemplateManager/TemplateObj.h"

// A game material ("gmt" files): the gameplay properties of a surface, shared
// through the template database. Its cooked form here is the template base
// alone; the surface properties belong to the gameplay code that reads them.

namespace ZOR
{
class GameMaterial_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameMaterial_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    GameMaterial_Template() = default;
    ~GameMaterial_Template() override = default;
};
} // namespace ZOR
