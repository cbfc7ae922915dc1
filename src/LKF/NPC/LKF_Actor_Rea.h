#pragma once

#include "core/object/ObjectRef.h"
#include "engine/actors/ActorComponent.h"

// A non-player character that can hold an item at its waist and react to
// items it is given (thanks or refusal). Its waist bone index is -1 when it
// has none: it then holds nothing.

namespace ZOR
{
class LKF_Actor_Rea : public ActorComponent
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea, ActorComponent)

public:
    bool needsUpdate() const override { return false; }
    bool needsDraw() const override { return false; }
    bool needsDraw2D() const override { return false; }
    bool needsDraw2DNoScreenRatio() const override { return false; }

    // Lets go of the item held (its physics on, status free); a valid new
    // item is then held at the waist bone when there is one (physics off,
    // status in use).
    void setItemAtWaist(const ActorRef& item);
    const ActorRef& getHeldItem() const { return m_heldItem; }
    i32 getWaistBoneIndex() const { return m_waistBoneIndex; }
    void setWaistBoneIndex(i32 index) { m_waistBoneIndex = index; }

    // The thanks and refusal reactions.
    void setGoodItemGiven();
    void setBadItemGiven();

private:
    ActorRef m_heldItem;
    i32 m_waistBoneIndex = -1;
};

class LKF_Actor_Rea_Template : public ActorComponent_Template
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_Actor_Rea_Template, ActorComponent_Template)
    ZOR_DECLARE_COMPONENT_TEMPLATE_CREATION(LKF_Actor_Rea)
};
} // namespace ZOR
