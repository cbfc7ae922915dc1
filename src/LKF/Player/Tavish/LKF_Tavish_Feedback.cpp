#include "LKF/Player/Tavish/LKF_Tavish.h"

namespace ZOR
{
void LKF_Tavish::s_Feedback::enableFeedback()
{
    disabled = false;
    bumping = false;
}

void LKF_Tavish::s_Feedback::disableFeedback(bool)
{
    disabled = true;
}

bool LKF_Tavish::s_Feedback::isFadeEnded() const
{
    return disabled;
}

bool LKF_Tavish::s_Feedback::canRemoveFeedback() const
{
    return false;
}

void LKF_Tavish::s_Feedback::resetScale() {}

void LKF_Tavish::s_Feedback::BumpFeedback(f32) {}

void LKF_Tavish::displayFeedback(Actor*, bool) {}

bool LKF_Tavish::foundFeedbackTarget()
{
    return false;
}

void LKF_Tavish::updateFeedback(f32) {}

void LKF_Tavish::clearFeedbacks(bool) {}

bool LKF_Tavish::displayBubblesForcedOnScreen(ActorRef, const AABB&)
{
    return false;
}

void LKF_Tavish::removeBubblesForcedOnScreen(ActorRef) {}

void LKF_Tavish::updateBubblesForcedOnScreen() {}

void LKF_Tavish::colorFade_AddRequest(u32, const Color&, f32) {}

void LKF_Tavish::colorFade_AddRequest(u32, const Color&, f32, f32) {}

void LKF_Tavish::colorFade_RemoveRequest(u32) {}

void LKF_Tavish::ColorFade_Update(f32) {}

void LKF_Tavish::ShellsShadowing_Update() {}

void LKF_Tavish::updateWarningFlare(f32) {}

void LKF_Tavish::updateGMat() {}

void LKF_Tavish::updateWaterRegion() {}

void LKF_Tavish::displayHUDBalistic(bool) {}
} // namespace ZOR
