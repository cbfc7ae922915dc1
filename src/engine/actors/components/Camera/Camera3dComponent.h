#pragma once

#include "core/math/Vec3d.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraData.h"

// A camera carried by a bone of the actor's 3D mesh (an animated camera
// rig); every trigger on the actor toggles it as the main camera.

namespace ZOR
{
class CameraControllerManager;
class Mesh3DComponent;

class Camera3dComponent : public ActorComponent, public ICameraController
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Camera3dComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onStartDestroy(bool hotReload) override;
    void onEvent(Event* event) override;
    void onResourceReady() override;
    void getCameraData(CameraData& data) const override;
    Pickable* getControllerActor() const override;

    void setAsMainCamera(bool on);
    bool isMain() const { return m_isMain; }
    CameraControllerManager* getManager() const { return m_manager; }
    const Vec3d& getPosition() const { return m_position; }

    u32 m_cameraManagerMask = 3;
    f32 m_blendInCoeff = 0.05f;
    f32 m_blendOutCoeff = 0.05f;
    f32 m_deltaFogZ = 13.0f;

protected:
    CameraControllerManager* m_manager = nullptr;
    Mesh3DComponent* m_meshComponent = nullptr;
    i32 m_boneIndex = -1;
    bool m_isMain = false;
    Vec3d m_position{0.0f, 0.0f, 0.0f};
    Vec3d m_lookAtDir{0.0f, 0.0f, -1.0f};
    Vec3d m_upDir{0.0f, 1.0f, 0.0f};
    Vec3d m_lastPosition{0.0f, 0.0f, 0.0f};
};

class Camera3dComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(Camera3dComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(Camera3dComponent)

public:
    StringID m_boneName;
};
} // namespace ZOR
