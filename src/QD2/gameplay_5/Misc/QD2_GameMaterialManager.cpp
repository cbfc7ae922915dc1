#include "QD2/gameplay_5/Misc/QD2_GameMaterialManager.h"

#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "core/file/Path.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectRef.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
void QD2_GameMaterialManager::create()
{
    GameMaterialManager::s_instance = new (MemoryId::mId_System) QD2_GameMaterialManager();
}

const GameMaterial_Template* QD2_GameMaterialManager::loadGameMaterialTemplate(const Path& path) const
{
    TemplateDatabase* database = Singletons::m_this ? Singletons::m_this->m_templateDatabase : nullptr;
    if (database == nullptr)
        return nullptr;
    return database->requestTemplate<QD2_GameMaterial_Template>(path, ObjectRef::InvalidRef);
}
} // namespace ZOR
