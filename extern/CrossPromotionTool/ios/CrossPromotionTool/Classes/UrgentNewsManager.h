#pragma once

#include "NewsManagerBase.h"
#include "UrgentNewsView.h"

#include <memory>

// The urgent-news component: a full-screen dialog with the first news item's
// picture and link buttons. The feed says how often it may be shown and
// after how many requests; the counters are kept per news id in the user
// defaults.

namespace ZOR
{
class NewsWindow;
class UrgentNewsViewController;

class UrgentNewsManager final : public NewsManagerBase,
                                public CrossPromotionNews::UrgentNewsInterface,
                                public UrgentNewsDelegate
{
public:
    // Display count of a news whose link was followed.
    static constexpr i64 kFollowedDisplayCount = 123456;

    // The one shared instance, created on first call.
    static UrgentNewsManager* createInstance();
    // The instance, or null before the first createInstance.
    static UrgentNewsManager* getInstance();
    ~UrgentNewsManager() override;

    const char* getRequestTag() const override { return "urgentnews"; }
    const char* getImageTag() const override { return "imageUrlDlg"; }
    void startComponent() override { NewsManagerBase::startComponent(); }

    void parserFoundArray(const NewsList& list) override;
    const cJSON* getUrgentNewsItem() const;
    bool canUrgentNewsBeShown(const cJSON* item) const;
    bool checkLaunchCount(const cJSON* item);
    void showUrgentNewsDialog() override;
    void resetUrgentNewsCounter();

    void newsItemClickedWithURL(const std::string& url) override;
    void newsDismissed() override;

    bool isDialogShown() const { return m_urgentNewsViewController != nullptr; }
    UrgentNewsViewController* getViewController() const { return m_urgentNewsViewController.get(); }
    UrgentNewsView* getUrgentNewsView() const { return m_urgentNewsView; }
    NewsWindow* getNewsWindow() const { return m_newsWindow.get(); }
    // The instance as the first call made it (the dialog closed at once).
    void reset();

private:
    UrgentNewsManager();

    UrgentNewsView* m_urgentNewsView = nullptr;
    std::unique_ptr<UrgentNewsViewController> m_urgentNewsViewController;
    std::unique_ptr<NewsWindow> m_newsWindow;
    std::unique_ptr<UrgentNewsViewController> m_retiredController;
    std::unique_ptr<NewsWindow> m_retiredWindow;
};
} // namespace ZOR
