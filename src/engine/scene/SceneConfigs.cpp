#include "engine/scene/SceneConfigs.h"

#include "core/archive/ArchiveCount.h"
#include "core/memory/Memory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObject.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_installedSceneConfigs = nullptr;
ObjectFactory* s_installedGameModeParameters = nullptr;
} // namespace

void setSceneConfigFactories(ObjectFactory* sceneConfigs, ObjectFactory* gameModeParameters)
{
    s_installedSceneConfigs = sceneConfigs;
    s_installedGameModeParameters = gameModeParameters;
}

ObjectFactory* getSceneConfigsFactory()
{
    if (s_installedSceneConfigs != nullptr)
        return s_installedSceneConfigs;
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
    if (s_installedGameModeParameters != nullptr)
        return s_installedGameModeParameters;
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

u32 serializeSceneConfigClassId(CSerializerObject* serializer, u32 classId, const char* className)
{
    if (serializer->getKindFlags() & ESerializerKind_ClassId)
    {
        StringID id(classId);
        serializer->SerializeFactoryClassNameStringID(id);
        return id.getId();
    }
    String8 name;
    if (!serializer->isReading() && className != nullptr)
        name = className;
    serializer->SerializeFactoryClassNameString(name);
    return serializer->isReading() ? StringID(name).getId() : classId;
}

void SceneConfig::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    static const char* const Name = "gameModeParameters";
    ObjectFactory* factory = getGameModeParametersFactory();
    if (!serializer->isReading())
    {
        serializer->Serialize(Name, m_gameModeParameters, factory, flags);
        return;
    }

    // Reading. A parameter stored as absent, or of a class the factory does
    // not hold, is left out and the list ends shorter: the parameter classes
    // have no fields, so the entries after it are still in place.
    for (u32 i = 0; i < m_gameModeParameters.size(); ++i)
        delete m_gameModeParameters[i];
    m_gameModeParameters.clear();
    // Every parameter takes at least its class id.
    const u32 count = readRecordCount(*serializer, Name, 4, "scene configuration", "game mode parameters");
    for (u32 i = 0; i < count && !serializer->hasFailed(); ++i)
    {
        if (!serializer->OpenGroup(Name, i))
            continue;
        const u32 classId = serializeSceneConfigClassId(serializer, CSerializerObject::NoObjectClassId, nullptr);
        const ObjectFactory::ClassInfo* info = classId != CSerializerObject::NoObjectClassId && factory != nullptr
                                                   ? factory->getClassInfo(classId)
                                                   : nullptr;
        if (!serializer->hasFailed() && info != nullptr && ObjectFactory::isCompatible<GameModeParameters>(*info))
        {
            GameModeParameters* parameters = factory->CreateObject<GameModeParameters>(classId);
            if (parameters == nullptr || !m_gameModeParameters.push_back(parameters))
            {
                delete parameters;
                serializer->setFailed("memory for a game mode parameter could not be allocated");
            }
            else
            {
                parameters->Serialize(serializer, flags);
            }
        }
        serializer->CloseGroup();
    }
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
