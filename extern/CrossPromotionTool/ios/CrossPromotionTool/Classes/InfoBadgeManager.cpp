#include "InfoBadgeManager.h"

namespace ZOR
{
InfoBadgeManager* InfoBadgeManager::createInstance()
{
    static InfoBadgeManager instance;
    return &instance;
}

void InfoBadgeManager::reset()
{
    resetFeed();
    m_alignment = 0;
    m_animator.reset();
    m_wanted = false;
}

void InfoBadgeManager::setAnimator(std::unique_ptr<CrossPromotionNews::AnimatorInterface> animator)
{
    m_animator = std::move(animator);
}
} // namespace ZOR
