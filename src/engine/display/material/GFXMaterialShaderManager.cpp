#include "engine/display/material/GFXMaterialShaderManager.h"

#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/object/ObjectRef.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/display/Primitives/Trail_Template.h"
#include "engine/display/frieze/FriseConfig.h"
#include "engine/display/material/GFXMaterialShader_Template.h"
#include "engine/display/particles/ZOR_ParticleGenerator_Template.h"
#include "engine/singleton/Singletons.h"

#include <mutex>

namespace ZOR
{
namespace
{
TemplateDatabase* templateDatabase()
{
    return Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
}

ObjectFactory* s_displayTemplateFactory = nullptr;
} // namespace

GFXMaterialShaderManager& GFXMaterialShaderManager::get()
{
    static GFXMaterialShaderManager s_instance;
    return s_instance;
}

const GFXMaterialShader_Template* GFXMaterialShaderManager::acquire(const Path& path)
{
    if (path.isEmpty())
        return nullptr;
    TemplateDatabase* database = templateDatabase();
    if (!database)
        return nullptr;
    return database->requestTemplate<GFXMaterialShader_Template>(path, ObjectRef::InvalidRef);
}

void GFXMaterialShaderManager::release(const GFXMaterialShader_Template* shaderTemplate)
{
    if (!shaderTemplate || shaderTemplate == &GFXMaterialShader_Template::defaultTpl)
        return;
    if (TemplateDatabase* database = templateDatabase())
        database->releaseTemplate(shaderTemplate->getFile(), ObjectRef::InvalidRef);
}

void registerDisplayTemplateClasses()
{
    static std::once_flag s_once;
    std::call_once(s_once,
                   []
                   {
                       // Lives as long as the program: the template database
                       // resolves class ids through the list of factories at
                       // any time.
                       s_displayTemplateFactory = new (MemoryId::mId_Factory) ObjectFactory("DisplayTemplates");
                       if (!s_displayTemplateFactory)
                           return;
                       s_displayTemplateFactory->RegisterObject<GFXMaterialShader_Template>(
                           GFXMaterialShader_Template::GetClassCRCStatic());
                       s_displayTemplateFactory->RegisterObject<FriseConfig>(FriseConfig::GetClassCRCStatic());
                       s_displayTemplateFactory->RegisterObject<Trail_Template>(Trail_Template::GetClassCRCStatic());
                       s_displayTemplateFactory->RegisterObject<ZOR_ParticleGenerator_Template>(
                           ZOR_ParticleGenerator_Template::GetClassCRCStatic());
                   });
}
} // namespace ZOR
