#pragma once

#include "core/math/Vec2d.h"
#include "core/string/StringID.h"
#include "engine/events/Event.h"

// Markers a track carries on some of its frames. While an animation plays,
// the markers of the frames it crossed are collected from its track and sent
// to the actor: effect markers start or stop an effect, gameplay markers are
// switched on by name, polyline markers carry a polyline's current points.
// Animation markers name positions inside a track (the start and stop of a
// sub-animation) and are not sent as a rule.
//
// Inside a track archive each marker is a u32 type number followed by its
// record: u32 name, f32 pos x, f32 pos y, i32 bone index, then the kind's own
// field (effect action, gameplay value, polyline name or partition value;
// nothing for animation markers).

namespace ZOR
{
class ArchiveMemory;

class AnimMarkerEvent : public Event
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimMarkerEvent, Event)
    ZOR_DECLARE_SERIALIZE()

public:
    // Type numbers of the kinds in a track archive; the base answers -1.
    enum Type : i32
    {
        Type_Marker = -1,
        Type_FX = 1,
        Type_Animation = 2,
        Type_Gameplay = 3,
        Type_Polyline = 4,
        Type_Partition = 5,
    };

    static constexpr bool isValidType(u32 type) { return type >= Type_FX && type <= Type_Partition; }
    // A new marker of the kind with that type number, with default fields;
    // null for any other number.
    static AnimMarkerEvent* createEvent(u32 type);

    virtual i32 getAnimEvtType() const { return Type_Marker; }
    // The record inside a track archive (without the type number). Reading
    // past the archive's end leaves it failed.
    virtual void serialize(ArchiveMemory& archive);

    i32 m_boneIndex = -1;
    StringID m_name;
    Vec2d m_pos{0.0f, 0.0f};
    // Not stored: the sub-animation that produced the marker when it was
    // last collected.
    StringID m_subAnimName;
};

// Starts (action 1) or stops (action 0) the effect named m_name.
class AnimFXEvent : public AnimMarkerEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimFXEvent, AnimMarkerEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getAnimEvtType() const override { return Type_FX; }
    void serialize(ArchiveMemory& archive) override;

    u32 m_fxAction = 1;
};

// Names a position inside a track.
class AnimAnimationEvent : public AnimMarkerEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimAnimationEvent, AnimMarkerEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getAnimEvtType() const override { return Type_Animation; }
};

class AnimGameplayEvent : public AnimMarkerEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimGameplayEvent, AnimMarkerEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getAnimEvtType() const override { return Type_Gameplay; }
    void serialize(ArchiveMemory& archive) override;

    u32 m_gameplayValue = 0;
    // Not in the track archive; only in the serialized form.
    bool m_gameplayFlag = false;
};

// Carries the current world points of one skeleton polyline, attached by the
// animation component before the marker is sent.
class AnimPolylineEvent : public AnimMarkerEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimPolylineEvent, AnimMarkerEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getAnimEvtType() const override { return Type_Polyline; }
    void serialize(ArchiveMemory& archive) override;

    void setPoints(const Vec2d* points, u32 count)
    {
        m_points = points;
        m_pointCount = count;
    }

    StringID m_polylineName;
    // Not stored: the polyline's points, owned by the animation instance.
    const Vec2d* m_points = nullptr;
    u32 m_pointCount = 0;
};

class AnimPartitionEvent : public AnimMarkerEvent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(AnimPartitionEvent, AnimMarkerEvent)
    ZOR_DECLARE_SERIALIZE()

public:
    i32 getAnimEvtType() const override { return Type_Partition; }
    void serialize(ArchiveMemory& archive) override;

    f32 m_partitionValue = -1.0f;
};
} // namespace ZOR
