#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionManager.h"

namespace ZOR
{
QD2_DigRegionManager::QD2_DigRegionManager()
{
    _instance = this;
}

QD2_DigRegionManager::~QD2_DigRegionManager() = default;
} // namespace ZOR
