#include "engine/scene/SceneConfigs.h"

#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"

namespace ZOR
{
ObjectFactory* getSceneConfigsFactory()
{
    // Made once (thread-safe static) and kept for the life of the program.
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("sceneConfigs");
        if (made != nullptr)
            made->RegisterObject<DefaultSceneConfig>(DefaultSceneConfig::GetClassCRCStatic());
        return made;
    }();
    return factory;
}

ObjectFactory* getGameModeParametersFactory()
{
    static ObjectFactory* factory = []
    {
        ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory("gameModeParameters");
        if (made != nullptr)
            made->RegisterObject<DefaultCSharpClass_GameModeParameters>(
                DefaultCSharpClass_GameModeParameters::GetClassCRCStatic());
        return made;
    }();
    return factory;
}

SceneConfig::~SceneConfig()
{
    for (u32 i = 0; i < m_gameModeParameters.size(); ++i)
        delete m_gameModeParameters[i];
    m_gameModeParameters.clear();
}

void SceneConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("gameModeParameters", m_gameModeParameters, getGameModeParametersFactory(), flags);
}

void DefaultSceneConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("SceneConfig");
    SceneConfig::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("SceneConfig");
}

SceneConfigs::~SceneConfigs()
{
    clear();
}

void SceneConfigs::clear()
{
    for (u32 i = 0; i < m_configs.size(); ++i)
        delete m_configs[i];
    m_configs.clear();
    m_header = 0;
}

void SceneConfigs::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->Serialize("header", m_header);
    serializer->Serialize("configs", m_configs, getSceneConfigsFactory(), flags);
}
} // namespace ZOR
