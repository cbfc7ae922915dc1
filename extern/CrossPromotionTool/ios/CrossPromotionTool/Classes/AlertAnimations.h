#pragma once

#include "platform/uikit/UIKit.h"

// The urgent-news dialog's entrance: a short scale bounce of the picture and
// a fade-in of the dark background.

namespace ZOR::AlertAnimations
{
constexpr f64 kDuration = 0.2555;

void doPopInAnimation(UIKit::UIView& view, UIKit::CAAnimationDelegate* delegate = nullptr);
void doFadeInAnimation(UIKit::UIView& view, UIKit::CAAnimationDelegate* delegate = nullptr);
} // namespace ZOR::AlertAnimations
