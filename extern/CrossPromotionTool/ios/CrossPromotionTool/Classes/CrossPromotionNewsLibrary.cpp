#include "CrossPromotionNewsLibrary.h"

#include "InfoBadgeManager.h"
#include "NewsManagerBase.h"
#include "SlideInAnimator.h"
#include "UrgentNewsManager.h"
#include "WebNews.h"

namespace ZOR::CrossPromotionNewsLibrary
{
namespace
{
class Library final : public CrossPromotionNews::LibraryInterface
{
public:
    CrossPromotionNews::UrgentNewsInterface* urgentNewsManager() override
    {
        return UrgentNewsManager::createInstance();
    }
    CrossPromotionNews::InfoBadgeInterface* infoBadgeManager() override { return InfoBadgeManager::createInstance(); }
    CrossPromotionNews::WebNewsInterface* webNews() override { return WebNews::createInstance(); }
    std::unique_ptr<CrossPromotionNews::AnimatorInterface> createSlideInAnimator() override
    {
        return std::make_unique<SlideInAnimator>();
    }
    void setupReachability() override { NewsManagerBase::setupReachability(); }
    void setEventObserver(CrossPromotionNews::ObserverInterface* observer) override
    {
        NewsManagerBase::setEventObserver(observer);
    }
};

CrossPromotionNews::LibraryInterface* library()
{
    static Library instance;
    return &instance;
}
} // namespace

void install()
{
    CrossPromotionNews::setCreator(&library);
}

void resetComponents()
{
    UrgentNewsManager::createInstance()->reset();
    InfoBadgeManager::createInstance()->reset();
    if (WebNews* web = WebNews::existingInstance())
        web->reset();
    NewsManagerBase::setEventObserver(nullptr);
    NewsManagerBase::resetReachability();
}
} // namespace ZOR::CrossPromotionNewsLibrary
