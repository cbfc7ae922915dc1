#include "gameplay/Components/UI/TutorialTextComponent.h"

namespace ZOR
{
void TutorialTextComponent::show(LocalisationId textId, i32 padType)
{
    m_textId = textId;
    m_padType = padType;
    m_shown = true;
}

void TutorialTextComponent::hide()
{
    m_textId = LocalisationId::Invalid;
    m_shown = false;
}
} // namespace ZOR
