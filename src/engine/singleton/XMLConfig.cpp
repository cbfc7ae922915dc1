#include "engine/singleton/XMLConfig.h"

namespace ZOR
{
XMLConfig::XMLConfig() = default;
} // namespace ZOR
