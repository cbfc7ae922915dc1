#pragma once

#include "core/TemplateSingleton.h"
#include "core/string/String8.h"
#include "core/types.h"

// Cross-promotion: the platform class reports which of the advertisement,
// catalogue and promotion contents are ready and which promotion the user
// opened; the base turns the platform's tracking tags into the state changes
// below and broadcasts the promotion event each tag stands for
// (EventCrossPromotion: origin, user action, promotion name) through the
// event manager, keeping the last one for inspection.

namespace ZOR
{
namespace online
{
enum CrossPromotionEnum : u32
{
    CrossPromotion_None = 0,
    CrossPromotion_NewsOpened = 1,
    CrossPromotion_NewsClosed = 2,
    CrossPromotion_PromotionOpened = 3,
    CrossPromotion_Reserved4 = 4,
    CrossPromotion_CatalogPromotionOpened = 5,
    CrossPromotion_CatalogClosed = 6,
    CrossPromotion_Reserved7 = 7,
    CrossPromotion_AdvertisementOpened = 8,
    CrossPromotion_AdvertisementHidden = 9,
};
} // namespace online

class CrossPromotionAdapter : public TemplateSingleton<CrossPromotionAdapter>
{
public:
    // The promotion event a tracking tag stands for.
    struct TrackingEvent
    {
        i32 origin = 0;
        i32 userAction = 0;
        String8 promotionName;
    };

    // Becomes the instance.
    CrossPromotionAdapter();
    virtual ~CrossPromotionAdapter();

    CrossPromotionAdapter(const CrossPromotionAdapter&) = delete;
    CrossPromotionAdapter& operator=(const CrossPromotionAdapter&) = delete;

    virtual void applicationDidFinishLaunching() {}
    virtual void applicationWillResignActive() {}
    virtual void applicationDidBecomeActive() {}
    virtual void updateContent() {}
    virtual void setAdvertisementVisibility(bool visible) { (void)visible; }
    virtual void displayCatalog() {}
    virtual void displayPromotion() {}
    virtual void setURLCrossPromo(char* url) { (void)url; }
    virtual bool isWebNewsVisible() { return false; }

    // 1: waiting for the news to close; 2: with no pending promotion, news
    // closed (origin 1, action 1), then cleared; 3: promotion opened from the
    // news (1, 2, name), nothing cleared; 5 and 8: (2, 2, name), cleared;
    // 6: (2, 1), cleared; other kinds: nothing. The pending name is the last
    // cross-promotion URL the platform reported.
    void sendTrackingTag(online::CrossPromotionEnum kind);
    // When the catalogue is ready, the news were being waited for and are no
    // longer visible: stops waiting and sends tag 2.
    void update();

    bool isAdvertisementReady() const { return m_advertisementReady; }
    bool isCatalogReady() const { return m_catalogReady; }
    bool isPromotionReady() const { return m_promotionReady; }
    const String8& getPendingPromotion() const { return m_pendingPromotion; }
    void setPendingPromotion(const String8& name) { m_pendingPromotion = name; }
    bool isWaitingForNewsClose() const { return m_waitingForNewsClose; }

    // Which news components the platform uses (all off until it launches).
    bool isInfobadgeActive() const { return m_activateInfobadge; }
    bool isWebNewsActive() const { return m_activateWebNews; }
    bool isUrgentNewsActive() const { return m_activateUrgentNews; }

    // How many tracking tags were sent, of whatever kind, and the last one.
    u32 getTrackingTagCount() const { return m_trackingTagCount; }
    online::CrossPromotionEnum getLastTrackingTag() const { return m_lastTrackingTag; }

    // How many promotion events tracking tags broadcast, and the last one.
    u32 getTrackingEventCount() const { return m_trackingEventCount; }
    const TrackingEvent& getLastTrackingEvent() const { return m_lastTrackingEvent; }

protected:
    void recordTrackingEvent(i32 origin, i32 userAction, const String8& name);
    void clearPending();

    bool m_advertisementReady = false;
    bool m_catalogReady = false;
    bool m_promotionReady = false;
    String8 m_pendingPromotion;
    bool m_waitingForNewsClose = false;
    bool m_activateInfobadge = false;
    bool m_activateWebNews = false;
    bool m_activateUrgentNews = false;
    u32 m_trackingTagCount = 0;
    online::CrossPromotionEnum m_lastTrackingTag = online::CrossPromotion_None;
    u32 m_trackingEventCount = 0;
    TrackingEvent m_lastTrackingEvent;
};
} // namespace ZOR
