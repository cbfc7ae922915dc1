// The bind operations of Actor: reading and writing the initial bind,
// attaching at load, run-time binds, the bound transform setters and the
// parent space of a bound actor.

#include "core/memory/Memory.h"
#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/Bind.h"
#include "engine/actors/SubSceneActor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObjectPathUtils.h"
#include "engine/scene/World.h"

#include <cmath>

namespace ZOR
{
namespace
{
Actor* asActor(Pickable* pickable)
{
    if (pickable == nullptr || !pickable->IsClassCRC(Actor::GetClassCRCStatic()))
        return nullptr;
    return static_cast<Actor*>(pickable);
}

// The actor a bind's path names from 'from', or null.
// The initial offset and angle of the actor's bind placed in its live
// parent's current frame (fromCurrentParent) or initial frame; false without
// a live parent or when the frame is not available.
bool boundInitialFromParent(const Actor& actor, bool fromCurrentParent, Vec3d& pos, f32& angle)
{
    Actor* parent = actor.getBoundParent();
    if (parent == nullptr)
        return false;
    const Bind* bind = actor.getParentBind();
    const BindHandler& handler = parent->getBindHandler();
    return fromCurrentParent
               ? handler.computeWorldCoordinates(bind, bind->m_initialLocalPos, bind->m_initialLocalAngle, pos, angle)
               : handler.computeWorldInitialCoordinates(bind, bind->m_initialLocalPos, bind->m_initialLocalAngle, pos,
                                                        angle);
}

Actor* resolveBindPath(const Actor* from, const ObjectPath& path)
{
    if (path.isAbsolute())
        return asActor(SceneObjectPathUtils::getObjectFromAbsolutePath(path));
    return asActor(SceneObjectPathUtils::getObjectFromRelativePath(from, path));
}

// The placement that owns a scene: its sub-scene actor's current transform,
// else its world's (false with neither).
struct Placement
{
    Vec3d pos;
    f32 angle = 0.0f;
    Vec2d scale{1.0f, 1.0f};
    bool flip = false;
};

bool scenePlacement(const Scene* scene, bool& fromWorld, Placement& out)
{
    fromWorld = false;
    if (scene == nullptr)
        return false;
    if (const SubSceneActor* owner = scene->getSubSceneActorHolder())
    {
        out.pos = owner->getPos();
        out.angle = owner->getAngle();
        out.scale = owner->getScale();
        out.flip = owner->isFlipped();
        return true;
    }
    if (const World* world = scene->getWorld())
    {
        out.pos = world->getPos();
        out.angle = world->getAngle();
        out.scale = world->getScale();
        out.flip = world->isFlipped();
        fromWorld = true;
        return true;
    }
    return false;
}
} // namespace

Actor* Actor::getBoundParent() const
{
    if (m_parentBind == nullptr)
        return nullptr;
    return m_parentBind->m_parent.isValid() ? ActorRef(m_parentBind->m_parent).getActor() : nullptr;
}

// ---------------------------------------------------------------- serialization

void Actor::serializeParentBind(CSerializerObject* serializer, u32 flags)
{
    if (serializer->isReading() && m_parentBind != nullptr && m_parentBind == m_parentBindInitial)
    {
        // The read may replace or delete the initial bind: it stops being the
        // bind in force first (the load attaches it again).
        if (Actor* parent = getBoundParent())
            parent->m_bindHandler.removeChild(this);
        m_parentBind = nullptr;
    }
    serializer->SerializeObject("parentBind", m_parentBindInitial, flags);
}

// ---------------------------------------------------------------- attaching

void Actor::onLoadProcessBind()
{
    if (m_parentBind != nullptr && m_parentBind != m_parentBindInitial)
    {
        // A run-time bind still in force gives way to the loaded one.
        if (Actor* parent = getBoundParent())
            parent->m_bindHandler.removeChild(this);
        delete m_parentBind;
    }
    m_parentBind = m_parentBindInitial;
    if (m_parentBind != nullptr)
    {
        // Only relative paths resolve while a scene loads.
        if (Actor* parent = asActor(SceneObjectPathUtils::getObjectFromRelativePath(this, m_parentBind->m_parentPath)))
            parent->m_bindHandler.addChild(this, true);
    }
    const BindHandler::ChildList& children = m_bindHandler.getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        Actor* child = ActorRef(children[i]).getActor();
        if (child == nullptr)
            continue;
        child->resetTransformationToInitial();
        m_bindHandler.updateWorldCoordinates(child, child->getParentBind(), false);
        m_bindHandler.computeInitialTransform(child);
    }
}

void Actor::createParentBind(bool runtime, Actor* parent, Bind::Type type, u32 boneId, bool inheritFlip,
                             bool inheritScale, bool, bool destroyWithParent)
{
    if (parent == nullptr)
        return;
    Bind* bind = new (MemoryId::mId_Actor) Bind;
    if (bind == nullptr)
        return;
    bind->m_runtime = runtime;
    bind->m_type = type;
    bind->m_boneId = boneId;
    bind->m_inheritFlip = inheritFlip;
    bind->m_inheritScale = inheritScale;
    bind->m_destroyWithParent = destroyWithParent;
    Vec3d localPos;
    f32 localAngle = 0.0f;
    if (!parent->m_bindHandler.computeLocalCoordinates(bind, getPos(), getAngle(), localPos, localAngle))
    {
        delete bind;
        return;
    }
    bind->m_initialLocalPos = localPos;
    bind->m_localPos = localPos;
    bind->m_initialLocalAngle = localAngle;
    bind->m_localAngle = localAngle;
    SceneObjectPathUtils::getRelativePathFromObject(this, parent, bind->m_parentPath);
    if (!bind->m_parentPath.isValid())
        SceneObjectPathUtils::getAbsolutePathFromObject(parent, bind->m_parentPath);
    setParentBind(bind, false);
    parent->m_bindHandler.updateWorldCoordinates(this, bind, false);
    storeCurrentTransformationToInitial();
}

void Actor::setParentBind(Bind* bind, bool asInitial)
{
    // The bind handed in may be one this actor already holds: it is kept.
    if (bind != nullptr && (bind == m_parentBind || bind == m_parentBindInitial))
    {
        if (Actor* parent = getBoundParent())
            parent->m_bindHandler.removeChild(this);
        if (m_parentBind != bind && m_parentBind != m_parentBindInitial)
            delete m_parentBind;
        if (m_parentBindInitial != bind)
            delete m_parentBindInitial;
        m_parentBindInitial = nullptr;
        m_parentBind = nullptr;
    }
    else
    {
        unbindFromParent();
    }
    if (asInitial)
        m_parentBindInitial = bind;
    m_parentBind = bind;
    if (bind == nullptr)
        return;
    if (Actor* parent = resolveBindPath(this, bind->m_parentPath))
        parent->m_bindHandler.addChild(this, false);
}

void Actor::unbindFromParent()
{
    if (Actor* parent = getBoundParent())
        parent->m_bindHandler.removeChild(this);
    if (m_parentBindInitial != nullptr)
    {
        if (m_parentBind != m_parentBindInitial)
            delete m_parentBind;
        delete m_parentBindInitial;
        m_parentBindInitial = nullptr;
        m_parentBind = nullptr;
        return;
    }
    delete m_parentBind;
    m_parentBind = nullptr;
}

void Actor::clearChildBinds(bool runtimeOnly)
{
    if (!runtimeOnly)
    {
        m_bindHandler.clear();
        return;
    }
    const BindHandler::ChildList& children = m_bindHandler.getChildren();
    for (u32 i = 0; i < children.size();)
    {
        Actor* child = ActorRef(children[i]).getActor();
        const Bind* bind = child != nullptr ? child->getParentBind() : nullptr;
        if (bind != nullptr && bind->m_runtime)
        {
            const u32 before = children.size();
            m_bindHandler.removeChild(child);
            if (children.size() != before)
                continue;
        }
        ++i;
    }
}

// ---------------------------------------------------------------- moving

void Actor::updateWorldCoordinatesFromBoundParent()
{
    if (Actor* parent = getBoundParent())
        parent->m_bindHandler.updateWorldCoordinates(this, m_parentBind, false);
}

void Actor::updateWorldCoordinatesForBoundChildren(bool resetInitial)
{
    const BindHandler::ChildList& children = m_bindHandler.getChildren();
    for (u32 i = 0; i < children.size(); ++i)
    {
        Actor* child = ActorRef(children[i]).getActor();
        if (child == nullptr)
            continue;
        m_bindHandler.updateWorldCoordinates(child, child->getParentBind(), false);
        if (resetInitial)
        {
            child->setWorldInitialPos(child->getPos(), true, nullptr, false);
            child->setWorldInitialRot(child->getAngle(), true, nullptr);
        }
    }
}

// ---------------------------------------------------------------- bound values

Vec3d Actor::getBoundWorldInitialPos(bool fromCurrentParent) const
{
    Vec3d pos;
    f32 angle = 0.0f;
    if (boundInitialFromParent(*this, fromCurrentParent, pos, angle))
        return pos;
    if (!fromCurrentParent)
        return getWorldInitialPos();
    Vec3d local(getLocalInitialPos(), getLocalInitialZ());
    Placement placement;
    bool fromWorld = false;
    if (!scenePlacement(m_scene, fromWorld, placement) || (fromWorld && getIs2D()))
        return local;
    f32 x = placement.flip ? -local.x : local.x;
    x *= placement.scale.x;
    const f32 y = local.y * placement.scale.y;
    const f32 c = std::cos(placement.angle);
    const f32 s = std::sin(placement.angle);
    return Vec3d(placement.pos.x + c * x - s * y, placement.pos.y + s * x + c * y, placement.pos.z + local.z);
}

f32 Actor::getBoundWorldInitialAngle(bool fromCurrentParent) const
{
    Vec3d pos;
    f32 angle = 0.0f;
    if (boundInitialFromParent(*this, fromCurrentParent, pos, angle))
        return angle;
    if (!fromCurrentParent)
        return getWorldInitialRot();
    const f32 local = getLocalInitialRot();
    Placement placement;
    bool fromWorld = false;
    if (!scenePlacement(m_scene, fromWorld, placement))
        return local;
    return placement.flip ? placement.angle - local : placement.angle + local;
}

void Actor::setBoundWorldInitialPos(const Vec3d& pos, bool useCurrentParent)
{
    if (m_parentBind == nullptr)
    {
        setWorldInitialPos(pos, useCurrentParent, nullptr, false);
        return;
    }
    Actor* parent = getBoundParent();
    if (parent == nullptr)
        return;
    Vec3d local;
    f32 angle = 0.0f;
    const bool ok =
        useCurrentParent
            ? parent->m_bindHandler.computeLocalCoordinates(m_parentBind, pos, getAngle(), local, angle)
            : parent->m_bindHandler.computeLocalInitialCoordinates(m_parentBind, pos, getAngle(), local, angle);
    if (ok)
        m_parentBind->m_initialLocalPos = local;
}

void Actor::setBoundWorldPos(const Vec3d& pos)
{
    if (Actor* parent = getBoundParent())
    {
        Vec3d local;
        f32 angle = 0.0f;
        if (parent->m_bindHandler.computeLocalCoordinates(m_parentBind, pos, getAngle(), local, angle))
            m_parentBind->m_localPos = local;
    }
    setPos(pos);
}

void Actor::setBoundWorldAngle(f32 angle)
{
    if (Actor* parent = getBoundParent())
    {
        Vec3d local;
        f32 localAngle = 0.0f;
        if (parent->m_bindHandler.computeLocalCoordinates(m_parentBind, getPos(), angle, local, localAngle))
            m_parentBind->m_localAngle = localAngle;
    }
    setAngle(angle);
}

Vec3d Actor::getBoundLocalInitialPos() const
{
    if (m_parentBind != nullptr)
        return m_parentBind->m_initialLocalPos;
    return Vec3d(getLocalInitialPos(), getLocalInitialZ());
}

f32 Actor::getBoundLocalInitialAngle() const
{
    if (m_parentBind != nullptr)
        return m_parentBind->m_initialLocalAngle;
    return getLocalInitialRot();
}

void Actor::setBoundLocalPos(const Vec3d& pos)
{
    if (m_parentBind == nullptr)
    {
        setLocalPos(pos);
        return;
    }
    m_parentBind->m_localPos = pos;
    updateWorldCoordinatesFromBoundParent();
}

void Actor::setBoundLocal2DPos(const Vec2d& pos)
{
    if (m_parentBind == nullptr)
    {
        setLocal2DPos(pos);
        return;
    }
    m_parentBind->m_localPos.x = pos.x;
    m_parentBind->m_localPos.y = pos.y;
    updateWorldCoordinatesFromBoundParent();
}

void Actor::setBoundLocalAngle(f32 angle)
{
    if (m_parentBind == nullptr)
    {
        setLocalAngle(angle);
        return;
    }
    m_parentBind->m_localAngle = angle;
}

// ---------------------------------------------------------------- parent space

void Actor::computeInitialWorldTransformFromSerializedData(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const
{
    if (Actor* parent = getBoundParent())
    {
        if (parent->m_bindHandler.computeWorldCoordinates(m_parentBind, m_parentBind->m_initialLocalPos,
                                                          m_parentBind->m_initialLocalAngle, pos, angle))
        {
            // Initial scales are kept in the reference space, like the
            // unbound case: a 2D actor takes the screen's factor.
            scale = getLocalInitialScale() * getResolutionFactor();
            flip = getLocalInitialFlip();
            if (const SubSceneActor* owner = m_scene != nullptr ? m_scene->getSubSceneActorHolder() : nullptr)
            {
                Vec3d ownerPos;
                f32 ownerAngle = 0.0f;
                bool ownerFlip = false;
                Vec2d ownerScale;
                owner->computeInitialWorldTransformFromSerializedData(ownerPos, ownerAngle, ownerFlip, ownerScale);
                if (ownerFlip)
                    flip = !flip;
                scale = scale * ownerScale;
            }
            else if (const World* world = m_scene != nullptr ? m_scene->getWorld() : nullptr)
            {
                if (world->isFlipped())
                    flip = !flip;
                scale = scale * world->getScale();
            }
            return;
        }
    }
    Pickable::computeInitialWorldTransformFromSerializedData(pos, angle, flip, scale);
}

void Actor::getParentWorldTransform(Vec3d& pos, f32& angle, bool& flip, Vec2d& scale) const
{
    if (Actor* parent = getBoundParent())
    {
        Vec3d framePos;
        f32 frameAngle = 0.0f;
        if (parent->m_bindHandler.getTransform(m_parentBind, framePos, frameAngle))
        {
            pos = framePos;
            angle = frameAngle;
            return;
        }
    }
    Pickable::getParentWorldTransform(pos, angle, flip, scale);
}
} // namespace ZOR
