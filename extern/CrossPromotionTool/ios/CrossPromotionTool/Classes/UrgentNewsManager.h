#pragma once

#include "NewsManagerBase.h"

// The urgent-news component: a modal news dialog, shown on request when the
// feed holds a news item.

namespace ZOR
{
class UrgentNewsManager final : public NewsManagerBase, public CrossPromotionNews::UrgentNewsInterface
{
public:
    // The one shared instance, created on first call.
    static UrgentNewsManager* createInstance();

    const char* getRequestTag() const override { return "urgentnews"; }
    const char* getImageTag() const override { return "imageUrlDlg"; }

    // Without a news item nothing is shown.
    void showUrgentNewsDialog() override;
    bool isDialogShown() const { return m_dialogShown; }
    void setNewsCount(u32 count) { m_newsCount = count; }
    // The instance as the first call made it.
    void reset();

private:
    UrgentNewsManager() = default;

    u32 m_newsCount = 0;
    bool m_dialogShown = false;
};
} // namespace ZOR
