#pragma once

#include "NewsViewController.h"
#include "UrgentNewsView.h"

#include <memory>

// Presents the urgent-news dialog in its own overlay window over a darkened
// screen, and fades it out.

namespace ZOR
{
class UrgentNewsViewController final : public NewsViewController
{
public:
    static constexpr f64 kFadeOutSeconds = 0.5;

    explicit UrgentNewsViewController(NewsWindow* window);
    ~UrgentNewsViewController() override;

    UrgentNewsView* urgentNewsView() const { return m_urgentNewsView.get(); }
    bool passTouchesThroughBackground() const override { return false; }
    void show();
    // Fades out; alertDidFadeOut follows after kFadeOutSeconds.
    void hideDialog();
    void alertDidFadeOut();
    bool isFading() const { return m_fadeTimer != 0; }

private:
    std::unique_ptr<UrgentNewsView> m_urgentNewsView;
    u64 m_fadeTimer = 0;
};
} // namespace ZOR
