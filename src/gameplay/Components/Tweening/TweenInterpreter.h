#pragma once

#include "core/container/vector.h"
#include "core/object/IRTTIObject.h"
#include "core/serializer/SerializerMacros.h"
#include "core/string/StringID.h"
#include "gameplay/Components/Tweening/TweenCoordinates.h"

// Plays a named set of tween instruction templates without component, actor
// or runtime instructions: given a time, the coordinates the set produces.

namespace ZOR
{
class TweenInstruction_Template;

// The metronome's bar position (0 without metronomes).
f32 getTweenBarPercentage(f32 offset, f32 factor, u32 metronomeType);

class TweenInstructionSet_Template
{
public:
    ZOR_DECLARE_SERIALIZE_STRUCT(TweenInstructionSet_Template)

    TweenInstructionSet_Template() = default;
    // Copies clone every instruction template.
    TweenInstructionSet_Template(const TweenInstructionSet_Template& other);
    TweenInstructionSet_Template& operator=(const TweenInstructionSet_Template& other);
    ~TweenInstructionSet_Template();

    // Deletes the instruction templates.
    void clear();
    // Prepares the instructions and derives duration, sync factor and loop.
    void onTemplateLoaded();

    StringID m_name;
    vector<TweenInstruction_Template*> m_instructions;
    u32 m_iterations = 0;
    f32 m_duration = 0.0f;
    f32 m_syncFactor = 0.0f;
    bool m_isClosedLoop = false;
};

class TweenInterpreter_Template
{
public:
    ZOR_DECLARE_SERIALIZE_STRUCT(TweenInterpreter_Template)

    void onTemplateLoaded();
    // Index of the first set of that name, 0xFFFFFFFF when none.
    u32 getSetIndex(const StringID& name) const;

    vector<TweenInstructionSet_Template> m_sets;
};

class TweenInterpreter
{
public:
    // With sync, evaluates at the set's duration x the sync offset.
    void initSync();
    // Adds 1 - the bar position, so a synchronised set starts its pass now.
    void computeSyncOffset();
    void update(f32 dt);
    // The coordinates of the set at time t into m_coordinates.
    void jumpToTime(f32 t);

    const TweenInstructionSet_Template* m_set = nullptr;
    bool m_sync = false;
    f32 m_syncOffset = 0.0f;
    f32 m_time = 0.0f;
    TweenCoordinates m_coordinates;
};
} // namespace ZOR
