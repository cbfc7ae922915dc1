#pragma once

#include "engine/TemplateManager/TemplateObj.h"

// A game material ("gmt" files): the gameplay properties of a surface, shared
// through the template database. Its cooked form here is the template base
// alone; the surface properties belong to the gameplay code that reads them.
// A loaded material registers with the game material manager, through which
// polyline edges find it by the id of its path.

namespace ZOR
{
class GameMaterial_Template : public TemplateObj
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameMaterial_Template, TemplateObj)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    GameMaterial_Template() = default;
    // Never left registered once gone.
    ~GameMaterial_Template() override;

    // Registers with the manager (not on a hot reload), then the base's.
    bool onTemplateLoaded(bool hotReload) override;
    // Unregisters (not on a hot reload), then the base's.
    void onTemplateDelete(bool hotReload) override;

    bool getNoShadow() const { return m_noShadow; }
    void setNoShadow(bool noShadow) { m_noShadow = noShadow; }
    // Collision filter of the physics bodies of collision drawn with this
    // material (friezes use 2 where it is 0).
    u32 getCollisionFilter() const { return m_collisionFilter; }
    void setCollisionFilter(u32 filter) { m_collisionFilter = filter; }

private:
    // Shadows placed from ray contacts are never laid on edges of this
    // material. Not cooked yet: the surface fields come with the gameplay
    // code that reads them.
    bool m_noShadow = false;
    u32 m_collisionFilter = 0;
};
} // namespace ZOR
