#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"

// A cabinet or rack the player character opens once. A padlocked rack opens
// only once an item of type 56 has removed the lock. Opening plays the
// rack's opening animation, gives the reward and fades in the objects linked
// with the tag "tag" between two fractions of that animation; an open rack
// stays open.

namespace ZOR
{
class LKF_Rack : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Rack, LKF_InteractiveGenComponent)
    ZOR_DECLARE_SERIALIZE()

public:
    enum RackState : u32
    {
        RackState_Closed = 0,
        RackState_Opening = 1,
        RackState_Open = 2,
    };
    // The item type that removes a padlock.
    static constexpr u32 KeyItemType = 56;

    void Update(f32 dt) override;
    void onFinalizeLoad() override;
    void onBecomeActive() override;

    // Enters a state: plays its animation; opening gives the reward, hides
    // the linked objects and turns their physics off; open shows them;
    // closed hides the reward.
    void setState(RackState state);
    RackState getRackState() const { return m_state; }
    // An item of the key type removes the padlock; true when it did.
    bool Lock_TryToUnlockWith(u32 itemType);
    bool isStillLocked() const { return m_stillLocked; }
    bool isPadlocked() const { return m_padlocked; }
    // Set before load (the data's field); the lock follows at load.
    void setPadlocked(bool padlocked) { m_padlocked = padlocked; }
    // The alpha of the animation and texture components of every linked
    // object.
    void setLinkedObjectsAlpha(f32 alpha);
    // The animation of a state, by padlock (invalid for another state).
    static StringID getStateAnim(bool padlocked, u32 state);
    // The linked objects' alpha at t seconds into an opening animation of
    // that length: 0 up to the start fraction, 1 from the end fraction,
    // linear between (1 once past equal bounds).
    static f32 fadeAlpha(f32 t, f32 duration, f32 fadeInStart, f32 fadeInEnd);

private:
    void updateCurrentState();

    bool m_padlocked = false;
    bool m_stillLocked = false;
    RackState m_state = RackState_Closed;
    bool m_justChanged = false;
};

class LKF_Rack_Template : public LKF_InteractiveGenComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Rack_Template, LKF_InteractiveGenComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Rack)
    ZOR_DECLARE_SERIALIZE()

public:
    f32 getFadeInStart() const { return m_fadeInStart; }
    f32 getFadeInEnd() const { return m_fadeInEnd; }
    void setFadeIn(f32 start, f32 end)
    {
        m_fadeInStart = start;
        m_fadeInEnd = end;
    }

private:
    f32 m_fadeInStart = 0.15f;
    f32 m_fadeInEnd = 0.6f;
};
} // namespace ZOR
