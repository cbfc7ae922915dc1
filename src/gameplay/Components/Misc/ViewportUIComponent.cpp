#include "gameplay/Components/Misc/ViewportUIComponent.h"

#include "core/math/DataBounds.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/AdaptersInterfaces/GFXAdapter.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/Camera/CameraControllerManager.h"
#include "engine/display/Camera.h"
#include "engine/display/GFX_ZlistManager.h"
#include "engine/display/Texture.h"
#include "engine/display/View.h"
#include "engine/events/PhysicsEvents.h"
#include "engine/events/TriggerEvents.h"
#include "engine/resources/Resource.h"
#include "gameplay/AI/AIUtils.h"

#include <cmath>
#include <utility>

namespace ZOR
{
namespace
{
// Viewport views are drawn after the main views, over them.
constexpr i32 ViewportDisplayPass = 2;
// Shakes are taken from the main camera's configuration.
constexpr u32 MainCameraMask = 1;
} // namespace

void ViewportUIComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    // The template holds nothing of its own in the data, not even the base group.
    (void)serializer;
    (void)flags;
}

void ViewportUIComponent::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent");
    ActorComponent::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent");
    serializer->SerializeEnum("viewId", m_viewId);
    serializer->Serialize("startActive", m_startActive);
    serializer->Serialize("requiredViewMask", m_requiredViewMask);
    serializer->Serialize("excludedViewMask", m_excludedViewMask);
    serializer->Serialize("fov", m_fov);
    serializer->Serialize("farDistance", m_farDistance);
    const bool older = serializer->meetsConditionFlags(flags, ESerializeGroup_Editor);
    if (older)
    {
        serializer->Serialize("oldViewportMinX", m_oldViewportMinX);
        serializer->Serialize("oldViewportMaxX", m_oldViewportMaxX);
        serializer->Serialize("oldViewportMinY", m_oldViewportMinY);
        serializer->Serialize("oldViewportMaxY", m_oldViewportMaxY);
    }
    serializer->endMeetsConditionFlags();
    serializer->Serialize("viewportCenter", m_viewportCenter);
    serializer->Serialize("viewportSize", m_viewportSize);
    serializer->Serialize("viewportRotation", m_viewportRotation);
    if (older)
        convertOldParams();
    serializer->Serialize("frameTexture", m_frameTexture);
    serializer->Serialize("frameMarginLeft", m_frameMargins[0]);
    serializer->Serialize("frameMarginTop", m_frameMargins[1]);
    serializer->Serialize("frameMarginRight", m_frameMargins[2]);
    serializer->Serialize("frameMarginBottom", m_frameMargins[3]);
    serializer->Serialize("frameSlice0", m_frameSlices[0]);
    serializer->Serialize("frameSlice1", m_frameSlices[1]);
    serializer->Serialize("frameSlice2", m_frameSlices[2]);
    serializer->Serialize("frameSlice3", m_frameSlices[3]);
    serializer->Serialize("priority", m_priority);
    serializer->SerializeEnum("viewMode", m_viewMode);
    serializer->Serialize("updateFrustumMargin", m_updateFrustumMargin);
    serializer->Serialize("loadingFrustumMargin", m_loadingFrustumMargin);
    serializer->Serialize("parentViewName", m_parentViewName);
    serializer->Serialize("viewFlag", m_viewFlag);
}

// Older data gave the rectangle by its edges. Edge data whose right edge
// equals its left one held the right and top edges swapped. The edges
// become the centre and size only while those still have their defaults.
void ViewportUIComponent::convertOldParams()
{
    if (m_oldViewportMaxX - m_oldViewportMinX == 0.0f)
        std::swap(m_oldViewportMaxX, m_oldViewportMinY);
    const f32 a = m_oldViewportMinX;
    const f32 b = m_oldViewportMaxX;
    const f32 c = m_oldViewportMinY;
    const f32 d = m_oldViewportMaxY;
    const bool defaultRect = m_viewportCenter == Vec2d(0.5f, 0.5f) && m_viewportSize == Vec2d(1.0f, 1.0f);
    const bool defaultEdges = a == 0.0f && b == 1.0f && c == 0.0f && d == 1.0f;
    if (!defaultRect || defaultEdges)
        return;
    m_viewportCenter = Vec2d((a + b) * 0.5f, (c + d) * 0.5f);
    m_viewportSize = Vec2d(b - a, d - c);
    m_oldViewportMinX = 0.0f;
    m_oldViewportMaxX = 1.0f;
    m_oldViewportMinY = 0.0f;
    m_oldViewportMaxY = 1.0f;
}

ViewportUIComponent::~ViewportUIComponent()
{
    unregisterView();
}

u32 ViewportUIComponent::getPriorityKey() const
{
    if (!(m_priority > 0.0f))
        return 0u;
    // Data can hold any float: keys past the last one stay the last one.
    const f64 key = std::floor(static_cast<f64>(m_priority) * 1000.0 + 0.5);
    return Math::checkedFloatToInt<u32>(key);
}

void ViewportUIComponent::registerView()
{
    if (m_view == nullptr)
    {
        const char* name = m_actor != nullptr ? m_actor->getUserFriendly().cStr() : "";
        m_view = View::createView(name, View::getMaskIdFromEditableViewId(m_viewId), false, getPriorityKey(),
                                  m_parentViewName.cStr());
        if (m_view == nullptr)
            return;
        m_view->createCamera();
        m_view->setActive(m_active);
        m_cameraPlaced = false;
    }
    updateView();
}

void ViewportUIComponent::unregisterView()
{
    if (m_view == nullptr)
        return;
    const u32 list = m_view->getZListViewID();
    if (list != View::INVALID_ZLIST)
    {
        if (GFXAdapter* adapter = GFXAdapter::getptr())
            adapter->getZlistManager().reset(list);
    }
    View::deleteView(m_view);
    m_view = nullptr;
}

void ViewportUIComponent::updateView()
{
    m_dirty = false;
    if (m_view == nullptr)
        return;
    m_view->setDisplayPass(ViewportDisplayPass);
    m_view->setRequiredMask(m_requiredViewMask);
    m_view->setExclusionMask(m_excludedViewMask);
    // The mode is the view's type (2: drawn over the views before it, their
    // colour kept); the flag clears the view to the clear colour when it is
    // drawn inside a parent view.
    m_view->setViewType(static_cast<u32>(m_viewMode));
    m_view->setSubViewClear(m_viewFlag);
    const Vec2d half = m_viewportSize * 0.5f;
    m_view->setViewportDefinition(m_viewportCenter.x - half.x, m_viewportCenter.y - half.y, m_viewportCenter.x + half.x,
                                  m_viewportCenter.y + half.y, 0.0f, 1.0f);
    m_view->setFrameTexture(static_cast<Texture*>(m_frameTextureId.getResource()));
    const i32 frame[EdgeCount * 2] = {m_frameMargins[0], m_frameMargins[1], m_frameMargins[2], m_frameMargins[3],
                                      m_frameSlices[0],  m_frameSlices[1],  m_frameSlices[2],  m_frameSlices[3]};
    m_view->setFrameParams(frame);
    m_view->setRotation(m_viewportRotation);
    Camera* camera = m_view->getCamera();
    if (camera == nullptr)
        return;
    camera->setFocale(m_fov);
    camera->setFar(m_farDistance);
    camera->setUpdateMargin(m_updateFrustumMargin);
    camera->setLoadingMargin(m_loadingFrustumMargin);
    updateCameraPos(0.0f);
    camera->update(0.0f);
    camera->computeFrustums(m_view);
}

void ViewportUIComponent::updateCameraPos(f32 dt)
{
    Camera* camera = m_view != nullptr ? m_view->getCamera() : nullptr;
    if (camera == nullptr || m_actor == nullptr)
        return;
    const Vec3d pos = m_actor->getPos();
    // A new camera is placed whatever was given to the one before: a view
    // made again when its scene returns would otherwise leave its fresh
    // camera where it was made until the actor moves or turns.
    if (!m_cameraPlaced || pos != m_lastCameraPos)
    {
        camera->setPosition(pos);
        m_lastCameraPos = pos;
    }
    const f32 angle = m_actor->getAngle();
    if (!m_cameraPlaced || angle != m_lastCameraAngle)
    {
        camera->setUpDir(Vec3d(-std::sin(angle), std::cos(angle), 0.0f));
        m_lastCameraAngle = angle;
    }
    m_cameraPlaced = true;
    if (m_shakeTimeLeft > 0.0f)
    {
        const f32 t = m_shake.m_duration - m_shakeTimeLeft;
        camera->setPosition(
            pos + Vec3d(m_shake.m_curveX.getValue(t), m_shake.m_curveY.getValue(t), m_shake.m_curveZ.getValue(t)));
        m_shakeTimeLeft -= dt;
        if (m_shakeTimeLeft < 0.0f)
            resetShake();
    }
}

void ViewportUIComponent::resetShake()
{
    m_shake = CameraShake();
    m_shakeTimeLeft = 0.0f;
}

void ViewportUIComponent::setActive(bool active)
{
    if (active != m_active)
        AIUtils::setAlwaysActive(m_actor, active);
    m_active = active;
    if (m_view != nullptr)
        m_view->setActive(active);
}

void ViewportUIComponent::Update(f32 dt)
{
    ActorComponent::Update(dt);
    if (m_dirty)
        updateView();
    updateCameraPos(dt);
}

void ViewportUIComponent::onSceneActive()
{
    ActorComponent::onSceneActive();
    registerView();
}

void ViewportUIComponent::onActorLoaded(Pickable::HotReloadType kind)
{
    ActorComponent::onActorLoaded(kind);
    if (m_actor == nullptr)
        return;
    if (!m_frameTexture.isEmpty())
        m_frameTextureId = m_actor->addResource(Resource::ResourceType_Texture, m_frameTexture);
    m_actor->registerEvent(EventSetFloatInput::GetClassCRCStatic(), this);
    m_actor->registerEvent(EventTrigger::GetClassCRCStatic(), this);
}

void ViewportUIComponent::onFinalizeLoad()
{
    ActorComponent::onFinalizeLoad();
    registerView();
    setActive(m_startActive);
}

void ViewportUIComponent::onBecomeActive()
{
    ActorComponent::onBecomeActive();
    updateView();
    if (m_actor != nullptr && !m_shakeRegistered)
    {
        m_actor->registerEvent(EventCameraShake::GetClassCRCStatic(), this);
        m_shakeRegistered = true;
    }
}

void ViewportUIComponent::onBecomeInactive()
{
    ActorComponent::onBecomeInactive();
    setActive(false);
    if (m_actor != nullptr && m_shakeRegistered)
        m_actor->unregisterEvent(EventCameraShake::GetClassCRCStatic(), this);
    m_shakeRegistered = false;
}

void ViewportUIComponent::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
    if (event == nullptr)
        return;
    if (event->IsClassCRC(EventCameraShake::GetClassCRCStatic()))
    {
        const StringID& name = static_cast<const EventCameraShake*>(event)->getShakeName();
        CameraShake shake;
        if (m_active && CameraControllerManager::getShakeConfig(MainCameraMask, name, shake))
        {
            m_shake = shake;
            m_shakeTimeLeft = m_shake.m_duration;
        }
    }
    else if (event->IsClassCRC(EventTrigger::GetClassCRCStatic()))
    {
        setActive(static_cast<const EventTrigger*>(event)->getActivated());
    }
    else if (event->IsClassCRC(EventSetFloatInput::GetClassCRCStatic()))
    {
        const auto* input = static_cast<const EventSetFloatInput*>(event);
        const auto* tpl = getTemplateAs<ViewportUIComponent_Template>();
        if (tpl == nullptr)
            return;
        const StringID& id = input->getInputId();
        const f32 value = input->getValue();
        if (id == tpl->m_inputPosX)
            m_viewportCenter.x = value;
        else if (id == tpl->m_inputPosY)
            m_viewportCenter.y = value;
        else if (id == tpl->m_inputSizeX)
            m_viewportSize.x = value;
        else if (id == tpl->m_inputSizeY)
            m_viewportSize.y = value;
        else if (id == tpl->m_inputRot)
            m_viewportRotation = value;
        else if (id == tpl->m_inputFov)
            m_fov = value;
        else
            return;
        m_dirty = true;
    }
}
} // namespace ZOR
