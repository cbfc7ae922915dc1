#include "LKF/Player/Dog/DOG_ActionsInteraction.h"

namespace ZOR
{
} // namespace ZOR
