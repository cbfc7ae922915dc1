#pragma once

#include "LKF/GPE/InteractiveGenComponent.h"
#include "core/string/StringID.h"

// A changing screen: the character changes costume behind it. What the
// character reads: the costume hanging on it (the one set by the last
// change, else the one it starts with), the faction of each costume type,
// and the activation of the objects linked with the costume's tag.

namespace ZOR
{
class LKF_DisguiseScreen : public LKF_InteractiveGenComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_DisguiseScreen, LKF_InteractiveGenComponent)

public:
    // The faction of a costume type (1 to 7); 0 for any other value.
    static u32 getFaction(i32 type);
    // The costume's tag ("MILLER" ... "PRISONERREDSCARF"); invalid for any
    // other value.
    static StringID getCostumeTagOf(i32 type);

    i32 getCostume() const { return m_costume; }
    void setCostume(i32 costume) { m_costume = costume; }
    i32 getCurrentCostume() const { return m_currentCostume; }
    // The costume set by the last change, else the starting one.
    i32 getEffectiveCostume() const { return m_currentCostume != 0 ? m_currentCostume : m_costume; }
    StringID getCostumeTag() const { return getCostumeTagOf(getEffectiveCostume()); }
    // The costume the character took off now hangs on the screen.
    void setDisguiseType(i32 type) { m_currentCostume = type; }
    // An EventActivate to every object linked with the costume's tag.
    void sendEventToChildren();

private:
    i32 m_costume = 0;
    i32 m_currentCostume = 0;
};
} // namespace ZOR
