#include "adapters/Adapter_CrossPromotion_iOS/CrossPromotionNews.h"

namespace ZOR::CrossPromotionNews
{
namespace
{
Creator g_creator = nullptr;
}

void setCreator(Creator creator)
{
    g_creator = creator;
}

Creator getCreator()
{
    return g_creator;
}
} // namespace ZOR::CrossPromotionNews
