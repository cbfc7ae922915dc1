#pragma once

#include "core/object/ObjectRef.h"
#include "core/types.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <initializer_list>

// The bottom box of the HUD screens (diaries, clues): its texts and its
// render box take the fade's alpha; the alpha rises by 0.75 a second while
// rising and drops to 0 otherwise, and the fade ends once it leaves [0, 1].

namespace ZOR
{
inline void stepHudBottomFade(std::initializer_list<ActorRef> texts, const ActorRef& renderBox, f32& alpha, bool rising,
                              bool& fading, f32 dt)
{
    for (const ActorRef& ref : texts)
        if (const Actor* actor = ref.getActor())
            if (UITextBox* box = actor->GetComponent<UITextBox>())
                box->setAlpha(alpha);
    if (const Actor* actor = renderBox.getActor())
        if (RenderBoxComponent* box = actor->GetComponent<RenderBoxComponent>())
            box->setAlpha(alpha);
    if (rising)
        alpha += 0.75f * dt;
    else
        alpha = 0.0f;
    if (alpha > 1.0f || alpha < 0.0f)
        fading = false;
}
} // namespace ZOR
