#include "gameplay/GameMaterialManager.h"

#include "core/container/vector.h"
#include "core/file/Path.h"
#include "core/log/Log.h"
#include "core/object/ObjectRef.h"
#include "core/string/StringID.h"
#include "core/thread/Mutex.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/hooks/GameMaterialHooks.h"
#include "engine/resources/PreloadManager.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/GameMaterial_Template.h"

namespace ZOR
{
namespace
{
// The table of loaded materials (path id, material, in registration order)
// and its recursive lock are shared by the static entry points rather than
// held by the instance: a game may run without a manager of its own, and
// materials may finish loading before the game creates it, yet edges must
// still find them.
struct RegisteredMaterial
{
    StringID m_id;
    const GameMaterial_Template* m_material = nullptr;
};

// The lock and the table are never destroyed: a material held in a static
// (constructed before either) is destroyed at exit after them, and still
// forgets itself here.
Mutex& registryMutex()
{
    static Mutex* mutex = new Mutex();
    return *mutex;
}

vector<RegisteredMaterial>& registry()
{
    static auto* materials = new vector<RegisteredMaterial>();
    return *materials;
}

TemplateDatabase* templateDatabase()
{
    return Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
}

const GameMaterial_Template* loadEngineMaterial(const Path& path)
{
    TemplateDatabase* database = templateDatabase();
    if (!database)
        return nullptr;
    return database->requestTemplate<GameMaterial_Template>(path, ObjectRef::InvalidRef);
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

GameMaterialManager* GameMaterialManager::s_instance = nullptr;

GameMaterialManager::~GameMaterialManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void GameMaterialManager::destroy()
{
    // Through the virtual destructor: the instance is the game's subclass,
    // and running the base's destructor alone would skip its part.
    delete s_instance;
    s_instance = nullptr;
}

const GameMaterial_Template* GameMaterialManager::loadGameMaterialTemplate(const Path& path) const
{
    return loadEngineMaterial(path);
}

const GameMaterial_Template* GameMaterialManager::requestGameMaterial(const Path& path)
{
    if (path.isEmpty())
        return nullptr;
    if (s_instance != nullptr)
        return s_instance->loadGameMaterialTemplate(path);
    return loadEngineMaterial(path);
}

void GameMaterialManager::releaseGameMaterial(const GameMaterial_Template* material)
{
    if (!material)
        return;
    if (TemplateDatabase* database = templateDatabase())
        database->releaseTemplate(material->getFile(), ObjectRef::InvalidRef);
}

bool GameMaterialManager::requestGameMaterialInto(const Path& path, const GameMaterial_Template*& slot,
                                                  const char* owner)
{
    if (path.isEmpty() || slot != nullptr)
        return true;
    slot = requestGameMaterial(path);
    if (slot != nullptr)
        return true;
    char text[Path::TextBufferSize];
    path.toBuffer(text);
    ZOR_LOG_ERROR("%s: no game material for \"%s\"", owner, text);
    return false;
}

void GameMaterialManager::releaseGameMaterialFrom(const GameMaterial_Template*& slot)
{
    releaseGameMaterial(slot);
    slot = nullptr;
}

const GameMaterial_Template* GameMaterialManager::getGameMaterial(const StringID& id)
{
    if (!id.isValid())
        return nullptr;
    ScopeLock<Mutex> lock(registryMutex());
    for (const RegisteredMaterial& entry : registry())
        if (entry.m_id == id)
            return entry.m_material;
    return nullptr;
}

void GameMaterialManager::registerGameMaterial(const GameMaterial_Template* material)
{
    if (!material)
        return;
    RegisteredMaterial entry;
    entry.m_id = material->getFile().getStringID();
    entry.m_material = material;
    ScopeLock<Mutex> lock(registryMutex());
    registry().push_back(entry);
}

void GameMaterialManager::unregisterGameMaterial(const GameMaterial_Template* material)
{
    if (!material)
        return;
    const StringID id = material->getFile().getStringID();
    ScopeLock<Mutex> lock(registryMutex());
    vector<RegisteredMaterial>& materials = registry();
    for (u32 i = 0; i < materials.size(); ++i)
    {
        if (materials[i].m_id == id)
        {
            materials.erase(materials.begin() + i);
            return;
        }
    }
}

void GameMaterialManager::forgetGameMaterial(const GameMaterial_Template* material)
{
    ScopeLock<Mutex> lock(registryMutex());
    vector<RegisteredMaterial>& materials = registry();
    for (u32 i = materials.size(); i > 0; --i)
        if (materials[i - 1].m_material == material)
            materials.erase(materials.begin() + (i - 1));
}

u32 GameMaterialManager::getRegisteredCount()
{
    ScopeLock<Mutex> lock(registryMutex());
    return registry().size();
}

GameMaterialHooks GameMaterialManager::makeEngineHooks()
{
    GameMaterialHooks hooks;
    hooks.request = &preloadRequest;
    hooks.release = &preloadRelease;
    hooks.find = &GameMaterialManager::getGameMaterial;
    return hooks;
}
} // namespace ZOR
