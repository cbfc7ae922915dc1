#include "LKF/GPE/Receptacle.h"

#include "engine/actors/Actor.h"
#include "gameplay/AI/AIUtils.h"

namespace ZOR
{
namespace
{
constexpr i32 AnyType = -1;
} // namespace

bool LKF_Receptacle::isGoodType(u32 itemType) const
{
    for (i32 type : m_goodTypes)
    {
        if (type == AnyType || type == static_cast<i32>(itemType))
            return true;
    }
    return false;
}

bool LKF_Receptacle::isBadAuthorizeType(u32 itemType) const
{
    for (i32 type : m_badAuthorizeTypes)
    {
        if (type == static_cast<i32>(itemType))
            return true;
    }
    return false;
}

bool LKF_Receptacle::setItemInPlace(const ActorRef& item, ActorRef& handedBack)
{
    const Actor* actor = AIUtils::getActor(item);
    const LKF_InteractiveGenComponent* offered =
        actor != nullptr ? actor->GetComponent<LKF_InteractiveGenComponent>() : nullptr;
    const bool taken = m_acceptsItems && offered != nullptr &&
                       (isGoodType(offered->getItemType()) || isBadAuthorizeType(offered->getItemType()));
    if (!taken)
    {
        handedBack = item;
        return false;
    }
    handedBack = m_itemInPlace;
    m_itemInPlace = item;
    return true;
}

void LKF_Receptacle::onBadItem(bool)
{
    setStatus(Status_Taken);
}
} // namespace ZOR
