#pragma once

#include "core/file/Path.h"
#include "core/math/Vec2d.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"
#include "engine/actors/ActorComponent.h"
#include "engine/actors/components/Camera/CameraShake.h"
#include "engine/resources/ResourceID.h"

// A view of the actor's own: a second camera at the actor's position,
// turned with the actor's angle, films the scene into a rectangle of the
// screen (picture in picture, an inset map). The rectangle (screen
// fractions), its rotation, the field of view and an optional frame come
// from the placed data; named float inputs move, size and turn the
// rectangle and change the field of view at the next update; camera shakes
// play in the view; triggers switch it on and off.

namespace ZOR
{
class View;

class ViewportUIComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ViewportUIComponent, ActorComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    static constexpr u32 EdgeCount = 4;

    ViewportUIComponent() = default;
    ~ViewportUIComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    void Update(f32 dt) override;
    void onSceneActive() override;
    void onSceneInactive() override {}
    void onActorLoaded(Pickable::HotReloadType kind) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void onEvent(Event* event) override;

    // Creates the view and its camera when there is none, then updateView.
    void registerView();
    // Releases the view's draw list and deletes the view.
    void unregisterView();
    // Hands the rectangle, masks, mode, frame and camera settings to the view.
    void updateView();
    // Moves and turns the camera with the actor; plays the running shake.
    void updateCameraPos(f32 dt);
    void resetShake();
    void setActive(bool active);
    bool isActive() const { return m_active; }
    bool isDirty() const { return m_dirty; }
    View* getView() const { return m_view; }
    f32 getShakeTimeLeft() const { return m_shakeTimeLeft; }
    // The view's priority key: floor(priority x 1000 + 0.5) for a positive
    // priority (at most 0xFFFFFFFF), else 0.
    u32 getPriorityKey() const;
    // Turns the older edge data into a centre and a size (see the .cpp).
    void convertOldParams();

    // Serialized, in this order.
    i32 m_viewId = -1;
    bool m_startActive = false;
    u32 m_requiredViewMask = 0x1000;
    u32 m_excludedViewMask = 0;
    f32 m_fov = 0.7853982f;
    f32 m_farDistance = 1000.0f;
    f32 m_oldViewportMinX = 0.0f;
    f32 m_oldViewportMaxX = 1.0f;
    f32 m_oldViewportMinY = 0.0f;
    f32 m_oldViewportMaxY = 1.0f;
    Vec2d m_viewportCenter = Vec2d(0.5f, 0.5f);
    Vec2d m_viewportSize = Vec2d(1.0f, 1.0f);
    f32 m_viewportRotation = 0.0f;
    Path m_frameTexture;
    // Left, top, right, bottom, in percent of the rectangle.
    i32 m_frameMargins[EdgeCount] = {0, 0, 0, 0};
    i32 m_frameSlices[EdgeCount] = {50, 50, 50, 50};
    f32 m_priority = -1.0f;
    i32 m_viewMode = 0;
    f32 m_updateFrustumMargin = 9.0f;
    f32 m_loadingFrustumMargin = 20.0f;
    String8 m_parentViewName;
    bool m_viewFlag = false;

private:
    View* m_view = nullptr;
    bool m_active = false;
    bool m_dirty = false;
    bool m_shakeRegistered = false;
    ResourceID m_frameTextureId;
    Vec3d m_lastCameraPos = Vec3d(0.0f, 0.0f, 0.0f);
    f32 m_lastCameraAngle = 0.0f;
    bool m_cameraPlaced = false;
    CameraShake m_shake;
    f32 m_shakeTimeLeft = 0.0f;
};

class ViewportUIComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(ViewportUIComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(ViewportUIComponent)

public:
    ViewportUIComponent_Template() = default;
    ~ViewportUIComponent_Template() override = default;

    // The float inputs the component answers to (not serialized).
    StringID m_inputPosX = StringID("ViewPosX");
    StringID m_inputPosY = StringID("ViewPosY");
    StringID m_inputSizeX = StringID("ViewSizeX");
    StringID m_inputSizeY = StringID("ViewSizeY");
    StringID m_inputRot = StringID("ViewRot");
    StringID m_inputFov = StringID("ViewFov");
};
} // namespace ZOR
