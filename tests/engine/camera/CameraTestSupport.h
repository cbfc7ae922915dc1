#pragma once

// A small stage for the camera tests: an id server, a main view with its
// camera, a system adapter (for the skip-display flag), an active world with
// a scene, actors placed in it, and a scripted camera controller.

#include "../../support/EngineObjects.h"

#include "core/string/String8.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

#include <gtest/gtest.h>

#include "EngineHooksScope.h"
#include <memory>
#include <vector>

namespace ZOR::cameratest
{
class TestSystemAdapter : public SystemAdapter
{
public:
    String8 userName() const override { return String8(); }
    String8 dateTime() const override { return String8(); }
};

// A controller whose wished camera the test sets.
class ScriptedController : public ICameraController
{
public:
    void getCameraData(CameraData& data) const override
    {
        data.m_position = m_position;
        data.m_mode = m_mode;
        data.m_angle = m_angle;
        data.m_depth = m_depth;
    }
    void teleport(const Vec3d& point) override
    {
        ++m_teleports;
        m_lastTeleport = point;
    }
    Pickable* getControllerActor() const override { return nullptr; }
    void onManagerUpdate(f32) override { ++m_updates; }
    bool isAlwaysActive() const override { return m_alwaysActive; }

    Vec3d m_position{0.0f, 0.0f, 10.0f};
    u32 m_mode = 0;
    f32 m_angle = 0.0f;
    f32 m_depth = 13.0f;
    bool m_alwaysActive = true;
    u32 m_updates = 0;
    u32 m_teleports = 0;
    Vec3d m_lastTeleport;
};

class CameraStage : public ::testing::Test
{
protected:
    ZOR::Test::EngineHooksScope m_engineHooks;

    CameraStage() : m_objects(false)
    {
        m_view = View::createView("main", View::MASK_MAIN, true, 0, nullptr);
        m_view->createCamera();
        m_world.setFlag(World::Flag_Active | World::Flag_AllowUpdate, true);
        m_scene.setWorld(&m_world);
        m_manager = CameraControllerManager::create<CameraControllerManager>(1);
        m_manager->init();
    }
    ~CameraStage() override
    {
        CameraControllerManager::destroy();
        for (std::unique_ptr<Actor>& actor : m_actors)
            actor->setScene(nullptr);
        m_actors.clear();
        View::deleteAll();
    }

    Actor* addActor(const Vec3d& position)
    {
        m_actors.push_back(std::make_unique<Actor>());
        Actor* actor = m_actors.back().get();
        actor->setScene(&m_scene);
        actor->setPos(position);
        return actor;
    }

    Camera* camera() const { return m_view->getCamera(); }

    EngineObjects m_objects;
    TestSystemAdapter m_system;
    View* m_view = nullptr;
    World m_world;
    Scene m_scene;
    std::vector<std::unique_ptr<Actor>> m_actors;
    CameraControllerManager* m_manager = nullptr;
};
} // namespace ZOR::cameratest
