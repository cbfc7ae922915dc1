#include "engine/CrossPromotion/CrossPromotionAdapter.h"

#include "core/log/Log.h"
#include "engine/events/EventManager.h"
#include "engine/events/GameFlowEvents.h"
#include "engine/singleton/Singletons.h"

namespace ZOR
{
CrossPromotionAdapter::CrossPromotionAdapter()
{
    _instance = this;
}

CrossPromotionAdapter::~CrossPromotionAdapter() = default;

void CrossPromotionAdapter::recordTrackingEvent(i32 origin, i32 userAction, const String8& name)
{
    ++m_trackingEventCount;
    m_lastTrackingEvent.origin = origin;
    m_lastTrackingEvent.userAction = userAction;
    m_lastTrackingEvent.promotionName = name;
    ZOR_LOG_INFO("[CrossPromotion] tracking event origin %d action %d promotion \"%s\"", origin, userAction,
                 name.cStr());
    EventManager* events = Singletons::m_this ? Singletons::m_this->m_eventManager : nullptr;
    if (!events)
        return;
    EventCrossPromotion event;
    event.setOrigin(origin);
    event.setUserAction(userAction);
    event.setPromotionName(name);
    events->broadcastEvent(&event);
}

void CrossPromotionAdapter::clearPending()
{
    m_pendingPromotion.clear();
    m_waitingForNewsClose = false;
}

void CrossPromotionAdapter::sendTrackingTag(online::CrossPromotionEnum kind)
{
    const String8 empty;
    ++m_trackingTagCount;
    m_lastTrackingTag = kind;
    switch (kind)
    {
    case 1:
        m_waitingForNewsClose = true;
        break;
    case 2:
        if (m_pendingPromotion.isEmpty())
            recordTrackingEvent(1, 1, empty);
        clearPending();
        break;
    case 3:
        recordTrackingEvent(1, 2, m_pendingPromotion);
        break;
    case 5:
    case 8:
        recordTrackingEvent(2, 2, m_pendingPromotion);
        clearPending();
        break;
    case 6:
        recordTrackingEvent(2, 1, empty);
        clearPending();
        break;
    default:
        break;
    }
}

void CrossPromotionAdapter::update()
{
    if (m_catalogReady && m_waitingForNewsClose && !isWebNewsVisible())
    {
        m_waitingForNewsClose = false;
        sendTrackingTag(online::CrossPromotion_NewsClosed);
    }
}
} // namespace ZOR
