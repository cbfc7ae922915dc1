#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/math/Vec3d.h"

// A vehicle the player drives. What the player reads: whether the driver is
// inside and shown, where the driver sits (all three coordinates at the
// float maximum: not placed), the bone and depth offset it is bound with,
// the driver's animation and aim angle, the weapon's depth offset and
// whether the vehicle places the leaving driver itself.

namespace ZOR
{
class LKF_Vehicle : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Vehicle, LKF_InteractiveGenComponent)

public:
    static constexpr f32 k_unsetCoordinate = 3.4028235e38f;

    bool isDriverInside() const { return m_driverInside; }
    void SetDriverInside(bool inside) { m_driverInside = inside; }
    bool displaysDriver() const { return m_displayDriver; }
    void setDisplaysDriver(bool display) { m_displayDriver = display; }
    const Vec3d& getDriverPos() const { return m_driverPos; }
    void setDriverPos(const Vec3d& pos) { m_driverPos = pos; }
    bool isDriverPosSet() const
    {
        return !(m_driverPos.x == k_unsetCoordinate && m_driverPos.y == k_unsetCoordinate &&
                 m_driverPos.z == k_unsetCoordinate);
    }
    u32 getDriverBone() const { return m_driverBone; }
    void setDriverBone(u32 bone) { m_driverBone = bone; }
    f32 getDriverDepthOffset() const { return m_driverDepthOffset; }
    void setDriverDepthOffset(f32 offset) { m_driverDepthOffset = offset; }
    const StringID& getDriverAnim() const { return m_driverAnim; }
    void setDriverAnim(const StringID& anim) { m_driverAnim = anim; }
    f32 getDriverAimAngle() const { return m_driverAimAngle; }
    void setDriverAimAngle(f32 angle) { m_driverAimAngle = angle; }
    f32 getWeaponDepthOffset() const { return m_weaponDepthOffset; }
    void setWeaponDepthOffset(f32 offset) { m_weaponDepthOffset = offset; }
    bool placesDriverOnExit() const { return m_placesDriverOnExit; }
    void setPlacesDriverOnExit(bool places) { m_placesDriverOnExit = places; }

private:
    bool m_driverInside = false;
    bool m_displayDriver = false;
    Vec3d m_driverPos = Vec3d(k_unsetCoordinate, k_unsetCoordinate, k_unsetCoordinate);
    u32 m_driverBone = 0;
    f32 m_driverDepthOffset = 0.0f;
    StringID m_driverAnim;
    f32 m_driverAimAngle = 0.0f;
    f32 m_weaponDepthOffset = 0.0f;
    bool m_placesDriverOnExit = false;
};

class LKF_Vehicle_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Vehicle_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Vehicle)
};
} // namespace ZOR
