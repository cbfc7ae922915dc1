#pragma once

#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraData.h"

// The base of the camera components: registers with the camera controller
// manager of id 1 when loaded and can make itself the main camera.

namespace ZOR
{
class CameraControllerManager;

class BaseCameraComponent : public ActorComponent, public ICameraController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseCameraComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    void onSceneActive() override;
    void onSceneInactive() override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    Pickable* getControllerActor() const override;

    void setAsMainCamera(bool on);
    CameraControllerManager* getManager() const { return m_manager; }
    bool getSkipRegistration() const { return m_skipRegistration; }
    void setSkipRegistration(bool skip) { m_skipRegistration = skip; }

protected:
    bool m_skipRegistration = false;
    CameraControllerManager* m_manager = nullptr;
};

class BaseCameraComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(BaseCameraComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()

public:
    bool m_mainOnSceneActive = false;
    f32 m_blendCoeff = 0.03f;
};
} // namespace ZOR
