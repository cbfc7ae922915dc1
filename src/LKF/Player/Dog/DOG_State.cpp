#include "LKF/Player/Dog/DOG_State.h"

namespace ZOR
{
} // namespace ZOR
