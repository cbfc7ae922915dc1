#pragma once

#include "InfoBadgeView.h"
#include "NewsViewController.h"

#include <memory>

// Places the info badge against its edge in its own overlay window, which
// lets every touch outside the badge through to the game.

namespace ZOR
{
class InfoBadgeManager;

class InfoBadgeViewController final : public NewsViewController
{
public:
    InfoBadgeViewController(NewsWindow* window, InfoBadgeManager& manager);

    InfoBadgeView* infoBadgeView() const { return m_infoBadgeView.get(); }
    bool passTouchesThroughBackground() const override { return true; }
    void show();
    void hideDialog();
    void alertDidFadeOut();
    UIKit::CGPoint viewOrigin() const { return m_viewOrigin; }
    void setViewOrigin(UIKit::CGPoint origin) { m_viewOrigin = origin; }

private:
    InfoBadgeManager& m_manager;
    std::unique_ptr<InfoBadgeView> m_infoBadgeView;
    UIKit::CGPoint m_viewOrigin;
};
} // namespace ZOR
