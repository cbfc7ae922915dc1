#include "adapters/Adapter_CrossPromotion_iOS/Adapter_CrossPromotion_iOS.h"

#include "core/log/Log.h"

namespace ZOR
{
void Adapter_CrossPromotion_iOS::applicationDidFinishLaunching()
{
    m_launched = true;
    ZOR_LOG_INFO("[CrossPromotion] launch noted; no promotion service on this host");
}
} // namespace ZOR
