#include "engine/display/frieze/MetaFrieze.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
namespace
{
constexpr u32 NoPointsFlags = 0x800u | 0x1000u;

bool carriesPoints(u32 flags)
{
    return (flags & NoPointsFlags) == 0 && (flags & 0xF0u) != 0;
}

bool carriesObjects(u32 flags)
{
    return (flags & NoPointsFlags) == 0 && (flags & 0xC0u) != 0;
}
} // namespace

void MetaFriezeParams::SerializeImpl(CSerializerObject* serializer, u32)
{
    serializer->Serialize("paramPath", m_paramPath);
    serializer->Serialize("paramVector", m_paramVector);
    serializer->Serialize("paramValueA", m_paramValueA);
    serializer->Serialize("paramValueB", m_paramValueB);
}

void MetaFriezeConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplatePickable");
    TemplatePickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplatePickable");
    serializer->Serialize("params", m_params, flags);
}

MetaFrieze::MetaFrieze()
{
    setObjectKind(MetaFriezeObjectKind);
}

MetaFrieze::~MetaFrieze()
{
    m_primitiveParams.clear();
    m_objectPaths.clear();
    m_points.m_points.clear();
}

void MetaFrieze::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("Pickable");
    Pickable::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("Pickable");

    if (carriesPoints(flags) && serializer->OpenGroup("points"))
    {
        m_points.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
    if (carriesObjects(flags))
    {
        serializer->Serialize("objectPaths", m_objectPaths, flags);
        serializer->Serialize("primitiveParams", m_primitiveParams, flags);
        if ((flags & 0x30u) == 0)
            serializer->Serialize("metaValueA", m_metaValueA);
    }
    serializer->Serialize("templatePath", m_templatePath);
    serializer->Serialize("metaFlagA", m_metaFlagA);
    serializer->Serialize("metaFlagB", m_metaFlagB);
    serializer->Serialize("metaValueB", m_metaValueB);
    serializer->Serialize("metaFlagC", m_metaFlagC);
}

const TemplatePickable* MetaFrieze::requestTemplateType(const Path& path) const
{
    Singletons* registry = Singletons::m_this;
    TemplateDatabase* database = registry != nullptr ? registry->m_templateDatabase : nullptr;
    if (database == nullptr || path.isEmpty())
        return nullptr;
    return database->requestTemplate<MetaFriezeConfig>(path, getRef());
}

void MetaFrieze::requestTemplateType()
{
    m_template = requestTemplateType(m_templatePath);
}

const MetaFriezeConfig* MetaFrieze::getConfig() const
{
    if (m_template == nullptr || !m_template->IsClassCRC(MetaFriezeConfig::GetClassCRCStatic()))
        return nullptr;
    return static_cast<const MetaFriezeConfig*>(m_template);
}

void MetaFrieze::onLoaded(HotReloadType kind)
{
    Pickable::onLoaded(kind);
    setUpdateGroup(0);
}

void MetaFrieze::onFinalizeLoad(bool hotReload)
{
    Pickable::onFinalizeLoad(hotReload);
}

void MetaFrieze::onDestroy(bool hotReload)
{
    Pickable::onDestroy(hotReload);
}
} // namespace ZOR
