#include "engine/actors/BindHandler.h"

#include "core/log/Log.h"
#include "core/math/Transform3d.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/events/EventShow.h"
#include "engine/scene/WorldManager.h"
#include "engine/scene/WorldUpdate.h"
#include "engine/scene/WorldUpdateElement.h"

#include <cmath>

namespace ZOR
{
namespace
{
constexpr f32 Pi = 3.1415927f;
constexpr f32 AxisEpsilon = 0.00001f;
// The initial frame of a root bind asks the parent for its own bound initial
// place, which may ask its parent in turn: a bind loop (found and dropped at
// scene activation) would recurse without end. Past this depth the frame is
// not available, and stays so until the outermost request returns (each
// level asks twice: without that the failing walk would take 2^depth steps).
constexpr u32 MaxInitialFrameDepth = 32;
thread_local u32 t_initialFrameDepth = 0;
thread_local bool t_initialFrameLoop = false;

struct InitialFrameDepthGuard
{
    InitialFrameDepthGuard() { ++t_initialFrameDepth; }
    ~InitialFrameDepthGuard()
    {
        if (--t_initialFrameDepth == 0)
            t_initialFrameLoop = false;
    }
    InitialFrameDepthGuard(const InitialFrameDepthGuard&) = delete;
    InitialFrameDepthGuard& operator=(const InitialFrameDepthGuard&) = delete;
};

// Walks that descend the bind tree (moving children recursively, destroying
// children with their parent, recording reinit data) keep the actors whose
// children they are visiting, outermost first. Two actors bound to each other
// (level data can hold such a loop; only a bind to oneself is dropped at
// scene activation) would make such a walk run round without end: an actor
// already on its walk is not entered again.
constexpr u32 MaxWalkDepth = 256;

struct WalkStack
{
    const Actor* actors[MaxWalkDepth];
    u32 count = 0;

    bool contains(const Actor* actor) const
    {
        for (u32 i = 0; i < count; ++i)
        {
            if (actors[i] == actor)
                return true;
        }
        return false;
    }
};

thread_local WalkStack t_moveWalk;
thread_local WalkStack t_destroyWalk;
thread_local WalkStack t_reinitWalk;

// Puts an actor on a walk for the scope's life; a walk deeper than
// MaxWalkDepth is not entered (logged).
class WalkScope
{
public:
    WalkScope(WalkStack& walk, const Actor* actor) : m_walk(walk)
    {
        m_entered = walk.count < MaxWalkDepth;
        if (m_entered)
            walk.actors[walk.count++] = actor;
        else
            ZOR_LOG_ERROR("Bind: bound children nest deeper than %u actors; the deeper ones are left out",
                          MaxWalkDepth);
    }
    ~WalkScope()
    {
        if (m_entered)
            --m_walk.count;
    }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    bool entered() const { return m_entered; }

private:
    WalkStack& m_walk;
    bool m_entered = false;
};

Actor* resolveActor(const ObjectRef& ref)
{
    return ActorRef(ref).getActor();
}

f32 safeDivide(f32 value, f32 by)
{
    return by != 0.0f ? value / by : 0.0f;
}

// The bone index when the animation component can give bone frames.
bool findAnimBone(const Actor* owner, const Bind* bind, const AnimLightComponent*& anim, u32& index)
{
    anim = owner->GetComponent<AnimLightComponent>();
    if (anim == nullptr || !anim->isLoaded() || !anim->isSkeletonReady())
        return false;
    const i32 found = anim->getBoneIndex(StringID(bind->m_boneId));
    if (found < 0)
        return false;
    index = static_cast<u32>(found);
    return true;
}

// Frame used by the root and anim-bone rules.
struct RootFrame
{
    Vec3d pos;
    f32 angle = 0.0f;
    Vec2d scale{1.0f, 1.0f};
    bool flip = false;
};

bool rootOrBoneFrame(const Actor* owner, const Bind* bind, RootFrame& frame)
{
    if (bind->m_type == Bind::Type_Root)
    {
        frame.pos = owner->getPos();
        frame.angle = owner->getAngle();
        frame.scale = owner->getScale();
        frame.flip = bind->m_inheritFlip && owner->isFlipped();
        return true;
    }
    const AnimLightComponent* anim = nullptr;
    u32 index = 0;
    if (!findAnimBone(owner, bind, anim, index))
        return false;
    Vec2d bonePos;
    f32 boneAngle = 0.0f;
    if (!anim->getBonePos(index, bonePos, false) || !anim->getBoneAngle(index, boneAngle, true))
        return false;
    frame.pos = Vec3d(bonePos, owner->getDepth());
    frame.angle = boneAngle;
    frame.scale = owner->getScale();
    frame.flip = false;
    return true;
}

// The procedural bone of the owner a bind of that type follows; null when
// the owner has none of its id.
const ProceduralBone* boneOfBind(const Actor* owner, const Bind& bind)
{
    return ProceduralBone::getBone(owner, StringID(bind.m_boneId));
}

// Position through a matrix frame (axes X, Y, translation t, depth tz).
Vec3d matrixToWorld(const Transform3d& t, const Vec3d& l)
{
    const Vec2d& x = t.m_rot.m_xAxis;
    const Vec2d& y = t.m_rot.m_yAxis;
    return Vec3d(t.m_pos.x + l.x * x.x + l.y * y.x, t.m_pos.y + l.x * x.y + l.y * y.y, t.m_pos.z + l.z);
}

// Unit axis, or zero when its length is AxisEpsilon or less.
Vec2d unitAxis(const Vec2d& axis)
{
    const f32 length = std::sqrt(axis.x * axis.x + axis.y * axis.y);
    if (length <= AxisEpsilon)
        return Vec2d(0.0f, 0.0f);
    return Vec2d(axis.x / length, axis.y / length);
}

// Angle through a matrix frame: the direction of cos a X^ + sin a Y^.
f32 matrixAngleToWorld(const Transform3d& t, f32 a)
{
    const Vec2d ux = unitAxis(t.m_rot.m_xAxis);
    const Vec2d uy = unitAxis(t.m_rot.m_yAxis);
    const f32 c = std::cos(a);
    const f32 s = std::sin(a);
    return std::atan2(ux.y * c + uy.y * s, ux.x * c + uy.x * s);
}

// Inverse of the two above.
void matrixToLocal(const Transform3d& t, const Vec3d& w, f32 wa, Vec3d& l, f32& la)
{
    const Vec2d& x = t.m_rot.m_xAxis;
    const Vec2d& y = t.m_rot.m_yAxis;
    const f32 c = x.x * x.x + x.y * x.y;
    const f32 d = y.x * y.x + y.y * y.y;
    const f32 dx = w.x - t.m_pos.x;
    const f32 dy = w.y - t.m_pos.y;
    if (c < AxisEpsilon || d < AxisEpsilon)
    {
        l.x = 0.0f;
        l.y = 0.0f;
    }
    else
    {
        l.x = (dx * x.x + dy * x.y) / c;
        l.y = (dx * y.x + dy * y.y) / d;
    }
    l.z = w.z - t.m_pos.z;
    const f32 lx = std::sqrt(c);
    const f32 ly = std::sqrt(d);
    if (lx < AxisEpsilon || ly < AxisEpsilon)
    {
        la = std::atan2(0.0f, 0.0f);
        return;
    }
    const f32 ux = std::cos(wa);
    const f32 uy = std::sin(wa);
    const f32 cc = (x.x * ux + x.y * uy) / lx;
    const f32 bb = (y.x * ux + y.y * uy) / ly;
    la = std::atan2(bb, cc);
}
} // namespace

// ---------------------------------------------------------------- coordinate rules

bool BindHandler::computeWorldCoordinates(const Bind* bind, const Vec3d& localPos, f32 localAngle, Vec3d& worldPos,
                                          f32& worldAngle) const
{
    if (m_owner == nullptr || bind == nullptr)
        return false;
    if (bind->m_type == Bind::Type_ProceduralBone)
    {
        const ProceduralBone* bone = boneOfBind(m_owner, *bind);
        if (bone != nullptr)
        {
            worldPos = matrixToWorld(bone->getTransform(), localPos);
            worldAngle = matrixAngleToWorld(bone->getTransform(), localAngle);
        }
        return bone != nullptr;
    }
    if (bind->m_type != Bind::Type_Root && bind->m_type != Bind::Type_AnimBone)
        return false;
    RootFrame frame;
    if (!rootOrBoneFrame(m_owner, bind, frame))
        return false;
    Vec3d l = localPos;
    f32 a = localAngle;
    bool flip = frame.flip;
    if (bind->m_type == Bind::Type_AnimBone && bind->m_inheritFlip && m_owner->isFlipped())
    {
        l.x = -l.x;
        l.y = -l.y;
        a = Pi - a;
        flip = true;
    }
    f32 x = flip ? -l.x : l.x;
    x *= frame.scale.x;
    const f32 y = l.y * frame.scale.y;
    const f32 c = std::cos(frame.angle);
    const f32 s = std::sin(frame.angle);
    worldPos = Vec3d(frame.pos.x + c * x - s * y, frame.pos.y + s * x + c * y, frame.pos.z + l.z);
    worldAngle = (bind->m_type == Bind::Type_AnimBone ? frame.angle : m_owner->getAngle()) + a;
    return true;
}

bool BindHandler::computeLocalCoordinates(const Bind* bind, const Vec3d& worldPos, f32 worldAngle, Vec3d& localPos,
                                          f32& localAngle) const
{
    if (m_owner == nullptr || bind == nullptr)
        return false;
    if (bind->m_type == Bind::Type_ProceduralBone)
    {
        const ProceduralBone* bone = boneOfBind(m_owner, *bind);
        if (bone != nullptr)
            matrixToLocal(bone->getTransform(), worldPos, worldAngle, localPos, localAngle);
        return bone != nullptr;
    }
    Vec3d p;
    f32 theta = 0.0f;
    if (!getTransform(bind, p, theta))
        return false;
    localAngle = worldAngle - theta;
    const f32 dx = worldPos.x - p.x;
    const f32 dy = worldPos.y - p.y;
    const f32 c = std::cos(theta);
    const f32 s = std::sin(theta);
    Vec3d l(dx * c + dy * s, -dx * s + dy * c, worldPos.z - p.z);
    const Vec2d scale = m_owner->getScale();
    l.x = safeDivide(l.x, scale.x);
    l.y = safeDivide(l.y, scale.y);
    if (bind->m_inheritFlip && m_owner->isFlipped())
        l.x = -l.x;
    localPos = l;
    return true;
}

bool BindHandler::getTransform(const Bind* bind, Vec3d& pos, f32& angle) const
{
    if (m_owner != nullptr && bind != nullptr)
    {
        switch (bind->m_type)
        {
        case Bind::Type_Root:
            pos = m_owner->getPos();
            angle = m_owner->getAngle();
            return true;
        case Bind::Type_AnimBone:
        {
            const AnimLightComponent* anim = nullptr;
            u32 index = 0;
            if (findAnimBone(m_owner, bind, anim, index) && anim->getBonePos(index, pos, false) &&
                anim->getBoneAngle(index, angle, true))
                return true;
            break;
        }
        case Bind::Type_ProceduralBone:
            if (const ProceduralBone* bone = boneOfBind(m_owner, *bind))
            {
                const Transform3d& t = bone->getTransform();
                pos = t.m_pos;
                angle = std::atan2(-t.m_rot.m_yAxis.x, t.m_rot.m_yAxis.y);
                return true;
            }
            break;
        }
    }
    pos = Vec3d::Zero();
    angle = 0.0f;
    return false;
}

bool BindHandler::getInitialTransform(const Bind* bind, Transform3d& out) const
{
    if (m_owner == nullptr || bind == nullptr || t_initialFrameLoop)
        return false;
    if (t_initialFrameDepth >= MaxInitialFrameDepth)
    {
        t_initialFrameLoop = true;
        return false;
    }
    const InitialFrameDepthGuard guard;
    switch (bind->m_type)
    {
    case Bind::Type_Root:
    {
        const f32 angle = m_owner->getBoundWorldInitialAngle(false);
        out.setFrom(m_owner->getBoundWorldInitialPos(false), Vec2d(std::cos(angle), std::sin(angle)),
                    m_owner->getWorldInitialScale(), bind->m_inheritFlip && m_owner->getWorldInitialFlip());
        return true;
    }
    case Bind::Type_AnimBone:
    {
        const AnimLightComponent* anim = nullptr;
        u32 index = 0;
        Vec2d bonePos;
        f32 angle = 0.0f;
        if (!findAnimBone(m_owner, bind, anim, index) || !anim->getBonePos(index, bonePos, false) ||
            !anim->getBoneAngle(index, angle, true))
            return false;
        out.setFrom(Vec3d(bonePos, m_owner->getDepth()), Vec2d(std::cos(angle), std::sin(angle)), m_owner->getScale(),
                    m_owner->isFlipped());
        return true;
    }
    case Bind::Type_ProceduralBone:
        if (const ProceduralBone* bone = boneOfBind(m_owner, *bind))
        {
            out = bone->getTransform();
            return true;
        }
        return false;
    }
    return false;
}

bool BindHandler::computeWorldInitialCoordinates(const Bind* bind, const Vec3d& localPos, f32 localAngle,
                                                 Vec3d& worldPos, f32& worldAngle) const
{
    Transform3d t;
    if (!getInitialTransform(bind, t))
        return false;
    worldPos = matrixToWorld(t, localPos);
    worldAngle = matrixAngleToWorld(t, localAngle);
    return true;
}

bool BindHandler::computeLocalInitialCoordinates(const Bind* bind, const Vec3d& worldPos, f32 worldAngle,
                                                 Vec3d& localPos, f32& localAngle) const
{
    Transform3d t;
    if (!getInitialTransform(bind, t))
        return false;
    matrixToLocal(t, worldPos, worldAngle, localPos, localAngle);
    return true;
}

// ---------------------------------------------------------------- moving children

void BindHandler::updateWorldCoordinates(Actor* child, Bind* bind, bool recursive)
{
    if (m_owner == nullptr || child == nullptr || bind == nullptr)
        return;
    // A 2D object and a 3D object never move relative to each other.
    if (m_owner->getIs2D() != child->getIs2D())
        return;
    Vec3d pos;
    f32 angle = 0.0f;
    if (computeWorldCoordinates(bind, bind->m_localPos, bind->m_localAngle, pos, angle))
    {
        if (bind->m_inheritFlip)
            child->setIsFlipped(m_owner->isFlipped());
        if (bind->m_inheritScale)
            child->setScale(m_owner->getScale());
        if (bind->m_inheritAlpha)
        {
            f32 alpha = 1.0f;
            if (bind->m_type == Bind::Type_AnimBone)
            {
                const AnimLightComponent* anim = m_owner->GetComponent<AnimLightComponent>();
                const i32 index = anim != nullptr ? anim->getBoneIndex(StringID(bind->m_boneId)) : -1;
                f32 boneAlpha = 1.0f;
                if (index >= 0 && anim->getBoneAlpha(static_cast<u32>(index), boneAlpha))
                    alpha = boneAlpha;
            }
            else if (const AnimLightComponent* anim = m_owner->GetComponent<AnimLightComponent>())
            {
                alpha = anim->getAlpha();
            }
            else if (const GraphicComponent* graphic = m_owner->GetComponent<GraphicComponent>())
            {
                alpha = graphic->getAlpha();
            }
            EventShow show(alpha, 0.0f);
            child->onEvent(&show);
        }
        const Actor::ComponentList& components = child->getComponents();
        for (u32 i = 0; i < components.size(); ++i)
        {
            if (components[i] != nullptr)
                components[i]->preUpdatePos(pos);
        }
        child->setAngleAndPos(angle, pos);
    }
    if (recursive)
    {
        const WalkScope scope(t_moveWalk, child);
        if (!scope.entered())
            return;
        BindHandler& grandChildren = child->getBindHandler();
        for (u32 i = 0; i < grandChildren.m_children.size(); ++i)
        {
            Actor* grandChild = resolveActor(grandChildren.m_children[i]);
            if (grandChild != nullptr && !t_moveWalk.contains(grandChild))
                grandChildren.updateWorldCoordinates(grandChild, grandChild->getParentBind(), true);
        }
    }
}

void BindHandler::computeInitialTransform(Actor* child)
{
    if (m_owner == nullptr || child == nullptr)
        return;
    const Bind* bind = child->getParentBind();
    Transform3d t;
    if (bind == nullptr || !getInitialTransform(bind, t))
        return;
    if (bind->m_inheritScale)
        child->setWorldInitialScale(m_owner->getWorldInitialScale(), false, nullptr);
    if (bind->m_inheritFlip)
        child->setWorldInitialFlip(m_owner->getWorldInitialFlip(), false, nullptr);
    child->setWorldInitialRot(matrixAngleToWorld(t, bind->m_initialLocalAngle), false, nullptr);
    child->setWorldInitialPos(matrixToWorld(t, bind->m_initialLocalPos), false, nullptr, false);
}

void BindHandler::update()
{
    if (m_owner == nullptr)
        return;
    AABB3d box = m_owner->getAABB3d();
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        Actor* child = resolveActor(m_children[i]);
        if (child == nullptr)
            continue;
        updateWorldCoordinates(child, child->getParentBind(), false);
        box.grow(child->getAABB3d());
    }
    m_owner->setAABB3d(box);
}

void BindHandler::growAABB()
{
    if (m_owner == nullptr)
        return;
    AABB3d box = m_owner->getAABB3d();
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (const Actor* child = resolveActor(m_children[i]))
            box.grow(child->getAABB3d());
    }
    m_owner->setAABB3d(box);
}

// ---------------------------------------------------------------- attaching

void BindHandler::addChild(Actor* child, bool updateChildren)
{
    if (m_owner == nullptr || child == nullptr)
        return;
    const ObjectRef ref = child->getRef();
    // A child attached again is not listed twice: a second entry would move
    // it twice a frame and outlive its removal (which takes one entry).
    if (m_children.find(ref) == ChildList::InvalidIndex)
        m_children.push_back(ref);
    Bind* bind = child->getParentBind();
    if (bind != nullptr)
    {
        bind->m_parent = m_owner->getRef();
        if (bind->m_type == Bind::Type_AnimBone && bind->m_boneId != Bind::InvalidBoneId)
        {
            if (AnimLightComponent* anim = m_owner->GetComponent<AnimLightComponent>())
                anim->setAnimFlag(AnimLightComponent::AnimFlag_BoneFollowed, true);
        }
    }
    WorldUpdateElement* ownerElement = m_owner->getWorldUpdateElement();
    WorldUpdateElement* childElement = child->getWorldUpdateElement();
    if (ownerElement != nullptr && childElement != nullptr)
    {
        if (WorldManager* worldManager = WorldManager::getptr())
            worldManager->getWorldUpdate().bindElement(ownerElement, childElement);
    }
    updateWorldCoordinates(child, bind, updateChildren);
    computeInitialTransform(child);
}

void BindHandler::removeChild(Actor* child)
{
    if (child == nullptr)
        return;
    const u32 value = child->getRef().getValue();
    u32 at = ChildList::InvalidIndex;
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i].getValue() == value)
        {
            at = i;
            break;
        }
    }
    if (at == ChildList::InvalidIndex)
        return;
    m_children.removeAtUnordered(at);
    if (Bind* bind = child->getParentBind())
        bind->m_parent.invalidate();
    WorldUpdateElement* ownerElement = m_owner != nullptr ? m_owner->getWorldUpdateElement() : nullptr;
    WorldUpdateElement* childElement = child->getWorldUpdateElement();
    if (ownerElement != nullptr && childElement != nullptr)
    {
        if (WorldManager* worldManager = WorldManager::getptr())
            worldManager->getWorldUpdate().unbindElement(ownerElement, childElement);
    }
}

void BindHandler::clear()
{
    for (u32 i = 0; i < m_children.size();)
    {
        Actor* child = resolveActor(m_children[i]);
        const u32 before = m_children.size();
        if (child != nullptr)
            removeChild(child);
        if (m_children.size() == before)
            ++i;
    }
    m_children.clear();
}

void BindHandler::requestChildrenDestruction()
{
    if (m_owner == nullptr)
        return;
    const WalkScope scope(t_destroyWalk, m_owner);
    if (!scope.entered())
        return;
    for (u32 i = 0; i < m_children.size();)
    {
        const ObjectRef ref = m_children[i];
        Actor* child = resolveActor(ref);
        const Bind* bind = child != nullptr ? child->getParentBind() : nullptr;
        if (bind != nullptr && bind->m_destroyWithParent && !t_destroyWalk.contains(child))
            child->requestDestruction();
        // A detached child left its place to another entry: look at it again.
        if (i < m_children.size() && m_children[i] == ref)
            ++i;
    }
}

void BindHandler::onSceneActive()
{
    if (m_owner == nullptr)
        return;
    for (u32 i = 0; i < m_children.size();)
    {
        Actor* child = resolveActor(m_children[i]);
        if (child == m_owner)
        {
            // A bind loop: the owner drops its bind to itself.
            m_children.removeAtUnordered(i);
            m_owner->setParentBind(nullptr, false);
            continue;
        }
        if (child != nullptr)
        {
            WorldUpdateElement* ownerElement = m_owner->getWorldUpdateElement();
            WorldUpdateElement* childElement = child->getWorldUpdateElement();
            if (ownerElement != nullptr && childElement != nullptr && childElement->m_parent != ownerElement)
            {
                if (WorldManager* worldManager = WorldManager::getptr())
                    worldManager->getWorldUpdate().bindElement(ownerElement, childElement);
            }
        }
        ++i;
    }
}

void BindHandler::onSceneInactive()
{
    if (m_owner == nullptr)
        return;
    WorldUpdateElement* ownerElement = m_owner->getWorldUpdateElement();
    if (ownerElement == nullptr)
        return;
    for (u32 i = 0; i < m_children.size(); ++i)
    {
        Actor* child = resolveActor(m_children[i]);
        WorldUpdateElement* childElement = child != nullptr ? child->getWorldUpdateElement() : nullptr;
        if (childElement != nullptr && childElement->m_parent == ownerElement)
        {
            if (WorldManager* worldManager = WorldManager::getptr())
                worldManager->getWorldUpdate().unbindElement(ownerElement, childElement);
        }
    }
}

void BindHandler::replaceReinitDataByCurrent()
{
    if (m_owner == nullptr)
        return;
    const WalkScope scope(t_reinitWalk, m_owner);
    if (!scope.entered())
        return;
    ChildList copy;
    for (u32 i = 0; i < m_children.size(); ++i)
        copy.push_back(m_children[i]);
    for (u32 i = 0; i < copy.size(); ++i)
    {
        if (m_children.find(copy[i]) == ChildList::InvalidIndex)
            continue;
        Actor* child = resolveActor(copy[i]);
        if (child != nullptr && !t_reinitWalk.contains(child))
            child->replaceReinitDataByCurrent();
    }
}
} // namespace ZOR
