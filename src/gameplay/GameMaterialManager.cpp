#include "gameplay/GameMaterialManager.h"

#include "core/file/Path.h"
#include "core/object/ObjectRef.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/resources/PreloadManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
namespace
{
TemplateDatabase* templateDatabase()
{
    return Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
}

const void* preloadRequest(const Path& path)
{
    return GameMaterialManager::requestGameMaterial(path);
}

void preloadRelease(const void* material)
{
    GameMaterialManager::releaseGameMaterial(static_cast<const GameMaterial_Template*>(material));
}
} // namespace

const GameMaterial_Template* GameMaterialManager::requestGameMaterial(const Path& path)
{
    if (path.isEmpty())
        return nullptr;
    TemplateDatabase* database = templateDatabase();
    if (!database)
        return nullptr;
    return database->requestTemplate<GameMaterial_Template>(path, ObjectRef::InvalidRef);
}

void GameMaterialManager::releaseGameMaterial(const GameMaterial_Template* material)
{
    if (!material)
        return;
    if (TemplateDatabase* database = templateDatabase())
        database->releaseTemplate(material->getFile(), ObjectRef::InvalidRef);
}

void GameMaterialManager::installPreloadHooks()
{
    PreloadManager::s_gameMaterialHooks.request = &preloadRequest;
    PreloadManager::s_gameMaterialHooks.release = &preloadRelease;
}
} // namespace ZOR
