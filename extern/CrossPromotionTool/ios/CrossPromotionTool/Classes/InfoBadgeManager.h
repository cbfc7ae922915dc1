#pragma once

#include "NewsManagerBase.h"

#include <memory>

// The info badge: a small promotional picture that slides in from a screen
// edge while the game shows its menus.

namespace ZOR
{
class InfoBadgeManager final : public NewsManagerBase, public CrossPromotionNews::InfoBadgeInterface
{
public:
    static InfoBadgeManager* createInstance();

    const char* getRequestTag() const override { return "infobadge"; }
    const char* getImageTag() const override { return "adImage"; }

    void setAlignment(u64 alignment) override { m_alignment = alignment; }
    u64 getAlignment() const { return m_alignment; }
    void setAnimator(std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator) override;
    const CrossPromotionNews::AnimatorInterface* getAnimator() const { return m_animator.get(); }

    // The badge is wanted on screen from show to hide; it appears once the
    // feed holds a news item.
    void showInfoBadge() override { m_wanted = true; }
    void hideInfoBadge() override { m_wanted = false; }
    bool isBadgeWanted() const { return m_wanted; }
    // The instance as the first call made it.
    void reset();

private:
    InfoBadgeManager() = default;

    u64 m_alignment = 0;
    std::unique_ptr<CrossPromotionNews::AnimatorInterface> m_animator;
    bool m_wanted = false;
};
} // namespace ZOR
