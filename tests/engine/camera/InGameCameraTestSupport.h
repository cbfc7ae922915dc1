#pragma once

// The camera stage with an in-game camera (main, registered with manager 1),
// modifier zones and subject actors.

#include "CameraTestSupport.h"

#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"

namespace ZOR::cameratest
{
class InGameStage : public CameraStage
{
protected:
    InGameStage()
    {
        CamModifier_Template& t = m_cameraTemplate.m_modifierTemplate;
        t.m_lookAtOffset = Vec3d(0.0f, 0.0f, 13.0f);
        t.m_lookAtOffsetMax = Vec3d(0.0f, 0.0f, 22.0f);
        // Follow at once: the base takes the whole step, no dead zone.
        t.m_baseBlendAtSpeedMin = Vec2d(1.0f, 1.0f);
        t.m_baseBlendAtSpeedMax = Vec2d(1.0f, 1.0f);
        t.m_zoneNeutralAtDepthMin = Vec2d(0.0f, 0.0f);
        t.m_zoneNeutralAtDepthMax = Vec2d(0.0f, 0.0f);
    }
    ~InGameStage() override
    {
        if (m_camera != nullptr)
            m_camera->onStartDestroy(false);
        for (auto& zone : m_zones)
            zone->onStartDestroy(false);
    }

    // The camera, loaded and made main (after the template is tuned).
    InGameCameraComponent* startCamera(const Vec3d& position = Vec3d(0.0f, 0.0f, 0.0f))
    {
        m_cameraActor = addActor(position);
        m_camera = std::make_unique<InGameCameraComponent>();
        m_camera->setActor(m_cameraActor);
        m_camera->setTemplate(&m_cameraTemplate);
        m_camera->onFinalizeLoad();
        m_manager->setMainCameraController(m_camera.get(), 1.0f);
        return m_camera.get();
    }

    Actor* addSubject(const Vec3d& position, bool isPlayer = true, f32 blendInTime = 0.0f)
    {
        Actor* actor = addActor(position);
        m_manager->registerSubject(actor->getRef(), blendInTime, isPlayer, true, false, true);
        return actor;
    }

    CameraModifierComponent* addZone(const Vec3d& position, const Vec2d& size, const CamModifier& modifier,
                                     f32 angle = 0.0f)
    {
        Actor* actor = addActor(position);
        actor->setScale(size);
        actor->setAngle(angle);
        m_zones.push_back(std::make_unique<CameraModifierComponent>());
        CameraModifierComponent* zone = m_zones.back().get();
        zone->setActor(actor);
        zone->setTemplate(&m_zoneTemplate);
        zone->getModifier() = modifier;
        zone->onActorLoaded(Pickable::HotReloadType_None);
        zone->onFinalizeLoad();
        zone->onSceneActive();
        return zone;
    }

    void step(u32 frames = 1, f32 dt = 1.0f / 30.0f)
    {
        for (u32 i = 0; i < frames; ++i)
        {
            for (auto& zone : m_zones)
                zone->Update(dt);
            m_manager->onEndUpdateProcess(dt);
        }
    }

    static CamModifier openZone()
    {
        CamModifier modifier;
        modifier.m_constraintLeftIsActive = modifier.m_constraintRightIsActive = false;
        modifier.m_constraintTopIsActive = modifier.m_constraintBottomIsActive = false;
        modifier.m_blendTime = 0.0f;
        return modifier;
    }

    InGameCameraComponent_Template m_cameraTemplate;
    CameraModifierComponent_Template m_zoneTemplate;
    Actor* m_cameraActor = nullptr;
    std::unique_ptr<InGameCameraComponent> m_camera;
    std::vector<std::unique_ptr<CameraModifierComponent>> m_zones;
};
} // namespace ZOR::cameratest
