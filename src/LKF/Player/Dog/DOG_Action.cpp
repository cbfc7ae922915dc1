#include "LKF/Player/Dog/DOG_Action.h"

namespace ZOR
{
} // namespace ZOR
