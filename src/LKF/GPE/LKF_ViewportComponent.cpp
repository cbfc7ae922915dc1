#include "LKF/GPE/LKF_ViewportComponent.h"

#include "LKF/Basic/LKF_GameManager_Services.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/display/View.h"
#include "engine/events/AnimationEvents.h"
#include "engine/events/EventManager.h"

#include <bit>

namespace ZOR
{
namespace
{
struct Preset
{
    f32 minX, maxX, minY, maxY;
    f32 centerX, centerY;
    u32 sizeXBits, sizeYBits;
};

// 0x3EB33333 is 0.35; 0x3EB33334 the float above it (the widths of the
// centred and right-hand rectangles).
constexpr u32 k_035 = 0x3EB33333u;
constexpr u32 k_035Up = 0x3EB33334u;
constexpr u32 k_one = 0x3F800000u;

constexpr Preset k_presets[] = {
    {0.0f, 0.35f, 0.0f, 0.35f, 0.175f, 0.175f, k_035, k_035},
    {0.325f, 0.675f, 0.0f, 0.35f, 0.5f, 0.175f, k_035Up, k_035},
    {0.65f, 1.0f, 0.0f, 0.35f, 0.825f, 0.175f, k_035Up, k_035},
    {0.0f, 0.35f, 0.65f, 1.0f, 0.175f, 0.825f, k_035, k_035Up},
    {0.325f, 0.675f, 0.65f, 1.0f, 0.5f, 0.825f, k_035Up, k_035Up},
    {0.65f, 1.0f, 0.65f, 1.0f, 0.825f, 0.825f, k_035Up, k_035Up},
    {0.0f, 1.0f, 0.0f, 1.0f, 0.5f, 0.5f, k_one, k_one},
};
} // namespace

void LKF_ViewportComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ViewportUIComponent");
    ViewportUIComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ViewportUIComponent");
    serializer->SerializeEnumBegin("layout", m_layout);
    serializer->SerializeEnumVar(Layout_TopLeft, "TopLeft");
    serializer->SerializeEnumVar(Layout_TopCenter, "TopCenter");
    serializer->SerializeEnumVar(Layout_TopRight, "TopRight");
    serializer->SerializeEnumVar(Layout_BottomLeft, "BottomLeft");
    serializer->SerializeEnumVar(Layout_BottomCenter, "BottomCenter");
    serializer->SerializeEnumVar(Layout_BottomRight, "BottomRight");
    serializer->SerializeEnumVar(Layout_FullScreen, "FullScreen");
    serializer->SerializeEnumVar(Layout_Custom, "Custom");
    serializer->SerializeEnumEnd();
    serializer->Serialize("viewOffset", m_viewOffset);
    serializer->Serialize("waitForReady", m_waitForReady);
}

void LKF_ViewportComponent::initViewport()
{
    // Layouts outside the table (7 and anything a damaged file holds) keep
    // the data's rectangle.
    if (m_layout < Layout_TopLeft || m_layout >= Layout_Custom)
        return;
    const Preset& p = k_presets[m_layout];
    m_oldViewportMinX = p.minX;
    m_oldViewportMaxX = p.maxX;
    m_oldViewportMinY = p.minY;
    m_oldViewportMaxY = p.maxY;
    m_viewportCenter = Vec2d(p.centerX, p.centerY);
    m_viewportSize = Vec2d(std::bit_cast<f32>(p.sizeXBits), std::bit_cast<f32>(p.sizeYBits));
}

void LKF_ViewportComponent::onFinalizeLoad()
{
    initViewport();
    if (m_parentViewName.isEmpty())
        m_parentViewName = String8("main");
    ViewportUIComponent::onFinalizeLoad();
    if (m_actor != nullptr)
        m_actor->registerEvent(LKF_EventActivateViewport::GetClassCRCStatic(), this);
    if (View* view = getView())
        view->setWaitUntilReady(m_waitForReady);
}

void LKF_ViewportComponent::onStartDestroy(bool hotReload)
{
    ViewportUIComponent::onStartDestroy(hotReload);
    if (m_actor != nullptr)
        m_actor->unregisterEvent(LKF_EventActivateViewport::GetClassCRCStatic(), this);
}

void LKF_ViewportComponent::setActive(bool active)
{
    if (active != isActive())
    {
        if (EventManager* events = GameManagerServices::eventManager())
        {
            EventViewport changed;
            changed.setActive(active);
            changed.setViewport(this);
            events->broadcastEvent(&changed);
        }
    }
    ViewportUIComponent::setActive(active);
}

void LKF_ViewportComponent::onEvent(Event* event)
{
    ViewportUIComponent::onEvent(event);
    if (event != nullptr && event->IsClassCRC(LKF_EventActivateViewport::GetClassCRCStatic()))
        setActive(static_cast<const LKF_EventActivateViewport*>(event)->getActive());
}
} // namespace ZOR
