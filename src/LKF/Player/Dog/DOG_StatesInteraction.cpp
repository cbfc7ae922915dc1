#include "LKF/Player/Dog/DOG_StatesInteraction.h"

namespace ZOR
{
} // namespace ZOR
