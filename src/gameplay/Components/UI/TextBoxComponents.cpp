#include "gameplay/Components/UI/TextBoxComponents.h"

#include "engine/actors/ActorComponentHooks.h"

namespace ZOR
{
namespace
{
void uiTextBoxSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<UITextBox*>(component)->setAlpha(alpha);
}

void uiTextBoxSetColor(ActorComponent* component, const Color& color)
{
    static_cast<UITextBox*>(component)->setColor(color);
}

void textBoxSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<TextBoxComponent*>(component)->m_alpha = alpha;
}

void textBoxSetColor(ActorComponent* component, const Color& color)
{
    static_cast<TextBoxComponent*>(component)->setColor(color);
}
} // namespace

void installTextBoxColorReceivers()
{
    ColorAlphaReceiver uiTextBox;
    uiTextBox.classId = UITextBox::GetClassCRCStatic();
    uiTextBox.setAlpha = &uiTextBoxSetAlpha;
    uiTextBox.setColor = &uiTextBoxSetColor;
    addColorAlphaReceiver(uiTextBox);

    ColorAlphaReceiver textBox;
    textBox.classId = TextBoxComponent::GetClassCRCStatic();
    textBox.setAlpha = &textBoxSetAlpha;
    textBox.setColor = &textBoxSetColor;
    addColorAlphaReceiver(textBox);
}
} // namespace ZOR
