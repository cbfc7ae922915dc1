#include "UrgentNewsManager.h"

#include "core/log/Log.h"

namespace ZOR
{
UrgentNewsManager* UrgentNewsManager::createInstance()
{
    static UrgentNewsManager instance;
    return &instance;
}

void UrgentNewsManager::reset()
{
    resetFeed();
    m_newsCount = 0;
    m_dialogShown = false;
}

void UrgentNewsManager::showUrgentNewsDialog()
{
    if (m_newsCount == 0)
    {
        ZOR_LOG_INFO("[CrossPromotion] urgentnews: no news to show");
        return;
    }
    m_dialogShown = true;
    if (CrossPromotionNews::ObserverInterface* observer = getEventObserver())
        observer->urgentNewsShown(0);
}
} // namespace ZOR
