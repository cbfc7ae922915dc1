#pragma once

#include "core/object/IRTTIObject.h"
#include "core/object/ObjectRef.h"
#include "core/types.h"

// Root of the game sequences: short scripted transitions that the game
// manager runs over the gameplay (it starts them, updates them every frame
// and drops them once they report finished).

namespace ZOR
{
class Event;

class LKF_GameSequenceBase : public IRTTIObject
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_GameSequenceBase, IRTTIObject)

public:
    LKF_GameSequenceBase() = default;
    ~LKF_GameSequenceBase() override = default;

    LKF_GameSequenceBase(const LKF_GameSequenceBase&) = delete;
    LKF_GameSequenceBase& operator=(const LKF_GameSequenceBase&) = delete;

    // Clears the finished and aborted flags.
    virtual void start()
    {
        m_finished = false;
        m_aborted = false;
    }
    virtual void stop() {}
    virtual void update(f32 dt) { (void)dt; }
    virtual void onEvent(Event* event) { (void)event; }
    virtual bool isPlayerInSequence(ObjectRef player) const
    {
        (void)player;
        return false;
    }
    // Not updated while the game is paused.
    virtual bool isSensitiveToPause() const { return true; }
    virtual bool canPause() const { return allowTRCMsg(); }
    virtual bool allowPause() const { return true; }
    virtual bool allowTRCMsg() const { return false; }

    bool isFinished() const { return m_finished; }
    bool isAborted() const { return m_aborted; }
    void setAborted(bool aborted) { m_aborted = aborted; }

protected:
    bool m_finished = false; // the manager drops a finished sequence
    bool m_aborted = false;  // set by the manager's stopAllSequences
};
} // namespace ZOR
