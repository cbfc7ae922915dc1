#pragma once

#include "core/serializer/SerializerMacros.h"
#include "engine/TemplateManager/TemplateObj.h"
#include "engine/display/GFXPrimitiveParam.h"
#include "engine/physics/PolyLine.h"
#include "engine/picking/Pickable.h"

// A meta-frieze: a placed object that stands for a group of friezes. It
// carries its own point list, the paths of the objects that belong to it and
// one set of primitive parameters per object, and a template with a list of
// parameter records. At run time it loads, takes its template, joins update
// group 0 and stays passive: the objects it names are ordinary objects of the
// scene. Every field is stored and written back unchanged.
//
// Cooked form (after the placed-object fields, in a super group):
//   points           point-list group    when flags hold none of 0x800, 0x1000
//                                        and one of 0x10, 0x20, 0x40, 0x80
//   objectPaths      array of ObjectPath when flags hold none of 0x800, 0x1000
//   primitiveParams  array of params     and one of 0x40, 0x80
//   metaValueA       u32                 as above, and none of 0x10, 0x20
//   templatePath, metaFlagA, metaFlagB, metaValueB, metaFlagC: always.

namespace ZOR
{
// One parameter record of a meta-frieze template; read and kept only.
class MetaFriezeParams
{
    ZOR_DECLARE_SERIALIZE_STRUCT(MetaFriezeParams)

public:
    Path m_paramPath;
    Vec3d m_paramVector = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_paramValueA = 0.0f;
    f32 m_paramValueB = 1.0f;
};

// The template of meta-friezes ("mcg" files).
class MetaFriezeConfig : public TemplatePickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(MetaFriezeConfig, TemplatePickable)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_Factory;

    vector<MetaFriezeParams> m_params;
};

class MetaFrieze : public Pickable
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI_ID(MetaFrieze, Pickable, 0xA2E15233u)
    ZOR_DECLARE_SERIALIZE()

public:
    // Object kind of meta-friezes.
    static constexpr u32 MetaFriezeObjectKind = 3;

    static constexpr MemoryId::ZOR_ALLOCATOR_IDS s_objectMemoryCategory = MemoryId::mId_MetaFrieze;

    MetaFrieze();
    ~MetaFrieze() override;

    void onLoaded(HotReloadType kind) override;
    void onFinalizeLoad(bool hotReload) override;
    void onDestroy(bool hotReload) override;
    // The meta-frieze template of the path, requested with this object as
    // the requester; null when there is none or it cannot be loaded.
    const TemplatePickable* requestTemplateType(const Path& path) const override;
    void requestTemplateType() override;

    // The template when it is a meta-frieze template, else null.
    const MetaFriezeConfig* getConfig() const;

    PolyPointList m_points;
    vector<ObjectPath> m_objectPaths;
    vector<GFXPrimitiveParam> m_primitiveParams;
    u32 m_metaValueA = 0;
    bool m_metaFlagA = false;
    bool m_metaFlagB = false;
    u32 m_metaValueB = 0xFFFFFFFFu;
    bool m_metaFlagC = false;
};
} // namespace ZOR
