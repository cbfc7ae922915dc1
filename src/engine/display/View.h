#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"

// One named picture the renderer produces each frame: the main screen, a
// sub-view drawn inside a parent view, or a view that only gives the world a
// frustum. The set of views is global and ordered by priority key; one view is
// the main view and one is the current view (the one being drawn).
//
// This class holds what the framework and the registry use: the ordered list,
// the main and current views, the camera, the active flag, the parent link,
// the display pass, the per-frame list index and the viewport. The matrices
// and frustums come with the view's rendering.

namespace ZOR
{
class Camera;
class Vec3d;

class View
{
public:
    // Bits of the view mask (the main view has MASK_MAIN).
    enum MaskIds : i32
    {
        MASK_NONE = 0,
        MASK_MAIN = 2,
        MASK_ALL = -1,
    };

    static constexpr u32 INVALID_ZLIST = 0xFFFFFFFFu;

    // Makes a view, inserts it into m_views before the first view with a
    // greater priority key (unsigned), makes it the main view when asked and
    // none exists, and links it to the first view named 'parentName'.
    // Null when the view cannot be allocated.
    static View* createView(const char* name, i32 maskId, bool makeMain, u32 priorityKey, const char* parentName);
    // Removes the view from the list, clears the statics that point at it and
    // deletes it. Null is ignored.
    static void deleteView(View* view);
    // Deletes every view; the list is empty and the statics are null after.
    static void deleteAll();

    static vector<View*> m_views;
    static View* m_mainView;
    static View* m_currentView;

    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Replaces any camera with a new one; display pass 0, dirty.
    void createCamera();
    void deleteCamera();
    Camera* getCamera() const { return m_camera; }

    void setMainView();
    bool isMainView() const { return m_mainView == this; }
    // Makes this view current (and active).
    void setCurrentView();
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // Viewport given as fractions of the screen and a depth range; the pixel
    // viewport is recomputed from the graphics adapter's screen size.
    void setViewportDefinition(f32 left, f32 top, f32 right, f32 bottom, f32 minDepth, f32 maxDepth);
    void computeViewport();
    // Recomputes the viewport, hands its size to the adapter, applies the camera.
    void apply();

    const String8& getName() const { return m_name; }
    View* getParentView() const { return m_parent; }
    i32 getMaskId() const { return m_maskId; }
    u32 getPriorityKey() const { return m_priorityKey; }
    i32 getDisplayPass() const { return m_displayPass; }
    void setDisplayPass(i32 pass) { m_displayPass = pass; }
    u32 getZListViewID() const { return m_zlistIndex; }
    void setZListViewID(u32 index) { m_zlistIndex = index; }
    bool isDirty() const { return m_dirty; }

    // Projection through the view's camera (looking down -z, its position and
    // field of view; the default camera when the view has none): screen
    // positions are pixels from the viewport's top-left corner, y downwards,
    // and keep the world depth in z so that compute2DTo3D inverts
    // compute3DTo2D. A view without a viewport size maps positions unchanged.
    void compute3DTo2D(const Vec3d& world, Vec3d& screen) const;
    void compute2DTo3D(const Vec3d& screen, Vec3d& world) const;

    u32 getViewportX() const { return m_viewportX; }
    u32 getViewportY() const { return m_viewportY; }
    u32 getViewportWidth() const { return m_viewportWidth; }
    u32 getViewportHeight() const { return m_viewportHeight; }
    const f32* getViewportDefinition() const { return m_viewportDefinition; }

private:
    View() = default;

    Camera* m_camera = nullptr;
    bool m_active = false;
    i32 m_displayPass = 3;
    bool m_dirty = true;
    String8 m_name;
    View* m_parent = nullptr;
    i32 m_maskId = MASK_NONE;
    u32 m_zlistIndex = INVALID_ZLIST;
    u32 m_priorityKey = 0xFFFFFFFFu;
    u32 m_viewportX = 0;
    u32 m_viewportY = 0;
    u32 m_viewportWidth = 0;
    u32 m_viewportHeight = 0;
    f32 m_minDepth = 0.0f;
    f32 m_maxDepth = 1.0f;
    // left, top, right, bottom, minimum and maximum depth
    f32 m_viewportDefinition[6] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
};
} // namespace ZOR
