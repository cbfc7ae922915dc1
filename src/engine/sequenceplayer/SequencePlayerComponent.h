#pragma once

#include "core/container/vector.h"
#include "core/string/String8.h"
#include "core/types.h"
#include "engine/actors/ActorComponent.h"

// The state of an actor's sequence player as the game reads and drives it:
// stopped, playing or paused (a sequence that holds its last frame pauses
// there when it reaches its end), and whether it plays the loading
// sequence. An EventSequenceControl sent to the actor plays, stops or
// pauses it. The sequence's labels (a name and the frame it marks) let a
// play command start from a named place: the frame it resumes at.

namespace ZOR
{
class SequencePlayerComponent : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(SequencePlayerComponent, ActorComponent)

public:
    enum State : u32
    {
        State_Stopped = 0,
        State_Playing = 1,
        State_Paused = 2,
    };

    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }
    // Listens to EventSequenceControl on its actor.
    void onActorLoaded(Pickable::HotReloadType type) override;
    void onEvent(Event* event) override;

    u32 getState() const { return m_state; }
    void setState(u32 state) { m_state = state; }
    bool isPlaying() const { return m_state == State_Playing; }
    bool isLoadingSequence() const { return m_loadingSequence; }
    void setLoadingSequence(bool loading) { m_loadingSequence = loading; }

    // Labels in sequence order; the first of a name wins.
    void addLabel(const String8& name, i32 frame);
    // The frame of the first label whose name equals the name byte for byte
    // (an empty name matches an empty label); false, frame untouched, when
    // there is none.
    bool getLabelFrame(const String8& name, i32& frame) const;
    // Where the last play command starts the sequence: a label's frame, or
    // -1 to go on where it stands.
    i32 getResumeFrame() const { return m_resumeFrame; }

private:
    struct Label
    {
        String8 name;
        i32 frame = 0;
    };

    u32 m_state = State_Stopped;
    bool m_loadingSequence = false;
    i32 m_resumeFrame = -1;
    vector<Label, MemoryId::mId_Vector> m_labels;
};
} // namespace ZOR
