#include "InfoBadgeManager.h"

#include "InfoBadgeViewController.h"
#include "LocalWebCache.h"
#include "NewsWindow.h"
#include "core/log/Log.h"
#include "platform/system/PlatformServices.h"

#include <cJSON.h>

#include <vector>

namespace ZOR
{
namespace
{
InfoBadgeManager* g_infoBadgeInstance = nullptr;
}

InfoBadgeManager* InfoBadgeManager::createInstance()
{
    if (!g_infoBadgeInstance)
        g_infoBadgeInstance = new InfoBadgeManager();
    return g_infoBadgeInstance;
}

InfoBadgeManager* InfoBadgeManager::getInstance()
{
    return g_infoBadgeInstance;
}

InfoBadgeManager::InfoBadgeManager()
{
    loadPreviousNewsForKey("PrevInfoBadgeNews");
    m_platformTooOld = DeviceLocale::getSystemVersionNumber() < 4.0;
}

InfoBadgeManager::~InfoBadgeManager() = default;

void InfoBadgeManager::reset()
{
    if (m_infoBadgeView)
        m_infoBadgeView->tryClean();
    m_infoBadgeView = nullptr;
    m_infoBadgeViewController.reset();
    m_newsWindow.reset();
    m_retiredController.reset();
    m_retiredWindow.reset();
    resetFeed();
    m_alignment = 0;
    m_origin = {};
    m_animator.reset();
    m_previousAd = 0;
    m_platformTooOld = DeviceLocale::getSystemVersionNumber() < 4.0;
}

void InfoBadgeManager::setAnimator(std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator)
{
    m_animator = std::move(animator);
}

CustomViewAnimator* InfoBadgeManager::getCustomAnimator() const
{
    return dynamic_cast<CustomViewAnimator*>(m_animator.get());
}

void InfoBadgeManager::parserFoundArray(const NewsList& list)
{
    std::vector<std::pair<i32, std::string>> oldIds;
    const NewsList& old = getPromotions();
    for (u32 i = 0; i < NewsFeed::count(old); ++i)
    {
        const cJSON* item = NewsFeed::itemAt(old, i);
        oldIds.emplace_back(NewsFeed::integer(item, "id"), NewsFeed::idText(item));
    }
    setPromotions(list);
    bool anyId = false;
    for (const auto& [id, text] : oldIds)
    {
        bool kept = false;
        for (u32 i = 0; i < NewsFeed::count(list); ++i)
            kept = kept || NewsFeed::integer(NewsFeed::itemAt(list, i), "id") == id;
        if (!kept)
            LocalWebCache::clearCacheForTag(getRequestTag(), text.c_str(), false);
    }
    for (u32 i = 0; i < NewsFeed::count(list); ++i)
        anyId = anyId || NewsFeed::has(NewsFeed::itemAt(list, i), "id");
    if (anyId)
        storeNewsForKey("PrevInfoBadgeNews");
    cachePromoImages();
}

const cJSON* InfoBadgeManager::getInfoBadgeItem()
{
    const NewsList& list = getPromotions();
    const u32 count = NewsFeed::count(list);
    if (count == 0)
        return nullptr;
    std::vector<u32> weights(count, 0);
    u64 total = 0;
    u32 candidates = 0;
    for (u32 i = 0; i < count; ++i)
    {
        const cJSON* item = NewsFeed::itemAt(list, i);
        const i32 probability = NewsFeed::integer(item, "probability");
        if (probability > 0 && isCachedDialogImageAvailableForItem(item, "adImage"))
            weights[i] = static_cast<u32>(probability);
        total += weights[i];
        candidates += weights[i] > 0 ? 1 : 0;
    }
    if (total == 0)
        return nullptr;
    // Feeds are small; a sum beyond 32 bits is clipped.
    const u32 modulus = total > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<u32>(total);
    const cJSON* chosen = nullptr;
    for (u32 attempt = 0; attempt <= kMaxRedraws; ++attempt)
    {
        const u32 r = static_cast<u32>(m_random()) % modulus;
        u64 sum = 0;
        for (u32 i = 0; i < count; ++i)
        {
            sum += weights[i];
            if (r < sum)
            {
                chosen = NewsFeed::itemAt(list, i);
                break;
            }
        }
        // With two or more candidates the one shown last is drawn again (a
        // feed whose candidates share that id stops after kMaxRedraws).
        if (candidates < 2 || NewsFeed::integer(chosen, "id") != m_previousAd)
            break;
    }
    m_previousAd = NewsFeed::integer(chosen, "id");
    return chosen;
}

bool InfoBadgeManager::showBadge()
{
    if (m_platformTooOld)
        return false;
    if (m_infoBadgeViewController)
    {
        if (m_infoBadgeView->getState() != InfoBadgeStateDisappearing)
            return false;
        if (CustomViewAnimator* animator = getCustomAnimator())
            animator->startAnimationForSource(this, m_infoBadgeView, false, m_infoBadgeViewController->viewOrigin());
        m_infoBadgeView->setState(InfoBadgeStateAppearing);
        return true;
    }
    m_retiredController.reset();
    m_retiredWindow.reset();
    const cJSON* item = getInfoBadgeItem();
    if (!item)
        return false;
    setCurrentNewsItem(item);
    std::unique_ptr<UIKit::UIImage> picture = getCachedDialogImageForKey("adImage");
    if (!picture)
        return false;
    m_newsWindow = NewsWindow::initForNews();
    m_infoBadgeViewController = std::make_unique<InfoBadgeViewController>(m_newsWindow.get(), *this);
    m_infoBadgeView = m_infoBadgeViewController->infoBadgeView();
    const i32 buttons = NewsFeed::integer(item, "buttons");
    m_infoBadgeView->prepareDialogWithImage(std::move(picture), buttons);
    NewsFeed::forEachButton(item, "url",
                            [this](const UIKit::CGRect& rect, const char* url)
                            { m_infoBadgeView->addButtonForRect(rect, url); });
    m_infoBadgeView->addDelegate(this);
    m_infoBadgeView->setAnimator(getCustomAnimator());
    if (CrossPromotionNews::ObserverInterface* observer = getEventObserver())
        observer->infoBadgeShownForNewsId(NewsFeed::integer(item, "id"));
    m_newsWindow->makeKeyAndVisible();
    m_infoBadgeViewController->show();
    if (CustomViewAnimator* animator = getCustomAnimator())
        animator->startAnimationForSource(this, m_infoBadgeView, false, m_infoBadgeViewController->viewOrigin());
    else
        animationDidFinishReversed(false);
    return true;
}

bool InfoBadgeManager::hideBadge()
{
    if (!m_infoBadgeViewController)
        return true;
    const u64 state = m_infoBadgeView->getState();
    if (state != InfoBadgeStateVisible && state != InfoBadgeStateAppearing)
        return false;
    m_infoBadgeViewController->hideDialog();
    return true;
}

UIKit::CGSize InfoBadgeManager::getSourceSize() const
{
    const UIKit::UIImage* picture = m_infoBadgeView ? m_infoBadgeView->backgroundImage() : nullptr;
    return picture ? UIKit::CGSize{static_cast<f64>(picture->width()), static_cast<f64>(picture->height())}
                   : UIKit::CGSize{};
}

void InfoBadgeManager::animationDidFinishReversed(bool reversed)
{
    if (!m_infoBadgeView || !m_infoBadgeViewController)
        return;
    const u64 state = m_infoBadgeView->getState();
    if (reversed && state == InfoBadgeStateDisappearing)
    {
        m_infoBadgeView->setState(InfoBadgeStateHidden);
        m_infoBadgeViewController->alertDidFadeOut();
    }
    else if (!reversed && state == InfoBadgeStateAppearing)
        m_infoBadgeView->setState(InfoBadgeStateVisible);
}

void InfoBadgeManager::newsDidDisappear()
{
    if (m_infoBadgeView)
        m_infoBadgeView->tryClean();
    m_infoBadgeView = nullptr;
    // The controller may be on the stack: it and its window are freed at the
    // next show or reset.
    m_retiredController = std::move(m_infoBadgeViewController);
    m_retiredWindow = std::move(m_newsWindow);
}
} // namespace ZOR
