// The transform half of Pickable: parent space, world and local values,
// initial values, the 2D reference resolution and the setters with their
// change notifications.

#include "core/math/Matrix44.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/display/Camera.h"
#include "engine/display/View.h"
#include "engine/picking/Pickable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/scene/WorldManager.h"

#include <cmath>

namespace ZOR
{
namespace
{
struct Frame
{
    Vec3d pos;
    f32 angle = 0.0f;
    bool flip = false;
    Vec2d scale{1.0f, 1.0f};
};

f32 safeDivide(f32 value, f32 by)
{
    return by != 0.0f ? value / by : 0.0f;
}

// Local to world through the frame.
Vec3d applyFrame(const Frame& f, Vec3d p)
{
    if (f.flip)
        p.x = -p.x;
    p.x *= f.scale.x;
    p.y *= f.scale.y;
    const f32 c = std::cos(f.angle);
    const f32 s = std::sin(f.angle);
    return Vec3d(p.x * c - p.y * s + f.pos.x, p.x * s + p.y * c + f.pos.y, p.z + f.pos.z);
}

// World to local through the frame (a zero scale component gives 0).
Vec3d inverseFrame(const Frame& f, Vec3d p)
{
    p -= f.pos;
    const f32 c = std::cos(f.angle);
    const f32 s = std::sin(f.angle);
    Vec3d r(p.x * c + p.y * s, -p.x * s + p.y * c, p.z);
    r.x = safeDivide(r.x, f.scale.x);
    r.y = safeDivide(r.y, f.scale.y);
    if (f.flip)
        r.x = -r.x;
    return r;
}

Frame worldFrame(const World* world)
{
    Frame f;
    if (world != nullptr)
    {
        f.pos = world->getPos();
        f.angle = world->getAngle();
        f.flip = world->isFlipped();
        f.scale = world->getScale();
    }
    return f;
}

Frame currentFrameOf(const Pickable* p)
{
    Frame f;
    f.pos = p->getPos();
    f.angle = p->getAngle();
    f.flip = p->isFlipped();
    f.scale = p->getScale();
    return f;
}

Frame initialFrameOf(const Pickable* p)
{
    Frame f;
    p->computeInitialWorldTransformFromSerializedData(f.pos, f.angle, f.flip, f.scale);
    return f;
}

const SubSceneActor* ownerOf(const Scene* scene)
{
    return scene != nullptr ? scene->getSubSceneActorHolder() : nullptr;
}

const World* worldOf(const Scene* scene)
{
    return scene != nullptr ? scene->getWorld() : nullptr;
}

// The main view's width / 1280; 1 while there is no main view with a width
// (a zero factor would turn every later division into infinities).
f32 mainViewFactor()
{
    const View* view = View::m_mainView;
    if (view == nullptr || view->getViewportWidth() == 0)
        return 1.0f;
    return static_cast<f32>(view->getViewportWidth()) / Pickable::ReferenceWidth;
}
} // namespace

// ---------------------------------------------------------------- resolution

Vec2d Pickable::getScreenSize()
{
    const View* view = View::m_mainView;
    if (view == nullptr)
        return Vec2d::Zero();
    return Vec2d(static_cast<f32>(view->getViewportWidth()), static_cast<f32>(view->getViewportHeight()));
}

Vec2d Pickable::referenceToCurrentResolutionFactor() const
{
    const f32 k = mainViewFactor();
    return Vec2d(k, k);
}

Vec2d Pickable::currentResolutionToReferenceFactor() const
{
    const f32 k = mainViewFactor();
    return Vec2d(1.0f / k, 1.0f / k);
}

Vec2d Pickable::currentResolution2dPosToReference(const Vec2d& pos) const
{
    return pos * currentResolutionToReferenceFactor();
}

Vec2d Pickable::referencePos2dToCurrentResolution(const Vec2d& pos) const
{
    return pos * referenceToCurrentResolutionFactor();
}

f32 Pickable::getResolutionFactor() const
{
    return getIs2D() ? mainViewFactor() : 1.0f;
}

// ---------------------------------------------------------------- current transform

Vec3d Pickable::getPos() const
{
    const f32 k = getResolutionFactor();
    return Vec3d(m_pos.x * k, m_pos.y * k, m_pos.z);
}

Vec2d Pickable::get2DPos() const
{
    return getPos().truncateTo2D();
}

Vec2d Pickable::getScale() const
{
    return m_scale * getResolutionFactor();
}

void Pickable::getParentWorldTransform(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const
{
    Frame f;
    if (const SubSceneActor* owner = ownerOf(m_scene))
        f = currentFrameOf(owner);
    else if (!getIs2D() && getWorld() != nullptr)
        f = worldFrame(getWorld());
    pos = f.pos;
    angle = f.angle;
    flip = f.flip;
    scale = f.scale;
}

Vec3d Pickable::getLocalPos() const
{
    if (getIs2D() && ownerOf(m_scene) == nullptr)
        return getPos();
    Frame f;
    getParentWorldTransform(f.pos, f.angle, f.flip, f.scale);
    return inverseFrame(f, getPos());
}

void Pickable::setLocalPos(Vec3d pos)
{
    if (!(getIs2D() && ownerOf(m_scene) == nullptr))
    {
        Frame f;
        getParentWorldTransform(f.pos, f.angle, f.flip, f.scale);
        pos = applyFrame(f, pos);
    }
    setPosPrivate(pos, true);
}

void Pickable::setLocal2DPos(Vec2d pos)
{
    setLocalPos(Vec3d(pos, m_pos.z));
}

namespace
{
f32 parentAngleOf(const Scene* scene)
{
    if (const SubSceneActor* owner = ownerOf(scene))
        return owner->getAngle();
    if (const World* world = worldOf(scene))
        return world->getAngle();
    return 0.0f;
}
} // namespace

f32 Pickable::getLocalAngle() const
{
    return m_scene != nullptr ? m_angle - parentAngleOf(m_scene) : m_angle;
}

void Pickable::setLocalAngle(f32 angle)
{
    setAnglePrivate(angle + parentAngleOf(m_scene), true);
}

u32 Pickable::setPosPrivate(const Vec3d& pos, bool notify)
{
    const Vec3d current = getPos();
    const Vec3d d = pos - current;
    if (!(d.sqrnorm() > 0.0f))
        return Change_None;
    translateBV(Vec3d(d.x, d.y, 0.0f));
    u32 result = Change_None;
    if (getIs2D() || m_pos.x != pos.x || m_pos.y != pos.y)
    {
        const Vec3d old = current;
        const f32 k = getResolutionFactor();
        m_pos.x = pos.x / k;
        m_pos.y = pos.y / k;
        if (notify)
            onPosChanged(old);
        result = Change_None | Change_XY;
    }
    result |= setDepthPrivate(pos.z, notify);
    if (needsRelocation())
    {
        if (notify)
            relocateIfNeeded();
        result |= Change_Relocate;
    }
    return result;
}

u32 Pickable::setDepthPrivate(f32 z, bool notify)
{
    const f32 old = m_pos.z;
    if (z == old)
        return Change_None;
    translateBV(Vec3d(0.0f, 0.0f, z - old));
    m_pos.z = z;
    if (notify)
        onDepthChanged(old);
    if (!needsRelocation())
        return Change_None | Change_Depth;
    if (notify)
        relocateIfNeeded();
    return Change_None | Change_Depth | Change_Relocate;
}

u32 Pickable::setAnglePrivate(f32 angle, bool notify)
{
    const f32 old = m_angle;
    if (angle == old)
        return Change_None;
    m_angle = angle;
    if (notify)
        onAngleChanged(old);
    if (!needsRelocation())
        return Change_None | Change_Angle;
    if (notify)
        relocateIfNeeded();
    return Change_None | Change_Angle | Change_Relocate;
}

void Pickable::setAngleAndPos(f32 angle, const Vec3d& pos)
{
    const Vec3d oldStored = m_pos;
    const f32 oldAngle = m_angle;
    u32 ra = Change_None;
    if (angle != m_angle)
    {
        m_angle = angle;
        ra = needsRelocation() ? (Change_None | Change_Angle | Change_Relocate) : (Change_None | Change_Angle);
    }
    const u32 rp = setPosPrivate(pos, false);
    const u32 r = ra | rp;
    if ((r & (Change_XY | Change_Angle)) != 0)
        onAnglePosChanged(oldAngle, Vec3d(oldStored.x, oldStored.y, pos.z));
    if ((r & Change_Depth) != 0)
        onDepthChanged(oldStored.z);
    if ((r & Change_Relocate) != 0)
    {
        if (WorldManager* worldManager = WorldManager::getptr())
            worldManager->getWorldUpdate().checkRelocate(this);
    }
}

void Pickable::setScale(const Vec2d& scale)
{
    if (getScale() == scale)
        return;
    const Vec2d old = m_scale;
    const Vec2d stored = scale / getResolutionFactor();
    const Vec2d ratio(stored.x / (m_scale.x != 0.0f ? m_scale.x : 1.0f),
                      stored.y / (m_scale.y != 0.0f ? m_scale.y : 1.0f));
    scaleBV(ratio);
    m_scale = stored;
    relocateIfNeeded();
    onScaleChanged(old);
}

void Pickable::setIsFlipped(bool flipped)
{
    if (flipped == m_isFlipped)
        return;
    m_isFlipped = flipped;
    onFlipChanged();
}

void Pickable::relocateIfNeeded()
{
    if (!needsRelocation())
        return;
    if (WorldManager* worldManager = WorldManager::getptr())
        worldManager->getWorldUpdate().checkRelocate(this);
}

// ---------------------------------------------------------------- initial transform

void Pickable::computeInitialWorldTransformFromSerializedData(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const
{
    pos = Vec3d(m_localInitialPos, getLocalInitialZ());
    angle = m_localInitialRot;
    flip = m_localInitialFlip;
    scale = getLocalInitialScale();

    bool hasParent = false;
    Frame parent;
    if (const SubSceneActor* owner = ownerOf(m_scene))
    {
        parent = initialFrameOf(owner);
        hasParent = true;
    }
    else if (!getIs2D() && getWorld() != nullptr)
    {
        parent = worldFrame(getWorld());
        hasParent = true;
    }
    if (hasParent)
    {
        if (parent.flip)
        {
            pos.x = -pos.x;
            angle = -angle;
            flip = !flip;
        }
        pos.x *= parent.scale.x;
        pos.y *= parent.scale.y;
        scale = scale * parent.scale;
        angle += parent.angle;
        const Vec2d rotated = Vec2d(pos.x, pos.y).Rotate(parent.angle);
        pos = Vec3d(parent.pos.x + rotated.x, parent.pos.y + rotated.y, pos.z + parent.pos.z);
    }
    if (getIs2D())
    {
        const f32 k = mainViewFactor();
        pos.x *= k;
        pos.y *= k;
        scale = scale * k;
    }
}

void Pickable::quickSetTransformationToInitial()
{
    computeInitialWorldTransformFromSerializedData(m_pos, m_angle, m_isFlipped, m_scale);
    // The stored values of a 2D object are in the reference space.
    const f32 k = getResolutionFactor();
    m_pos.x /= k;
    m_pos.y /= k;
    m_scale = m_scale / k;
}

void Pickable::resetTransformationToInitial()
{
    Vec3d pos;
    f32 angle = 0.0f;
    bool flip = false;
    Vec2d scale;
    computeInitialWorldTransformFromSerializedData(pos, angle, flip, scale);
    setPosPrivate(pos, true);
    setAnglePrivate(angle, true);
    setScale(scale);
    if (flip != m_isFlipped)
    {
        m_isFlipped = flip;
        onFlipChanged();
    }
}

Vec3d Pickable::getWorldInitialPos() const
{
    Vec3d pos(m_localInitialPos, getLocalInitialZ());
    if (const SubSceneActor* owner = ownerOf(m_scene))
        pos = applyFrame(initialFrameOf(owner), pos);
    else if (!getIs2D() && getWorld() != nullptr)
        pos = applyFrame(worldFrame(getWorld()), pos);
    if (getIs2D())
    {
        const f32 k = mainViewFactor();
        pos.x *= k;
        pos.y *= k;
    }
    return pos;
}

f32 Pickable::getWorldInitialZ() const
{
    if (const SubSceneActor* owner = ownerOf(m_scene))
        return getLocalInitialZ() + initialFrameOf(owner).pos.z;
    if (!getIs2D() && getWorld() != nullptr)
        return getLocalInitialZ() + getWorld()->getPos().z;
    return getLocalInitialZ();
}

f32 Pickable::getWorldInitialRot() const
{
    Frame parent;
    if (const SubSceneActor* owner = ownerOf(m_scene))
        parent = initialFrameOf(owner);
    else
        parent = worldFrame(getWorld());
    return (parent.flip ? -m_localInitialRot : m_localInitialRot) + parent.angle;
}

Vec2d Pickable::getWorldInitialScale() const
{
    Vec2d scale = getLocalInitialScale();
    if (const SubSceneActor* owner = ownerOf(m_scene))
        scale = scale * owner->getWorldInitialScale();
    else if (getWorld() != nullptr)
        scale = scale * getWorld()->getScale();
    if (getIs2D())
        scale = scale * mainViewFactor();
    return scale;
}

bool Pickable::getWorldInitialFlip() const
{
    if (const SubSceneActor* owner = ownerOf(m_scene))
        return m_localInitialFlip != owner->getWorldInitialFlip();
    if (getWorld() != nullptr)
        return m_localInitialFlip != getWorld()->isFlipped();
    return m_localInitialFlip;
}

namespace
{
// The frame in which initial values are kept for the given scene: the owner's
// current or initial transform, else the world's. False without a scene.
bool initialParentFrame(const Scene* scene, bool useCurrentParent, bool skipWorld, Frame& out)
{
    if (scene == nullptr)
        return false;
    if (const SubSceneActor* owner = ownerOf(scene))
        out = useCurrentParent ? currentFrameOf(owner) : initialFrameOf(owner);
    else if (!skipWorld)
        out = worldFrame(worldOf(scene));
    else
        out = Frame();
    return true;
}
} // namespace

void Pickable::setWorldInitialPos(const Vec3d& pos, bool useCurrentParent, Scene* scene, bool keepZ)
{
    if (scene == nullptr)
        scene = m_scene;
    Vec3d local = pos;
    Frame parent;
    if (initialParentFrame(scene, useCurrentParent, getIs2D(), parent))
        local = inverseFrame(parent, pos);
    if (getIs2D())
    {
        const f32 k = mainViewFactor();
        local.x /= k;
        local.y /= k;
    }
    m_localInitialPos = local.truncateTo2D();
    if (!keepZ)
        m_localInitialZ = local.z;
}

void Pickable::setWorldInitialZ(f32 z, bool useCurrentParent, Scene* scene)
{
    if (scene == nullptr)
        scene = m_scene;
    Frame parent;
    if (initialParentFrame(scene, useCurrentParent, getIs2D(), parent))
        z -= parent.pos.z;
    m_localInitialZ = z;
}

void Pickable::setWorldInitialRot(f32 angle, bool useCurrentParent, Scene* scene)
{
    if (scene == nullptr)
        scene = m_scene;
    Frame parent;
    if (initialParentFrame(scene, useCurrentParent, false, parent))
    {
        angle -= parent.angle;
        if (parent.flip)
            angle = -angle;
    }
    m_localInitialRot = angle;
}

void Pickable::setWorldInitialScale(const Vec2d& scale, bool useCurrentParent, Scene* scene)
{
    if (scene == nullptr)
        scene = m_scene;
    Vec2d local = scale;
    Frame parent;
    if (initialParentFrame(scene, useCurrentParent, false, parent))
        local = Vec2d(safeDivide(scale.x, parent.scale.x), safeDivide(scale.y, parent.scale.y));
    if (getIs2D())
        local = local / mainViewFactor();
    m_localInitialScale = local;
}

void Pickable::setWorldInitialFlip(bool flip, bool useCurrentParent, Scene* scene)
{
    if (scene == nullptr)
        scene = m_scene;
    Frame parent;
    if (initialParentFrame(scene, useCurrentParent, false, parent))
        flip = flip != parent.flip;
    m_localInitialFlip = flip;
}

void Pickable::storeCurrentTransformationToInitial()
{
    setWorldInitialPos(getPos(), true, nullptr, false);
    setWorldInitialRot(m_angle, true, nullptr);
    setWorldInitialScale(getScale(), true, nullptr);
    setWorldInitialFlip(m_isFlipped, true, nullptr);
}

void Pickable::computeInitialLocalTransformFromSerializedData(const Vec3d& worldPos, f32 worldAngle, bool worldFlip,
                                                              Scene* scene, Vec2d& localPos, f32& localZ,
                                                              f32& localAngle, bool& localFlip) const
{
    localPos = worldPos.truncateTo2D();
    localZ = worldPos.z;
    localAngle = worldAngle;
    localFlip = worldFlip;
    Frame parent;
    if (!initialParentFrame(scene, false, getIs2D(), parent))
        return;
    const Vec3d local = inverseFrame(parent, worldPos);
    localPos = local.truncateTo2D();
    localZ = local.z;
    localAngle = worldAngle - parent.angle;
    if (parent.flip)
    {
        localAngle = -localAngle;
        localFlip = !worldFlip;
    }
}

void Pickable::setInitialTransformFromWorldAndScene(const Vec3d& pos, f32 angle, bool flip, bool keepZ, Scene* scene)
{
    Vec2d localPos;
    f32 localZ = 0.0f;
    f32 localAngle = 0.0f;
    bool localFlip = false;
    computeInitialLocalTransformFromSerializedData(pos, angle, flip, scene, localPos, localZ, localAngle, localFlip);
    m_localInitialPos = localPos;
    m_localInitialRot = localAngle;
    m_localInitialFlip = localFlip;
    if (!keepZ)
        m_localInitialZ = localZ;
}

// ---------------------------------------------------------------- object space

void Pickable::transformLocalVectorToWorld(Vec2d& v) const
{
    if (m_isFlipped)
        v.x = -v.x;
    v = (v * getScale()).Rotate(m_angle);
}

void Pickable::transformLocalPosToWorld(Vec2d& v) const
{
    transformLocalVectorToWorld(v);
    v += get2DPos();
}

void Pickable::transformLocalPosToWorld(Vec3d& v) const
{
    Vec2d xy = v.truncateTo2D();
    transformLocalPosToWorld(xy);
    v = Vec3d(xy, v.z + m_pos.z);
}

void Pickable::transformWorldVectorToLocal(Vec2d& v) const
{
    v = v.Rotate(-m_angle);
    const Vec2d scale = getScale();
    v = Vec2d(safeDivide(v.x, scale.x), safeDivide(v.y, scale.y));
    if (m_isFlipped)
        v.x = -v.x;
}

void Pickable::transformWorldPosToLocal(Vec2d& v) const
{
    v -= get2DPos();
    transformWorldVectorToLocal(v);
}

void Pickable::computePlacementMatrix(Matrix44& m, bool) const
{
    m.setRotationZ(m_angle);
    m.setTranslation(getPos());
}

// ---------------------------------------------------------------- boxes

void Pickable::setAABB(const AABB& box)
{
    if (box == m_aabb)
        return;
    m_aabb = box;
    m_aabb3d = AABB3d(Vec3d(box.m_min, m_pos.z), Vec3d(box.m_max, m_pos.z));
    relocateIfNeeded();
}

void Pickable::setAABB3d(const AABB3d& box)
{
    if (box == m_aabb3d)
        return;
    m_aabb3d = box;
    m_aabb = box.get2D();
    relocateIfNeeded();
}

void Pickable::growAABB(const AABB& box)
{
    if (m_aabb.contains(box))
        return;
    m_aabb.grow(box);
    m_aabb3d.m_min.x = m_aabb.m_min.x;
    m_aabb3d.m_min.y = m_aabb.m_min.y;
    m_aabb3d.m_max.x = m_aabb.m_max.x;
    m_aabb3d.m_max.y = m_aabb.m_max.y;
    relocateIfNeeded();
}

void Pickable::growAABB3d(const AABB3d& box)
{
    if (m_aabb3d.contains(box))
        return;
    m_aabb3d.grow(box);
    m_aabb = m_aabb3d.get2D();
    relocateIfNeeded();
}

void Pickable::translateBV(const Vec3d& delta)
{
    if (!(delta.sqrnorm() > 0.0f))
        return;
    m_aabb.Translate(delta.truncateTo2D());
    m_aabb3d.Translate(delta);
    relocateIfNeeded();
}

void Pickable::scaleBV(const Vec2d& ratio)
{
    if (ratio == Vec2d::One())
        return;
    const Vec2d pos = get2DPos();
    auto scaled = [&](const Vec2d& c) { return pos + (c - pos) * ratio; };
    m_aabb = AABB(scaled(m_aabb.m_min), scaled(m_aabb.m_max));
    m_aabb3d.m_min = Vec3d(scaled(m_aabb3d.m_min.truncateTo2D()), m_aabb3d.m_min.z);
    m_aabb3d.m_max = Vec3d(scaled(m_aabb3d.m_max.truncateTo2D()), m_aabb3d.m_max.z);
    relocateIfNeeded();
}
} // namespace ZOR
