#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/types.h"

// Scene configurations: polymorphic data objects carrying game mode
// parameters; every scene holds a list of them (SceneConfigs), read as the
// scene file's last member. The concrete classes come from the factories
// "sceneConfigs" and "gameModeParameters"; the engine registers one default
// class in each and the game adds its own.

namespace ZOR
{
class CSerializerObject;
class ObjectFactory;
class PackageDescriptor_Template;

// Base of the game mode parameter classes. gameMode (the index of the
// controller that takes the object) is not serialized.
class GameModeParameters : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(GameModeParameters, IRTTIObject)

public:
    GameModeParameters() = default;
    static const char* getObjName() { return nullptr; }

    u32 gameMode = 0xFFFFFFFFu;
};

// The engine's default game mode parameters: no fields.
class DefaultCSharpClass_GameModeParameters : public GameModeParameters
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DefaultCSharpClass_GameModeParameters, GameModeParameters)
};

// Base of the scene configuration classes: a list of owned game mode
// parameter objects, each stored after its class id. Reading leaves out a
// parameter stored as absent or of a class "gameModeParameters" does not
// hold (the list ends shorter); a count the bytes left cannot hold fails the
// pass.
class SceneConfig : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SceneConfig, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    using ParameterList = vector<GameModeParameters*, MemoryId::mId_Vector>;

    ~SceneConfig() override;
    SceneConfig(const SceneConfig&) = delete;
    SceneConfig& operator=(const SceneConfig&) = delete;

    // Leaves the pointer unchanged.
    virtual void getPackageDescriptor(PackageDescriptor_Template*& descriptor) { (void)descriptor; }

    const ParameterList& getGameModeParameters() const { return m_gameModeParameters; }
    ParameterList& getGameModeParameters() { return m_gameModeParameters; }

protected:
    // Only the concrete classes are made: creating the base itself (by class
    // or through CreateNewObject) yields null.
    SceneConfig() = default;

private:
    ParameterList m_gameModeParameters;
};

// The engine's default scene configuration: the base's fields only.
class DefaultSceneConfig : public SceneConfig
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(DefaultSceneConfig, SceneConfig)
    ZOR_DECLARE_SERIALIZE()
};

// The scene configurations of one scene: a header word (0, kept as read)
// and the owned configurations.
class SceneConfigs
{
public:
    using ConfigList = vector<SceneConfig*, MemoryId::mId_Vector>;

    SceneConfigs() = default;
    ~SceneConfigs();
    SceneConfigs(const SceneConfigs&) = delete;
    SceneConfigs& operator=(const SceneConfigs&) = delete;

    ZOR_DECLARE_SERIALIZE_STRUCT(SceneConfigs)

    // Deletes every configuration; the header word goes back to 0.
    void clear();
    u32 getHeader() const { return m_header; }
    const ConfigList& getConfigs() const { return m_configs; }
    ConfigList& getConfigs() { return m_configs; }

private:
    u32 m_header = 0;
    ConfigList m_configs;
};

// The factories of scene configurations ("sceneConfigs") and of game mode
// parameters ("gameModeParameters"): the game interface's once it has
// installed them; before that (and in programs without a game interface,
// such as the cooking tool) factories of their own, made with the default
// classes on first use.
ObjectFactory* getSceneConfigsFactory();
ObjectFactory* getGameModeParametersFactory();
// Installs the game interface's factories (null: none, back to the own ones).
void setSceneConfigFactories(ObjectFactory* sceneConfigs, ObjectFactory* gameModeParameters);

// The class of a polymorphic member in the serializer's form (its class id,
// or its class name for serializers that store names): writing stores
// classId (className for the name form), reading gives the stored id.
u32 serializeSceneConfigClassId(CSerializerObject* serializer, u32 classId, const char* className);
} // namespace ZOR
