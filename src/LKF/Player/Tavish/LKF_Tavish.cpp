#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::forceItemRef(const ActorRef& item, bool inHand)
{
    if (m_itemInHand)
    {
        // The item in hand is let go.
        m_carriedItem = ActorRef();
        m_carriedItemStatus = 0;
    }
    if (item.isValid())
    {
        m_carriedItem = item;
        m_carriedItemStatus = 1;
    }
    m_itemInHand = inHand;
}
} // namespace ZOR
