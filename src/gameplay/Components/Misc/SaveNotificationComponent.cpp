#include "gameplay/Components/Misc/SaveNotificationComponent.h"

namespace ZOR
{
void SaveNotificationComponent::show()
{
    m_shown = true;
    m_displayTimer = 0.0f;
}

void SaveNotificationComponent::hide()
{
    m_shown = false;
    m_displayTimer = IdleTimer;
}
} // namespace ZOR
