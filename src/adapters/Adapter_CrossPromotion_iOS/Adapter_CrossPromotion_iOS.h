#pragma once

#include "core/string/String8.h"
#include "engine/CrossPromotion/CrossPromotionAdapter.h"

#include <memory>

// Cross-promotion adapter of the iOS build: drives the news library (urgent
// news and the info badge; the web-news page is not used on this platform, the
// catalogue opens in the system browser) and turns the library's reports into
// tracking tags. The library is reached through the creator the mobile layer
// installs (CrossPromotionNews.h); the feeds are read from the server named by
// the host's crossPromotionServer option (empty: nothing is fetched).

namespace ZOR
{
namespace CrossPromotionNews
{
class LibraryInterface;
class UrgentNewsInterface;
class InfoBadgeInterface;
class WebNewsInterface;
class ObserverInterface;
} // namespace CrossPromotionNews

class Adapter_CrossPromotion_iOS : public CrossPromotionAdapter
{
public:
    // Paths of the feeds and of the catalogue page on the server.
    static constexpr const char* kUrgentNewsPhonePath = "/news_larkfall.json";
    static constexpr const char* kUrgentNewsTabletPath = "/news_larkfall_ipad.json";
    static constexpr const char* kInfoBadgePhonePath = "/infobadge/infobadge_larkfall.json";
    static constexpr const char* kInfoBadgeTabletPath = "/infobadge/infobadge_larkfall_ipad.json";
    static constexpr const char* kCatalogPath = "/moregames/moregames_general.html";
    static constexpr i32 kUpdateIntervalSeconds = 3600;
    static constexpr u64 kInfoBadgeAlignment = 4; // right edge
    static constexpr f32 kSlideInLength = 0.5f;

    Adapter_CrossPromotion_iOS();
    // The library's components live on; only the observer is withdrawn.
    ~Adapter_CrossPromotion_iOS() override;

    void applicationDidFinishLaunching() override;
    void applicationWillResignActive() override {}
    void applicationDidBecomeActive() override {}
    void updateContent() override;
    void setAdvertisementVisibility(bool visible) override;
    void displayCatalog() override;
    void displayPromotion() override;
    void setURLCrossPromo(char* url) override;
    bool isWebNewsVisible() override;

    // The server address joined with a path ("" while no server is set).
    static String8 serverURL(const char* path);

    // The observer the library reports to (null before launch).
    CrossPromotionNews::ObserverInterface* getEventObserver() const { return m_observer.get(); }

private:
    void startComponents();

    CrossPromotionNews::LibraryInterface* m_library = nullptr;
    CrossPromotionNews::UrgentNewsInterface* m_urgentNews = nullptr;
    CrossPromotionNews::InfoBadgeInterface* m_infoBadge = nullptr;
    CrossPromotionNews::WebNewsInterface* m_webNews = nullptr;
    std::unique_ptr<CrossPromotionNews::ObserverInterface> m_observer;
};
} // namespace ZOR
