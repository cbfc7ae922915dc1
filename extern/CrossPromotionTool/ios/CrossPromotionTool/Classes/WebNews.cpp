#include "WebNews.h"

#include "core/log/Log.h"

namespace ZOR
{
WebNews* WebNews::createInstance()
{
    static WebNews instance;
    return &instance;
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
