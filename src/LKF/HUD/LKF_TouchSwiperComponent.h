#pragma once

#include "LKF/Basic/LKF_InputListener.h"
#include "core/math/Vec2d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"
#include "engine/zinput/TouchData.h"

// A horizontal strip of pages (the mission map's thumbnails) that follows the
// finger, snaps page by page, jumps several pages on a flick and answers the
// menu's previous and next actions. The pages are the actor's bound children
// whose name contains the template's filter; each change of page is told to
// the game manager (updateSelectedMissionIndex).

namespace ZOR
{
class LKF_TouchSwiperComponent_Template;
class World;

class LKF_TouchSwiperComponent : public ActorComponent, public ITouchListener, public LKF_InputListener
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TouchSwiperComponent, ActorComponent)

public:
    // Page width and count of a strip without matching children.
    static constexpr f32 DefaultPageWidth = 724.0f;
    static constexpr u32 DefaultPageCount = 7;
    // Menu actions: next and previous page, and their second pair.
    static constexpr u32 ActionNext = 0xC9E8B6CFu;
    static constexpr u32 ActionNextExtra = 0x1FB79B80u;
    static constexpr u32 ActionPrevious = 0x703181D1u;
    static constexpr u32 ActionPreviousExtra = 0xADE9FE20u;

    LKF_TouchSwiperComponent() = default;
    // Stops listening when it still does.
    ~LKF_TouchSwiperComponent() override;

    bool needsUpdate() const override { return true; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // The actor stays active; page 0 is where the actor was placed.
    void onActorLoaded(Pickable::HotReloadType hotReload) override;
    // Listens to the menu actions and the touches, measures the pages,
    // applies a requested page and tells the game manager the page.
    void onBecomeActive() override;
    void onBecomeInactive() override;
    void Update(f32 dt) override;

    void Receive(const TouchDataList& touches) override;
    void Receive(u32 controller, f32 value, const StringID& action) override;

    // The page to show at the next activation (0 asks for nothing).
    void goToPosition(u32 index) { m_requestedIndex = index; }
    u32 getIndex() const { return m_index; }
    u32 getPageCount() const { return m_pageCount; }
    f32 getPageWidth() const { return m_pageWidth; }
    bool isDragging() const { return m_dragging; }
    bool isMoving() const { return m_moving; }

    // The first swiper on an actor of the world's root scene (null when none).
    static LKF_TouchSwiperComponent* findInWorld(const World* world);

private:
    const LKF_TouchSwiperComponent_Template* getSwiperTemplate() const;
    void stopListening();
    void measurePages();
    // Starts the move to the current page and tells the game manager.
    void moveToIndex(f32 duration);
    Vec2d pagePosition() const;

    u32 m_index = 0;
    u32 m_requestedIndex = 0;
    bool m_dragging = false;
    bool m_moving = false;
    bool m_listening = false;
    f32 m_moveTimer = 0.0f;
    f32 m_moveDuration = 0.0f;
    Vec2d m_touchStart;
    Vec2d m_touchCurrent;
    Vec2d m_basePos;
    Vec2d m_pressActorPos;
    Vec2d m_targetPos;
    f32 m_pressDuration = 0.0f;
    Vec2d m_dragDelta;
    f32 m_pageWidth = DefaultPageWidth;
    u32 m_pageCount = DefaultPageCount;
};

class LKF_TouchSwiperComponent_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_TouchSwiperComponent_Template, ActorComponent_Template)
    ZOR_DECLARE_SERIALIZE()
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_TouchSwiperComponent)

public:
    String8 m_thumbnailFilter = String8("maps_thumbnails");
    f32 m_stepDuration = 1.0f;
    f32 m_dragFraction = 0.25f;
    f32 m_flickMinSpeed = 300.0f;
    f32 m_flickMinDistance = 50.0f;
    f32 m_flickMaxTime = 0.5f;
    f32 m_flickMaxSpeed = 6000.0f;
    bool m_extraActions = false;
    u32 m_flickMaxPages = 7;
};
} // namespace ZOR
