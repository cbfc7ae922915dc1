#pragma once

#include "core/container/vector.h"
#include "core/math/Matrix44.h"
#include "core/math/Vec3d.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/display/FrustumDesc.h"

#include <atomic>

// One named picture the renderer produces each frame: the main screen, a
// sub-view drawn inside a parent view, or a view that has no picture of its
// own and only gives the world update a frustum (prefetch views). The set of
// views is global and ordered by priority key; one view is the main view and
// one is the current view (the one being drawn).
//
// A view holds its camera, its viewport (given as fractions of the screen,
// optionally rotated about its centre and clamped to the screen), its mask,
// the z-list filter masks and the matrices derived from its camera.

namespace ZOR
{
class Camera;
class Texture;
class Vec2d;

class View
{
public:
    // Bits of the view mask: objects belong to a view when their view-type
    // mask shares a bit with the view's.
    enum MaskIds : i32
    {
        MASK_NONE = 0,
        MASK_1 = 1,
        MASK_MAIN = 2,
        MASK_3 = 3,
        MASK_4 = 4,
        MASK_5 = 5,
        MASK_7 = 7,
        MASK_ALL = -1,
    };

    // Ids an editor gives a viewport view; getMaskIdFromEditableViewId maps
    // them to mask ids.
    enum EditableViewIds : i32
    {
        EditableView_None = 0,
        EditableView_1 = 1,
        EditableView_2 = 2,
        EditableView_3 = 3,
        EditableView_Main = 4,
        EditableView_5 = 5,
    };

    static constexpr u32 INVALID_ZLIST = 0xFFFFFFFFu;

    // Makes a view, inserts it into m_views before the first view with a
    // greater priority key (unsigned), makes it the main view when asked and
    // none exists, and links it to the first view named 'parentName'.
    // Null when the view cannot be allocated.
    static View* createView(const char* name, i32 maskId, bool makeMain, u32 priorityKey, const char* parentName);
    // On the main thread: removes the view from the list and deletes it (a
    // deleted main view is replaced by the first view of the list). On another
    // thread: only deactivates it and queues it for deletePendingViews.
    // Null is ignored.
    static void deleteView(View* view);
    // Deletes the views queued from other threads (main thread), first
    // queued first.
    static void deletePendingViews();
    // Deletes every view; the list is empty and the statics are null after.
    static void deleteAll();
    // 0 -> 0, 1 -> 3, 2 -> 5, 3 -> 7, 4 -> 2, 5 -> 4, anything else -> -1.
    static i32 getMaskIdFromEditableViewId(i32 editableViewId);

    static vector<View*> m_views;
    static vector<View*> m_pendingDeleteViews;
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

    // Frustum of a view that has no camera (prefetch); display pass 1.
    void setTargetFrustum(const FrustumDesc& frustum);
    const FrustumDesc& getTargetFrustum() const { return m_targetFrustum; }

    // Viewport given as fractions of the screen and a depth range; the pixel
    // viewport is recomputed from the graphics adapter's screen size.
    void setViewportDefinition(f32 left, f32 top, f32 right, f32 bottom, f32 minDepth, f32 maxDepth);
    void computeViewport();
    // computeViewport when the adapter's screen size differs from the one
    // the viewport was computed with.
    void computeViewportIfScreenChanged();
    // Recomputes the view and projection matrices from the camera.
    void computeInternalMatrix();
    // Camera position, direction, field of view and aspect ratio after the
    // camera's aspect adaptation, framing centre and screen shift.
    void adjustCameraAndProj(Vec3d& pos, Vec3d& dir, f32& fov, f32& aspect) const;
    // Recomputes the viewport, hands its size to the adapter, applies the camera.
    void apply();
    // Unclamped width / unclamped height; 1 for a zero height.
    f32 getRatio() const;
    // The aspect ratio the view's framing is designed for (16/9 by default).
    f32 getReferenceRatio() const { return m_referenceAspectRatio; }

    // World point to viewport pixels (and depth) and back, through the view's
    // matrices (recomputed first when dirty or when the camera moved).
    void compute3DTo2D(const Vec3d& world, Vec3d& screen);
    void compute2DTo3D(const Vec3d& screen, Vec3d& world);
    // The world point at depth worldZ seen through the screen point; false
    // when the ray is parallel to that plane.
    bool compute2DTo3D(const Vec2d& screen, f32 worldZ, Vec3d& world);

    // 1 << index in m_views; 0 when the view is not listed.
    u64 getMaskView() const;
    // The frame texture when it is set and physically loaded, else null.
    Texture* getFrameTexture() const;
    void setFrameTexture(Texture* texture) { m_frameTexture = texture; }
    const i32* getFrameParams() const { return m_frameParams; }
    void setFrameParams(const i32 params[8]);

    const String8& getName() const { return m_name; }
    View* getParentView() const { return m_parent; }
    i32 getMaskId() const { return m_maskId; }
    u32 getPriorityKey() const { return m_priorityKey; }
    i32 getDisplayPass() const { return m_displayPass; }
    void setDisplayPass(i32 pass) { m_displayPass = pass; }
    u32 getZListViewID() const { return m_zlistIndex; }
    void setZListViewID(u32 index) { m_zlistIndex = index; }
    bool isDirty() const { return m_dirty; }
    bool getSubViewClear() const { return m_subViewClear; }
    // The view's type: 2 marks a viewport user-interface view, drawn over the
    // views before it (its frame start keeps their colour).
    u32 getViewType() const { return m_viewType; }
    void setViewType(u32 type) { m_viewType = type; }
    void setSubViewClear(bool clear) { m_subViewClear = clear; }
    u32 getRequiredMask() const { return m_requiredMask; }
    u32 getExclusionMask() const { return m_exclusionMask; }
    void setRequiredMask(u32 mask) { m_requiredMask = mask; }
    void setExclusionMask(u32 mask) { m_exclusionMask = mask; }
    f32 getReflectionHeight() const { return m_reflectionHeight; }
    f32 getReflectionDepth() const { return m_reflectionDepth; }
    u32 getReflectionFrame() const { return m_reflectionFrame; }
    void setReflection(f32 height, f32 depth, u32 frame)
    {
        m_reflectionHeight = height;
        m_reflectionDepth = depth;
        m_reflectionFrame = frame;
    }
    // The world update sets this at the start of each gathering and clears it
    // when a gathered object of the view is not physically ready.
    bool isAllVisibleReady() const { return m_ready; }
    void setAllVisibleReady(bool ready) { m_ready = ready; }
    bool getWaitUntilReady() const { return m_waitUntilReady; }
    void setWaitUntilReady(bool wait) { m_waitUntilReady = wait; }
    f32 getRotation() const { return m_rotation; }
    void setRotation(f32 degrees)
    {
        m_rotation = degrees;
        computeViewport();
    }

    // Clamped viewport in pixels.
    u32 getViewportX() const { return m_viewportX; }
    u32 getViewportY() const { return m_viewportY; }
    // Read by the scene-loading thread too (2D objects sized to the screen),
    // so the size is kept in relaxed atomics, rewritten each frame.
    u32 getViewportWidth() const { return m_viewportWidth.load(std::memory_order_relaxed); }
    u32 getViewportHeight() const { return m_viewportHeight.load(std::memory_order_relaxed); }
    f32 getViewportMinDepth() const { return m_minDepth; }
    f32 getViewportMaxDepth() const { return m_maxDepth; }
    // Bounding box of the rotated viewport before clamping.
    u32 getUnclampedX() const { return m_unclampedX; }
    u32 getUnclampedY() const { return m_unclampedY; }
    u32 getUnclampedWidth() const { return m_unclampedWidth; }
    u32 getUnclampedHeight() const { return m_unclampedHeight; }
    // Corners in pixels: top-left, top-right, bottom-right, bottom-left.
    const Vec3d& getCorner(u32 index) const { return m_corners[index < 4 ? index : 0]; }
    // The adapter's screen size when the viewport was last computed.
    f32 getScreenWidth() const { return m_screenWidth; }
    f32 getScreenHeight() const { return m_screenHeight; }
    // left, top, right, bottom, minimum and maximum depth
    const f32* getViewportDefinition() const { return m_viewportDefinition; }
    const Matrix44& getClampCorrection() const { return m_clampCorrection; }

    const Vec3d& getEyePosition() const { return m_eyePosition; }
    const Matrix44& getViewMatrix() const { return m_viewMatrix; }
    const Matrix44& getProjMatrix() const { return m_projMatrix; }
    const Matrix44& getViewProjMatrix() const { return m_viewProjMatrix; }
    const Matrix44& getViewProjInvMatrix() const { return m_viewProjInvMatrix; }
    u32 getCameraRevisionSeen() const { return m_cameraRevision; }
    // Whether the matrices must be recomputed before use.
    bool needsMatrixUpdate() const;

    static constexpr f32 ReferenceAspectRatio = 16.0f / 9.0f;

private:
    View() = default;
    void updateMatricesIfNeeded();
    // Removes the view from the lists and deletes it (main thread).
    static void destroyView(View* view);

    Camera* m_camera = nullptr;
    bool m_active = false;
    bool m_subViewClear = false;
    u32 m_viewType = 0;
    FrustumDesc m_targetFrustum;
    i32 m_displayPass = 3;
    bool m_dirty = true;
    String8 m_name;
    View* m_parent = nullptr;
    i32 m_maskId = MASK_NONE;
    u32 m_zlistIndex = INVALID_ZLIST;
    f32 m_reflectionHeight = 0.0f;
    f32 m_reflectionDepth = 0.0f;
    u32 m_reflectionFrame = 0;
    Texture* m_frameTexture = nullptr;
    i32 m_frameParams[8] = {0, 0, 0, 0, 50, 50, 50, 50};
    u32 m_requiredMask = 0;
    u32 m_exclusionMask = 0;
    u32 m_priorityKey = 0xFFFFFFFFu;
    bool m_waitUntilReady = true;
    bool m_ready = false;
    u32 m_viewportX = 0;
    u32 m_viewportY = 0;
    std::atomic<u32> m_viewportWidth{0};
    std::atomic<u32> m_viewportHeight{0};
    f32 m_minDepth = 0.0f;
    f32 m_maxDepth = 1.0f;
    Vec3d m_corners[4];
    u32 m_unclampedX = 0;
    u32 m_unclampedY = 0;
    u32 m_unclampedWidth = 0;
    u32 m_unclampedHeight = 0;
    f32 m_unclampedMinDepth = 0.0f;
    f32 m_unclampedMaxDepth = 1.0f;
    f32 m_viewportDefinition[6] = {0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    Matrix44 m_clampCorrection;
    f32 m_referenceAspectRatio = ReferenceAspectRatio;
    f32 m_rotation = 0.0f;
    f32 m_screenWidth = 0.0f;
    f32 m_screenHeight = 0.0f;
    u32 m_cameraRevision = 0;
    Vec3d m_eyePosition;
    Matrix44 m_viewMatrix;
    Matrix44 m_projMatrix;
    Matrix44 m_viewProjMatrix;
    Matrix44 m_viewProjInvMatrix;
};
} // namespace ZOR
