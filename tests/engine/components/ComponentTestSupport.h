#pragma once

// A small world for the engine-component tests: a temporary cooked-data
// folder with a file server, a template database, the game-interface-like
// factories (engine components and events plus the test classes), an id
// server, and helpers that cook an actor template and load actors from it
// through the real template matching.

#include "../../core/file/FileTestSupport.h"
#include "LogLineCapture.h"

#include "core/archive/ArchiveMemory.h"
#include "core/file/DeviceFolders.h"
#include "core/file/FileServer.h"
#include "core/object/IdServer.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "core/string/String8.h"
#include "core/thread/Thread.h"
#include "engine/TemplateManager/TemplateDatabase.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/EngineComponents.h"
#include "engine/actors/components/UIMenuSoundComponent.h"
#include "engine/blendTree/InputCriterias.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventFactory.h"
#include "engine/events/EventQueryPhysicsData.h"
#include "engine/events/TriggerEvents.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/singleton/Singletons.h"
#include "engine/sound/SoundComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZOR::componentstest
{
// An input binding whose output is the same value for every input.
inline ProceduralInputData constantBinding(const char* input, f32 output)
{
    ProceduralInputData data;
    data.setInputName(StringID(input));
    data.setInputRange(0.0f, 1.0f);
    data.setOutputRange(output, output);
    return data;
}

// Sends the actor a float input.
inline void setFloat(Actor* actor, const char* name, f32 value)
{
    EventSetFloatInput event;
    event.setInputId(StringID(name));
    event.setValue(value);
    actor->onEvent(&event);
}

// Bytes of an object written with its class id, the way cooked files hold it.
template <typename T>
std::string cookObject(T& object, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer;
    writer.Init(&archive, false);
    StringID classId(T::GetClassCRCStatic());
    writer.SerializeFactoryClassNameStringID(classId);
    object.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// Bytes of an object's fields only (no class id).
template <typename T>
std::string writeFields(T& object, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    object.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

// Reads fields written by writeFields; false when the read failed.
template <typename T>
bool readFields(T& object, const std::string& bytes, u32 flags)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    object.Serialize(&reader, flags);
    return !reader.hasFailed();
}

// An actor whose destruction request and start-paused answer tests observe.
class TestActor : public Actor
{
public:
    void requestDestruction() override { ++m_destructionRequests; }
    bool isStartPaused() const override { return m_startPausedAnswer; }
    u32 m_destructionRequests = 0;
    bool m_startPausedAnswer = false;
};

class ComponentWorld : public ::testing::Test
{
protected:
    ComponentWorld()
        : m_root("components"), m_components("testComponents"), m_componentTemplates("testComponentTemplates"),
          m_events("testEvents")
    {
        ThreadInfo::registerThreadEngineIndex(0);
        String8::createThreadsData();
        m_idServer = std::make_unique<IdServer>();
        std::filesystem::create_directories(m_root / "documents");
        DeviceFolders::setFolders((m_root / "documents/").c_str(), (m_root / "support/").c_str());
        m_server = std::make_unique<FileServer>();
        m_server->rebuildCookDepot(Platform(Platform::IOS));
        registerEngineComponentClasses(m_components, m_componentTemplates);
        // The sound components, which the game registers with its other
        // audio classes.
        m_components.RegisterObject<SoundComponent>(SoundComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<SoundComponent_Template>(SoundComponent_Template::GetClassCRCStatic());
        m_components.RegisterObject<UIMenuSoundComponent>(UIMenuSoundComponent::GetClassCRCStatic());
        m_componentTemplates.RegisterObject<UIMenuSoundComponent_Template>(
            UIMenuSoundComponent_Template::GetClassCRCStatic());
        setComponentFactories(&m_components, &m_componentTemplates);
        registerEngineEventClasses(m_events);
        // Gameplay events the engine's components listen for (the game
        // interface registers them with the gameplay library's).
        m_events.RegisterObject<EventQueryPhysicsData>(EventQueryPhysicsData::GetClassCRCStatic());
        m_events.RegisterObject<EventAnimUpdated>(EventAnimUpdated::GetClassCRCStatic());
        m_previousEvents = getEventFactory();
        setEventFactory(&m_events);
        registerActorTemplateClass();
        m_database = std::make_unique<TemplateDatabase>();
        m_database->addLoadFlags(TemplateDatabase::LoadFlag_Binary);
        m_previousDatabase = Singletons::m_this->m_templateDatabase;
        Singletons::m_this->m_templateDatabase = m_database.get();
        m_errorLog.emplace(m_errors);
    }
    ~ComponentWorld() override
    {
        m_errorLog.reset();
        // The fixture deletes its actors itself: out of the scene first (a
        // scene deletes the actors it still holds).
        std::vector<Actor*> held(m_scene.getActors().begin(), m_scene.getActors().end());
        for (Actor* actor : held)
            m_scene.unregisterPickable(actor, false);
        m_scene.processUnregisterPending(false);
        for (Actor* actor : m_actors)
        {
            actor->onDestroy(false);
            delete actor;
        }
        m_worldManager.reset();
        Singletons::m_this->m_templateDatabase = m_previousDatabase;
        m_database.reset();
        setEventFactory(m_previousEvents);
        setComponentFactories(nullptr, nullptr);
        m_server.reset();
        DeviceFolders::clearFolders();
        m_idServer.reset();
        String8::deleteThreadsData();
        ThreadInfo::unregisterThreadEngineIndex();
    }

    void writeCooked(const char* source, const std::string& bytes)
    {
        char cooked[Path::TextBufferSize];
        m_server->getCookedName(Path(source)).toBuffer(cooked);
        writeFileText(m_root / (std::string("documents/") + cooked), bytes);
    }

    // Cooks an actor template listing the given component templates (taken).
    void cookTemplate(const char* path, std::vector<ActorComponent_Template*> entries)
    {
        Actor_Template source;
        for (ActorComponent_Template* entry : entries)
            source.m_componentTemplates.push_back(entry);
        writeCooked(path, cookObject(source, ESerialize_Data_Load));
    }

    // A template path not used before in this test: the database keeps a
    // loaded template while an actor uses it, so each set-up cooks its own.
    std::string freshTemplatePath(const char* stem)
    {
        return "world/" + std::string(stem) + std::to_string(m_templateCount++) + ".tpl";
    }

    // A new actor of the template, with the given instance components (taken),
    // in the test scene, loaded (template matching, onActorLoaded).
    template <typename A = TestActor>
    A* loadActor(const char* path, std::vector<ActorComponent*> instance = {}, bool inScene = true)
    {
        A* actor = new A();
        m_actors.push_back(actor);
        if (m_worldManager != nullptr)
            m_worldManager->requestUpdateElement(actor);
        actor->setTemplatePath(Path(path));
        for (ActorComponent* component : instance)
            actor->addComponent(component);
        if (inScene)
            actor->setScene(&m_scene);
        actor->onLoaded(Pickable::HotReloadType_None);
        return actor;
    }

    // A world manager, for the tests that look at the world update (its
    // always-active set): the actors loaded after it get an update element.
    WorldManager& useWorldManager()
    {
        m_worldManager = std::make_unique<WorldManager>();
        return *m_worldManager;
    }
    bool isAlwaysActive(const Pickable* pickable) const
    {
        return m_worldManager != nullptr && m_worldManager->getWorldUpdate().isAlwaysActive(pickable);
    }

    TempFolder m_root;
    ObjectFactory m_components;
    ObjectFactory m_componentTemplates;
    ObjectFactory m_events;
    ObjectFactory* m_previousEvents = nullptr;
    std::unique_ptr<IdServer> m_idServer;
    std::unique_ptr<FileServer> m_server;
    std::unique_ptr<TemplateDatabase> m_database;
    TemplateDatabase* m_previousDatabase = nullptr;
    std::unique_ptr<WorldManager> m_worldManager;
    Scene m_scene;
    std::vector<Actor*> m_actors;
    std::vector<std::string> m_errors;
    std::optional<ZOR::Test::LogLineCapture> m_errorLog;
    u32 m_templateCount = 0;
};
} // namespace ZOR::componentstest
