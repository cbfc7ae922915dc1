#pragma once

#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"

// The versioned web news page. Never visible until its page is built.

namespace ZOR
{
class WebNews final : public CrossPromotionNews::WebNewsInterface
{
public:
    static WebNews* createInstance();
    // The instance, or null before the first createInstance.
    static WebNews* existingInstance();
    void afterReconnect() {}

    const char* getRequestTag() const { return "webnews"; }
    void showWebNews() override;
    bool isVisible() override { return false; }
    void fetchNewsFromServer() override;

private:
    WebNews() = default;
};
} // namespace ZOR
