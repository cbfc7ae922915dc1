#pragma once

#include "core/container/vector.h"
#include "core/error/Assert.h"
#include "core/math/AABB.h"
#include "core/math/Transform3d.h"
#include "core/math/Vec3d.h"
#include "core/object/IRTTIObject.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Tweening/TweenCoordinates.h"

namespace ZOR
{
class Actor;
class TweenComponent;
class TweenInstruction;

// Shared cooked description of one step of a tween instruction set. The
// base only takes time; subclasses move the coordinates or act.
class TweenInstruction_Template : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenInstruction_Template, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenInstruction_Template() = default;
    ~TweenInstruction_Template() override = default;

    virtual TweenInstruction* createTweenInstruction() const = 0;
    virtual u32 getInstructionClassCRC() const = 0;
    virtual void onTemplateLoaded() {}
    // k holds the coordinates at the instruction's start; turned into the
    // state at fraction u of the instruction.
    virtual void execute(f32, TweenCoordinates&) const {}
    // Applies the whole instruction to k.
    virtual void executeEnd(TweenCoordinates&) const {}
    virtual void growAABB(const TweenCoordinates&, AABB&) const {}
    // Points of the path under the frame transform (none for actions).
    virtual void samplePositions(const Transform3d&, f32, vector<Vec3d>&) const {}

    StringID m_name;
    f32 m_duration = 1.0f;
};

// Runtime object of one instruction for one actor.
class TweenInstruction : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(TweenInstruction, IRTTIObject)
    ZOR_DECLARE_SERIALIZE()

public:
    TweenInstruction() = default;
    ~TweenInstruction() override = default;

    // Binds the instruction to its component and template (the template's
    // name replaces the one read from instance data), then onActorLoaded.
    void init(TweenComponent* component, const TweenInstruction_Template* tpl);

    virtual void onActorLoaded() {}
    virtual void onBecomeActive(const TweenCoordinates&) {}
    virtual void onBecomeInactive() {}
    virtual void onSetFinished() {}
    virtual f32 getDuration() const;
    virtual void execute(f32 u, TweenCoordinates& k) const;
    virtual void executeEnd(TweenCoordinates& k) const;
    virtual void growAABB(const TweenCoordinates& start, AABB& box) const;
    // The template's samples with the start coordinates' frame composed
    // under world.
    virtual void samplePositions(const Transform3d& world, const TweenCoordinates& start, f32 step,
                                 vector<Vec3d>& out) const;

    const TweenInstruction_Template* getTemplate() const { return m_template; }
    // The template as the class T this instruction reads: the template that
    // created it is the one its component gives it (a cooked instruction of
    // another class is replaced before), so any other class is a fault of
    // this program, asserted. Null without template.
    template <typename T>
    const T* getTemplateAs() const
    {
        ZOR_ASSERT_MSG(m_template == nullptr || m_template->IsClassCRC(T::GetClassCRCStatic()),
                       "the template is not of the class the instruction reads");
        return static_cast<const T*>(m_template);
    }
    TweenComponent* getComponent() const { return m_component; }
    Actor* getActor() const { return m_actor; }

    TweenComponent* m_component = nullptr;
    Actor* m_actor = nullptr;
    const TweenInstruction_Template* m_template = nullptr;
    StringID m_name;
};

// A new object of the source's class holding a copy of its serialized data
// (null for a null source or when the copy cannot be read back).
IRTTIObject* cloneTweenObject(IRTTIObject* source);
template <typename T>
T* cloneTweenObjectAs(T* source)
{
    return static_cast<T*>(cloneTweenObject(source));
}

// Prepares a sequence of instruction templates: each one's onTemplateLoaded,
// then its end state chained into end. Returns the summed duration; grows
// pathBox (when given) over the end points.
f32 prepareTweenInstructions(const vector<TweenInstruction_Template*>& instructions, TweenCoordinates& end,
                             AABB* pathBox);
// Whether a pass ending at these coordinates comes back to its start.
bool isTweenClosedLoop(const TweenCoordinates& end);

// The frame rotation of a set of coordinates applied to a 2D offset.
Vec2d rotateByFrame(const TweenCoordinates& k, const Vec2d& v);
} // namespace ZOR
