// The player controller: the dig-region queries.

#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
QD2_DigRegionComponent* LKF_Tavish::isInDigArea(f32)
{
    return nullptr;
}

bool LKF_Tavish::isDiggableAround(QD2_DigRegionComponent*)
{
    return false;
}

bool LKF_Tavish::isDiggable(QD2_DigRegionComponent*, u32)
{
    return false;
}
} // namespace ZOR
