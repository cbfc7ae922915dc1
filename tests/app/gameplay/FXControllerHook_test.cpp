// The effect banks reach the effect controller's feedback names through the
// hook the gameplay layer installs.

#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/GameplayComponentRegistration.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
TEST(FXControllerHook, TheBankReadsTheControllersFeedbackNames)
{
    setFxControllerFeedbackNamesHook(nullptr);
    registerLinkAndTextBoxComponents(nullptr, nullptr);
    FxControllerFeedbackNamesHook hook = getFxControllerFeedbackNamesHook();
    ASSERT_NE(hook, nullptr);

    Actor_Template withController;
    auto* controller = new FXControllerComponent_Template();
    controller->m_feedbackTags.push_back(StringID("hit"));
    controller->m_feedbackTags.push_back(StringID("land"));
    withController.m_componentTemplates.push_back(new FxBankComponent_Template());
    withController.m_componentTemplates.push_back(controller);
    vector<StringID> names;
    hook(withController, names);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[0], StringID("hit"));
    EXPECT_EQ(names[1], StringID("land"));

    Actor_Template without;
    without.m_componentTemplates.push_back(new FxBankComponent_Template());
    names.clear();
    hook(without, names);
    EXPECT_TRUE(names.empty());
    setFxControllerFeedbackNamesHook(nullptr);
}
} // namespace
} // namespace ZOR
