#include "UrgentNewsManager.h"

#include "LocalWebCache.h"
#include "NewsWindow.h"
#include "UrgentNewsViewController.h"
#include "core/log/Log.h"
#include "platform/system/PlatformServices.h"

#include <cJSON.h>

#include <string>

namespace ZOR
{
namespace
{
UrgentNewsManager* g_urgentNewsInstance = nullptr;

std::string urgentNewsKey(const char* prefix, i32 id)
{
    return std::string(prefix) + std::to_string(id);
}
} // namespace

UrgentNewsManager* UrgentNewsManager::createInstance()
{
    if (!g_urgentNewsInstance)
        g_urgentNewsInstance = new UrgentNewsManager();
    return g_urgentNewsInstance;
}

UrgentNewsManager* UrgentNewsManager::getInstance()
{
    return g_urgentNewsInstance;
}

UrgentNewsManager::UrgentNewsManager()
{
    loadPreviousNewsForKey("PrevUrgentNews");
}

UrgentNewsManager::~UrgentNewsManager() = default;

void UrgentNewsManager::reset()
{
    if (m_urgentNewsView)
        m_urgentNewsView->tryClean();
    m_urgentNewsView = nullptr;
    m_urgentNewsViewController.reset();
    m_newsWindow.reset();
    m_retiredController.reset();
    m_retiredWindow.reset();
    resetFeed();
}

void UrgentNewsManager::parserFoundArray(const NewsList& list)
{
    const cJSON* oldFirst = NewsFeed::itemAt(getPromotions(), 0);
    const bool haveOld = oldFirst != nullptr;
    const i32 oldId = NewsFeed::integer(oldFirst, "id");
    const std::string oldIdText = NewsFeed::idText(oldFirst);
    setPromotions(list);
    const cJSON* first = NewsFeed::itemAt(list, 0);
    if (first && NewsFeed::has(first, "id"))
        storeNewsForKey("PrevUrgentNews");
    if (haveOld)
        for (u32 i = 0; i < NewsFeed::count(list); ++i)
            if (NewsFeed::integer(NewsFeed::itemAt(list, i), "id") != oldId)
            {
                LocalWebCache::clearCacheForTag(getRequestTag(), oldIdText.c_str(), false);
                break;
            }
    cachePromoImages();
}

const cJSON* UrgentNewsManager::getUrgentNewsItem() const
{
    return NewsFeed::itemAt(getPromotions(), 0);
}

bool UrgentNewsManager::canUrgentNewsBeShown(const cJSON* item) const
{
    const i64 shown =
        UserDefaults::getInteger(urgentNewsKey("crosspromotion.displaycount.", NewsFeed::integer(item, "id")).c_str());
    const i64 limit = NewsFeed::integer(item, "relaunchCount");
    return shown < limit || (shown == 0 && limit == 0);
}

bool UrgentNewsManager::checkLaunchCount(const cJSON* item)
{
    const std::string key = urgentNewsKey("crosspromotion.launches.", NewsFeed::integer(item, "id"));
    const i64 launches = UserDefaults::getInteger(key.c_str()) + 1;
    UserDefaults::setInteger(key.c_str(), launches);
    return launches >= NewsFeed::integer(item, "launchesUntilView");
}

void UrgentNewsManager::showUrgentNewsDialog()
{
    // A dialog on screen stays as it is.
    if (m_urgentNewsViewController)
        return;
    m_retiredController.reset();
    m_retiredWindow.reset();
    const cJSON* first = getUrgentNewsItem();
    if (!first)
    {
        ZOR_LOG_INFO("[CrossPromotion] urgentnews: no news to show");
        return;
    }
    if (!canUrgentNewsBeShown(first))
        return;
    setCurrentNewsItem(first);
    const cJSON* item = getCurrentNewsItem();
    if (!checkLaunchCount(item))
    {
        newsDismissed();
        return;
    }
    std::unique_ptr<UIKit::UIImage> picture = getCachedDialogImageForKey("imageUrlDlg");
    if (!picture)
    {
        newsDismissed();
        return;
    }
    m_newsWindow = NewsWindow::initForNews();
    m_urgentNewsViewController = std::make_unique<UrgentNewsViewController>(m_newsWindow.get());
    m_urgentNewsView = m_urgentNewsViewController->urgentNewsView();
    const i32 buttons = NewsFeed::integer(item, "buttons");
    m_urgentNewsView->prepareDialogWithImage(std::move(picture), buttons);
    NewsFeed::forEachButton(item, "targetUrl",
                            [this](const UIKit::CGRect& rect, const char* url)
                            { m_urgentNewsView->addButtonForRect(rect, url); });
    m_urgentNewsView->addDelegate(this);
    const i32 id = NewsFeed::integer(item, "id");
    const std::string shownKey = urgentNewsKey("crosspromotion.displaycount.", id);
    UserDefaults::setInteger(shownKey.c_str(), UserDefaults::getInteger(shownKey.c_str()) + 1);
    UserDefaults::setInteger(urgentNewsKey("crosspromotion.launches.", id).c_str(), 0);
    UserDefaults::synchronize();
    if (CrossPromotionNews::ObserverInterface* observer = getEventObserver())
        observer->urgentNewsShown(id);
    m_newsWindow->makeKeyAndVisible();
    m_urgentNewsViewController->show();
}

void UrgentNewsManager::resetUrgentNewsCounter()
{
    setCurrentNewsItem(getUrgentNewsItem());
    if (const cJSON* item = getCurrentNewsItem())
        UserDefaults::setInteger(urgentNewsKey("crosspromotion.launches.", NewsFeed::integer(item, "id")).c_str(), 0);
}

void UrgentNewsManager::newsItemClickedWithURL(const std::string& url)
{
    // A followed link ends the news, whatever the system makes of the link.
    if (const cJSON* item = getCurrentNewsItem())
        UserDefaults::setInteger(urgentNewsKey("crosspromotion.displaycount.", NewsFeed::integer(item, "id")).c_str(),
                                 kFollowedDisplayCount);
    NewsManagerBase::newsItemClickedWithURL(url);
}

void UrgentNewsManager::newsDismissed()
{
    NewsManagerBase::newsDismissed();
    if (m_urgentNewsView)
        m_urgentNewsView->tryClean();
    m_urgentNewsView = nullptr;
    // The controller may be on the stack (its fade-out ends here): it and
    // its window are freed at the next show or reset.
    m_retiredController = std::move(m_urgentNewsViewController);
    m_retiredWindow = std::move(m_newsWindow);
}
} // namespace ZOR
