#include "engine/zinput/ZTouchInputDevice.h"

#include "core/object/ObjectRef.h"
#include "engine/AdaptersInterfaces/InputAdapter.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "engine/zinput/TouchSurfacesManager.h"

namespace ZOR
{
namespace
{
f64 systemTime()
{
    SystemAdapter* system = SystemAdapter::getptr();
    return system ? system->getTime() : 0.0;
}
} // namespace

ZTouchInputDevice::~ZTouchInputDevice()
{
    if (!m_listening)
        return;
    if (InputAdapter* input = InputAdapter::getptr())
        input->getTouchSurfacesManager().removeListener(this, TouchSurfacesManager::Environment_Gameplay);
}

void ZTouchInputDevice::InitDeviceInfo()
{
    addControlName("TOUCH", addControl(SInputInfo::Kind_Touch));
    if (InputAdapter* input = InputAdapter::getptr())
    {
        input->getTouchSurfacesManager().addListener(this, ObjectRef(), 0, TouchSurfacesManager::Environment_Gameplay);
        m_listening = true;
    }
}

void ZTouchInputDevice::Receive(const TouchDataList& touches)
{
    for (u32 i = 0; i < touches.size(); ++i)
    {
        const TouchData& touch = touches[i];
        if (touch.state == TouchData::State_None || touch.controllerId != m_index)
            continue;
        if (touch.state == TouchData::State_Began)
        {
            m_pressPoint = touch.screenPos;
            m_pressTime = systemTime();
        }
        else if (touch.state == TouchData::State_Ended)
        {
            m_releasePoint = touch.screenPos;
            m_releaseTime = systemTime();
        }
    }
}

void ZTouchInputDevice::UpdateDeviceInfo(SDeviceInfo& raw)
{
    if (raw.size() < 1)
        return;
    SInputInfo& touch = raw[0];
    touch.duration = m_releaseTime - m_pressTime;
    touch.changed = touch.duration >= 0.0;
    touch.f[0] = m_pressPoint.x;
    touch.f[1] = m_pressPoint.y;
    touch.f[3] = m_releasePoint.x;
    touch.f[4] = m_releasePoint.y;
    m_releaseTime = -1.0;
}
} // namespace ZOR
