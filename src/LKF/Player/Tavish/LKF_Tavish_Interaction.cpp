#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
ActorRef LKF_Tavish::findBestInteraction(bool, ActorRef& padBest, bool& dropAllowed, bool)
{
    padBest = ActorRef();
    dropAllowed = true;
    return ActorRef();
}

bool LKF_Tavish::handleThisInteraction(ActorRef, bool, bool)
{
    return false;
}

bool LKF_Tavish::checkInteraction(bool)
{
    return false;
}

bool LKF_Tavish::checkProximity()
{
    return false;
}

void LKF_Tavish::resetInteraction()
{
    m_pendingKind = 0;
    m_interactionActor = ActorRef();
}

void LKF_Tavish::updateIsBlockingContact() {}

void LKF_Tavish::updateItemInHand(f32) {}

void LKF_Tavish::updateItemAtWaist(f32) {}

bool LKF_Tavish::updateItemHeavy()
{
    return true;
}

void LKF_Tavish::dropItem(ActorRef& item, u32, bool)
{
    if (item == m_carriedItem)
    {
        m_carriedItemBox = ActorRef();
        m_carriedInHand = false;
    }
    item = ActorRef();
}

void LKF_Tavish::dropCurrentItem() {}

void LKF_Tavish::askToSpawnNewItem(ActorRef, bool) {}

void LKF_Tavish::updateItemSpawned(bool&, ActorRef&, ActorRef&) {}

void LKF_Tavish::ChangeItemAlpha(f32) {}

void LKF_Tavish::enterLockAndPlayAnim(StringID) {}

bool LKF_Tavish::isDragging() const
{
    return false;
}

bool LKF_Tavish::isOnLadder() const
{
    return false;
}

bool LKF_Tavish::isInRectangle(const Vec2d& point, const Vec2d& min, const Vec2d& max)
{
    return min.x <= point.x && point.x <= max.x && min.y <= point.y && point.y <= max.y;
}

u32 LKF_Tavish::getCurrentItemType() const
{
    return 0;
}

u32 LKF_Tavish::getCurrentHeavyItemType() const
{
    return 0;
}

void LKF_Tavish::handleInteraction(bool) {}

void LKF_Tavish::computeInteraction(ActorRef, DRCInteractType, bool, bool) {}

bool LKF_Tavish::checkUseConditions(ActorRef)
{
    return true;
}

Vec2d LKF_Tavish::getInteractionOffset(ActorRef, bool)
{
    return Vec2d(0.0f, 0.0f);
}

void LKF_Tavish::ComputeAutoReach(ActorRef, bool)
{
    m_goDepthPadFlag = false;
}
} // namespace ZOR
