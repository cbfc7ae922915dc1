#pragma once

#include "core/types.h"
#include "engine/blendTree/Animation3DTree/Animation3DTreeResult.h"

// The time cursor of one entry of a 3D animation set, owned by a play-anim
// leaf of a 3D blend tree: the entry's time in seconds, advanced by the
// clock at the entry's own play rate or following an external 0..1 cursor,
// wrapping or stopping at the ends, running backwards for reversed entries,
// and the entry's user properties sampled at each update (this one and the
// one before, for the change events).
//
// An entry of zero length (or less) has no room to move or wrap in: its time
// stays at its start, it counts as finished and its normalised position is
// 0.

namespace ZOR
{
class Animation3DInfo;
class Animation3DInfo_Template;
class Animation3DSet;

class Animation3DPlayerNode
{
public:
    using UserPropertyList = Animation3DTreeResultLeaf::UserPropertyList;

    explicit Animation3DPlayerNode(Animation3DSet* set = nullptr) : m_set(set) {}
    ~Animation3DPlayerNode() { free(); }
    Animation3DPlayerNode(const Animation3DPlayerNode&) = delete;
    Animation3DPlayerNode& operator=(const Animation3DPlayerNode&) = delete;

    // Selects entry 'index' of the set: takes its cursor-driven, loop, play
    // rate and reverse settings and puts the time at its start. Only the
    // index is stored when the set has no such entry.
    void setAnimation3DIndex(i32 index);
    // The selected entry; null without a set or entry.
    Animation3DInfo* getAnimation3DInfo() const;
    // The entry's end time when reversed, else its start time; 0 without an
    // entry.
    f32 getStartTime() const;
    // Back to the start time, with no sampled properties.
    void resetTime();
    // Advances by dt at the entry's play rate (or follows the cursor), then
    // setTime. Nothing without an entry.
    void updateTime(f32 dt);
    // Sets the time, wrapping (m_wrapped) or stopping at the ends.
    void setTime(f32 t);
    // Whether the time's frame reached the end's (the start's when
    // reversed); true without a set or entry. Looping is not looked at.
    bool isAnimation3DFinished() const;
    // |time - start time| / length: the normalised position; 0 without an
    // entry or length.
    f32 calculateT() const;
    // Samples the entry's clip at the current frame into out, and keeps that
    // sampling (the one before becomes m_previousKeys). Nothing without an
    // entry.
    void updateProperties(UserPropertyList& out);
    // Releases both property lists.
    void free();

    Animation3DSet* m_set = nullptr;
    i32 m_infoIndex = -1;
    // Copied from the entry; the tree leaf may replace it from an input.
    f32 m_playRate = 1.0f;
    f32 m_time = 0.0f;
    // External cursor, 0..1, written by the tree leaf.
    f32 m_cursor = 0.0f;
    // The time follows m_cursor.
    bool m_procedural = false;
    bool m_loop = false;
    bool m_reverse = false;
    // The time wrapped in the last update.
    bool m_wrapped = false;
    UserPropertyList m_currentKeys;
    UserPropertyList m_previousKeys;

private:
    const Animation3DInfo_Template* getEntry() const;
};
} // namespace ZOR
