#pragma once

#include "CustomViewAnimator.h"
#include "InfoBadgeView.h"
#include "NewsManagerBase.h"

#include <memory>
#include <random>

// The info badge: a small promotional picture that slides in from a screen
// edge while the game shows its menus, drawn at random from the feed's items
// whose pictures are cached (weighted by their "probability"), avoiding the
// one shown last.

namespace ZOR
{
class InfoBadgeViewController;
class NewsWindow;

enum InfoBadgeAlignment : u64
{
    InfoBadgeAlignmentNone = 0,
    InfoBadgeAlignmentTop = 1,
    InfoBadgeAlignmentLeft = 2,
    InfoBadgeAlignmentBottom = 3,
    InfoBadgeAlignmentRight = 4,
};

class InfoBadgeManager final : public NewsManagerBase,
                               public CrossPromotionNews::InfoBadgeInterface,
                               public InfoBadgeDelegate,
                               public AnimationSource
{
public:
    // Draws redone at most this many times to avoid the badge shown last.
    static constexpr u32 kMaxRedraws = 32;

    static InfoBadgeManager* createInstance();
    // The instance, or null before the first createInstance.
    static InfoBadgeManager* getInstance();
    ~InfoBadgeManager() override;

    const char* getRequestTag() const override { return "infobadge"; }
    const char* getImageTag() const override { return "adImage"; }
    void startComponent() override { NewsManagerBase::startComponent(); }

    void setAlignment(u64 alignment) override { m_alignment = alignment; }
    u64 getAlignment() const override { return m_alignment; }
    void setOrigin(UIKit::CGPoint origin) { m_origin = origin; }
    UIKit::CGPoint getOrigin() const { return m_origin; }
    void setAnimator(std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator) override;
    const CrossPromotionNews::AnimatorInterface* getAnimator() const { return m_animator.get(); }
    CustomViewAnimator* getCustomAnimator() const;
    i32 getPreviousAd() const { return m_previousAd; }

    void parserFoundArray(const NewsList& list) override;
    // The weighted draw (null when no item can be shown).
    const cJSON* getInfoBadgeItem();
    // The seed of the draw (tests).
    void setRandomSeed(u32 seed) { m_random.seed(seed); }

    bool isVisible() const { return m_infoBadgeViewController != nullptr; }
    // Shows a badge (or brings back one sliding out): whether it did.
    bool showBadge();
    // Slides the badge out: false when it is already going.
    bool hideBadge();
    void showInfoBadge() override { showBadge(); }
    void hideInfoBadge() override { hideBadge(); }

    UIKit::CGSize getSourceSize() const override;
    void animationDidFinishReversed(bool reversed) override;
    void infoBadgeItemClickedWithURL(const std::string& url) override { newsItemClickedWithURL(url); }
    void newsDidDisappear() override;

    InfoBadgeViewController* getViewController() const { return m_infoBadgeViewController.get(); }
    InfoBadgeView* getInfoBadgeView() const { return m_infoBadgeView; }
    NewsWindow* getNewsWindow() const { return m_newsWindow.get(); }
    // The instance as the first call made it.
    void reset();

private:
    InfoBadgeManager();

    u64 m_alignment = 0;
    UIKit::CGPoint m_origin;
    std::unique_ptr<CrossPromotionNews::AnimatorInterface> m_animator;
    InfoBadgeView* m_infoBadgeView = nullptr;
    std::unique_ptr<InfoBadgeViewController> m_infoBadgeViewController;
    i32 m_previousAd = 0;
    std::unique_ptr<NewsWindow> m_newsWindow;
    std::unique_ptr<InfoBadgeViewController> m_retiredController;
    std::unique_ptr<NewsWindow> m_retiredWindow;
    bool m_platformTooOld = false;
    std::mt19937 m_random{std::random_device{}()};
};
} // namespace ZOR
