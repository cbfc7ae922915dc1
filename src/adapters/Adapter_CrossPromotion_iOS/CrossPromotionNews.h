#pragma once

#include "core/types.h"

#include <memory>

// What the cross-promotion adapter uses of the news library (urgent news, the
// info badge and the web-news page). The library sits in the mobile layer,
// above the adapters: at start-up that layer installs a creator here, and the
// adapter asks it for the library's components. Without a creator the adapter
// starts nothing and every request is ignored.

namespace ZOR::CrossPromotionNews
{
// Receives the library's user-interaction reports (main thread). 'url' is
// UTF-8 text and may be null.
class ObserverInterface
{
public:
    virtual ~ObserverInterface() = default;
    virtual void loadingNewsForCrossPromotion(const char* requestTag) = 0;
    virtual void webNewsShown() = 0;
    virtual void webNewsOpenURL(const char* url) = 0;
    virtual void urgentNewsShown(i32 newsId) = 0;
    virtual void urgentNewsContinuedToURL(const char* url) = 0;
    virtual void urgentNewsUserClosed() = 0;
    virtual void infoBadgeShownForNewsId(i32 newsId) = 0;
    virtual void infoBadgeContinuedToURL(const char* url) = 0;
};

// A component fed by a JSON feed from the cross-promotion server.
class FeedComponentInterface
{
public:
    virtual ~FeedComponentInterface() = default;
    virtual void setUniversalURLs(const char* phoneURL, const char* tabletURL) = 0;
    virtual void setMinimumUpdateIntervalSeconds(i32 seconds) = 0;
    virtual void startComponent() = 0;
    virtual void fetchNewsFromServer() = 0;
};

class UrgentNewsInterface : public virtual FeedComponentInterface
{
public:
    virtual void showUrgentNewsDialog() = 0;
};

// Moves the info badge in and out.
class AnimatorInterface
{
public:
    virtual ~AnimatorInterface() = default;
    virtual void setAnimationLength(f32 seconds) = 0;
};

class InfoBadgeInterface : public virtual FeedComponentInterface
{
public:
    // 1 top, 2 left, 3 bottom, 4 right.
    virtual void setAlignment(u64 alignment) = 0;
    // The badge keeps the animator.
    virtual void setAnimator(std::unique_ptr<AnimatorInterface> animator) = 0;
    virtual void showInfoBadge() = 0;
    virtual void hideInfoBadge() = 0;
};

class WebNewsInterface
{
public:
    virtual ~WebNewsInterface() = default;
    virtual void showWebNews() = 0;
    virtual bool isVisible() = 0;
    virtual void fetchNewsFromServer() = 0;
};

// The library as a whole. Its components are shared and live for the rest of
// the process: the adapter never deletes them.
class LibraryInterface
{
public:
    virtual ~LibraryInterface() = default;
    // The one shared instance of each component (created on first call).
    virtual UrgentNewsInterface* urgentNewsManager() = 0;
    virtual InfoBadgeInterface* infoBadgeManager() = 0;
    virtual WebNewsInterface* webNews() = 0;
    virtual std::unique_ptr<AnimatorInterface> createSlideInAnimator() = 0;
    virtual void setupReachability() = 0;
    // The observer every component reports to (not owned; null removes it).
    virtual void setEventObserver(ObserverInterface* observer) = 0;
};

// Answers the library, or null when there is none.
using Creator = LibraryInterface* (*)();
void setCreator(Creator creator);
Creator getCreator();
} // namespace ZOR::CrossPromotionNews
