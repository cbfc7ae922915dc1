#include "engine/display/Camera.h"

#include "engine/AdaptersInterfaces/GFXAdapter.h"

#include <cmath>

namespace ZOR
{
void Camera::setPosition(const Vec3d& position)
{
    m_position = position;
    ++m_revision;
}

void Camera::setLookAtDir(const Vec3d& direction)
{
    const f32 length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
    if (length > 0.0f)
        m_lookAtDir = Vec3d(direction.x / length, direction.y / length, direction.z / length);
    else
        m_lookAtDir = Vec3d(0.0f, 0.0f, 0.0f);
    ++m_revision;
}

void Camera::setUpDir(const Vec3d& up)
{
    m_upDir = up;
    ++m_revision;
}

void Camera::update(f32)
{
    m_near = 1.0f;
}

void Camera::apply()
{
    if (GFXAdapter* adapter = GFXAdapter::getptr())
        adapter->setCamera(this);
}
} // namespace ZOR
