#pragma once

#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/types.h"

// The unit of exchange between camera controllers, the camera controller
// manager and its users, and the interface of everything that can place the
// camera.

namespace ZOR
{
class Event;
class Pickable;
class Actor;
class CameraModifierComponent;

struct CameraData
{
    Vec3d m_position{0.0f, 0.0f, 0.0f};
    Vec3d m_lookAtDir{0.0f, 0.0f, -1.0f};
    Vec3d m_upDir{0.0f, 1.0f, 0.0f};
    f32 m_focale = 0.7853982f; // vertical field of view, radians
    f32 m_depth = 13.0f;       // eye to the subjects' plane
    f32 m_deltaFogZ = 0.0f;
    u32 m_mode = 0;     // bit 0 mirrors horizontally, bit 1 vertically
    f32 m_angle = 0.0f; // tilt about the world x axis
    f32 m_screenRatioBlend = 0.0f;
    Vec2d m_screenRatioOffset{0.0f, 0.0f};
};

class ICameraController
{
public:
    virtual ~ICameraController() = default;
    // The camera this controller wants this frame; the record arrives
    // default-constructed, so a controller may fill only some fields.
    virtual void getCameraData(CameraData& data) const = 0;
    // The camera jumps; the point is the one looked at, on the subjects' plane.
    virtual void teleport(const Vec3d&) {}
    virtual Pickable* getControllerActor() const = 0;
    virtual void onCameraEvent(Event*) {}
    virtual void onManagerUpdate(f32) {}
    virtual bool isAlwaysActive() const { return false; }
    virtual CameraModifierComponent* getCameraModifier(bool) const { return nullptr; }
    virtual bool isInGameCamera() const { return false; }
    virtual Actor* getMainSubject() const { return nullptr; }
};
} // namespace ZOR
