#include "LKF/Components/LKF_ComicsTextBoxComponent.h"

#include "LKF/GPE/GenericDetectorComponent.h"
#include "engine/actors/ActorComponentHooks.h"

namespace ZOR
{
namespace
{
void comicsSetAlpha(ActorComponent* component, f32 alpha)
{
    static_cast<LKF_ComicsTextBoxComponent*>(component)->m_alpha = alpha;
}

void comicsSetColor(ActorComponent* component, const Color& color)
{
    static_cast<LKF_ComicsTextBoxComponent*>(component)->setColor(color);
}
} // namespace

void installLKFComponentHooks()
{
    ColorAlphaReceiver receiver;
    receiver.classId = LKF_ComicsTextBoxComponent::GetClassCRCStatic();
    receiver.setAlpha = &comicsSetAlpha;
    receiver.setColor = &comicsSetColor;
    addColorAlphaReceiver(receiver);
    installGenericDetectorHooks();
}
} // namespace ZOR
