#pragma once

#include "engine/CrossPromotion/CrossPromotionAdapter.h"

// Cross-promotion adapter of the iOS build. The promotion service is not
// reachable from a Linux host: nothing becomes ready, and the launch and
// activity notices are counted.

namespace ZOR
{
class Adapter_CrossPromotion_iOS : public CrossPromotionAdapter
{
public:
    Adapter_CrossPromotion_iOS() = default;
    ~Adapter_CrossPromotion_iOS() override = default;

    void applicationDidFinishLaunching() override;
    void applicationWillResignActive() override { ++m_resignCount; }
    void applicationDidBecomeActive() override { ++m_activeCount; }

    bool hasFinishedLaunching() const { return m_launched; }
    u32 getResignCount() const { return m_resignCount; }
    u32 getActiveCount() const { return m_activeCount; }

private:
    bool m_launched = false;
    u32 m_resignCount = 0;
    u32 m_activeCount = 0;
};
} // namespace ZOR
