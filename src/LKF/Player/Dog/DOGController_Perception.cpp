#include "LKF/Player/Dog/DOGController.h"

namespace ZOR
{
} // namespace ZOR
