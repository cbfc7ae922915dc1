#include "WebNews.h"

#include "core/log/Log.h"

namespace ZOR
{
namespace
{
WebNews* g_webNewsInstance = nullptr;
}

WebNews* WebNews::createInstance()
{
    if (!g_webNewsInstance)
        g_webNewsInstance = new WebNews();
    return g_webNewsInstance;
}

WebNews* WebNews::existingInstance()
{
    return g_webNewsInstance;
}

void WebNews::showWebNews()
{
    ZOR_LOG_INFO("[CrossPromotion] webnews: no page to show");
}

void WebNews::fetchNewsFromServer()
{
    ZOR_LOG_INFO("[CrossPromotion] webnews: no feed");
}
} // namespace ZOR
