#include "adapters/Adapter_CrossPromotion_iOS/Adapter_CrossPromotion_iOS.h"

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"
#include "core/log/Log.h"
#include "engine/AdaptersInterfaces/SystemAdapter.h"
#include "platform/shell/ShellOptions.h"

#include <cstring>

namespace ZOR
{
namespace
{
// The library's reports as tracking tags; a URL is stored before its tag.
class CrossEventHandler final : public CrossPromotionNews::ObserverInterface
{
public:
    explicit CrossEventHandler(Adapter_CrossPromotion_iOS& adapter) : m_adapter(adapter) {}

    void loadingNewsForCrossPromotion(const char*) override {}
    void webNewsShown() override {}
    void webNewsOpenURL(const char* url) override { continued(url, online::CrossPromotion_PromotionOpened); }
    void urgentNewsShown(i32) override { m_adapter.sendTrackingTag(online::CrossPromotion_Reserved4); }
    void urgentNewsContinuedToURL(const char* url) override
    {
        continued(url, online::CrossPromotion_CatalogPromotionOpened);
    }
    void urgentNewsUserClosed() override { m_adapter.sendTrackingTag(online::CrossPromotion_CatalogClosed); }
    void infoBadgeShownForNewsId(i32) override { m_adapter.sendTrackingTag(online::CrossPromotion_Reserved7); }
    void infoBadgeContinuedToURL(const char* url) override
    {
        continued(url, online::CrossPromotion_AdvertisementOpened);
    }

private:
    void continued(const char* url, online::CrossPromotionEnum tag)
    {
        m_adapter.setURLCrossPromo(const_cast<char*>(url));
        m_adapter.sendTrackingTag(tag);
    }

    Adapter_CrossPromotion_iOS& m_adapter;
};
} // namespace

Adapter_CrossPromotion_iOS::Adapter_CrossPromotion_iOS() = default;

Adapter_CrossPromotion_iOS::~Adapter_CrossPromotion_iOS()
{
    if (m_library && m_observer)
        m_library->setEventObserver(nullptr);
}

String8 Adapter_CrossPromotion_iOS::serverURL(const char* path)
{
    const char* server = ShellPlatform::options().crossPromotionServer;
    u32 length = static_cast<u32>(std::strlen(server));
    if (length == 0)
        return String8();
    while (length > 0 && server[length - 1] == '/')
        --length;
    String8 url(server, length);
    url += path;
    return url;
}

void Adapter_CrossPromotion_iOS::applicationDidFinishLaunching()
{
    m_activateInfobadge = true;
    m_activateWebNews = false;
    m_activateUrgentNews = true;
    ZOR_LOG_INFO("@@@@@ m_activateUrgentNews  @@@@@@");
    const CrossPromotionNews::Creator creator = CrossPromotionNews::getCreator();
    m_library = creator ? creator() : nullptr;
    if (!m_library)
    {
        ZOR_LOG_WARNING("[CrossPromotion] no news library: urgent news and the info badge are off");
        return;
    }
    if (ShellPlatform::options().crossPromotionServer[0] == '\0')
        ZOR_LOG_INFO("[CrossPromotion] no cross-promotion server set: no feed is fetched");
    startComponents();
}

void Adapter_CrossPromotion_iOS::startComponents()
{
    m_urgentNews = m_library->urgentNewsManager();
    if (m_urgentNews)
    {
        m_urgentNews->setUniversalURLs(serverURL(kUrgentNewsPhonePath).cStr(), serverURL(kUrgentNewsTabletPath).cStr());
        m_urgentNews->setMinimumUpdateIntervalSeconds(kUpdateIntervalSeconds);
        m_urgentNews->startComponent();
    }
    if (!m_activateInfobadge)
        return;
    ZOR_LOG_INFO("@@@@@ m_activateInfobadge  @@@@@@");
    m_infoBadge = m_library->infoBadgeManager();
    if (m_infoBadge)
    {
        m_infoBadge->setUniversalURLs(serverURL(kInfoBadgePhonePath).cStr(), serverURL(kInfoBadgeTabletPath).cStr());
        m_infoBadge->setMinimumUpdateIntervalSeconds(kUpdateIntervalSeconds);
        m_infoBadge->setAlignment(kInfoBadgeAlignment);
        std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator = m_library->createSlideInAnimator();
        if (animator)
        {
            animator->setAnimationLength(kSlideInLength);
            m_infoBadge->setAnimator(std::move(animator));
        }
        m_infoBadge->startComponent();
    }
    m_library->setupReachability();
    m_observer = std::make_unique<CrossEventHandler>(*this);
    m_library->setEventObserver(m_observer.get());
}

void Adapter_CrossPromotion_iOS::updateContent()
{
    if (m_activateWebNews && m_webNews)
        m_webNews->fetchNewsFromServer();
    if (m_activateUrgentNews && m_urgentNews)
        m_urgentNews->fetchNewsFromServer();
    if (m_activateInfobadge && m_infoBadge)
        m_infoBadge->fetchNewsFromServer();
}

void Adapter_CrossPromotion_iOS::setAdvertisementVisibility(bool visible)
{
    if (!m_activateInfobadge || !m_infoBadge)
        return;
    ZOR_LOG_INFO("@@@@@ Adapter_CrossPromotion_iOS::setAdvertisementVisibility  @@@@@@");
    if (visible)
    {
        m_infoBadge->showInfoBadge();
        return;
    }
    sendTrackingTag(online::CrossPromotion_AdvertisementHidden);
    m_infoBadge->hideInfoBadge();
}

void Adapter_CrossPromotion_iOS::displayCatalog()
{
    if (m_activateWebNews)
    {
        if (m_webNews)
            m_webNews->showWebNews();
        return;
    }
    const String8 url = serverURL(kCatalogPath);
    if (url.isEmpty())
    {
        ZOR_LOG_WARNING("[CrossPromotion] no cross-promotion server set: the catalogue is not opened");
        return;
    }
    if (SystemAdapter* system = SystemAdapter::getptr())
        system->openURL(url);
}

void Adapter_CrossPromotion_iOS::displayPromotion()
{
    if (m_activateUrgentNews && m_urgentNews)
        m_urgentNews->showUrgentNewsDialog();
}

void Adapter_CrossPromotion_iOS::setURLCrossPromo(char* url)
{
    if (!url || !*url)
        m_pendingPromotion.clear();
    else
        m_pendingPromotion = String8(url);
}

bool Adapter_CrossPromotion_iOS::isWebNewsVisible()
{
    return m_webNews && m_webNews->isVisible();
}
} // namespace ZOR
