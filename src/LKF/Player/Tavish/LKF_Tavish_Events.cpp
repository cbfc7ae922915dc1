#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::onEvent(Event* event)
{
    ActorComponent::onEvent(event);
}
} // namespace ZOR
