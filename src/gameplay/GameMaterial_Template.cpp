#include "gameplay/GameMaterial_Template.h"

#include "core/serializer/CSerializerObject.h"
#include "gameplay/GameMaterialManager.h"

namespace ZOR
{
void GameMaterial_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("TemplateObj");
    TemplateObj::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("TemplateObj");
}

GameMaterial_Template::~GameMaterial_Template()
{
    GameMaterialManager::forgetGameMaterial(this);
}

bool GameMaterial_Template::onTemplateLoaded(bool hotReload)
{
    if (!hotReload)
        GameMaterialManager::registerGameMaterial(this);
    return TemplateObj::onTemplateLoaded(hotReload);
}

void GameMaterial_Template::onTemplateDelete(bool hotReload)
{
    TemplateObj::onTemplateDelete(hotReload);
    if (!hotReload)
        GameMaterialManager::unregisterGameMaterial(this);
}
} // namespace ZOR
