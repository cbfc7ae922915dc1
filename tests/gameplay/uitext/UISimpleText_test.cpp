// The simple text: its values reach the actor's UI text box once per
// activation, with the box scaled by the actor and the box's overrides kept.

#include "core/object/IdServer.h"
#include "core/string/String8.h"
#include "engine/actors/Actor.h"
#include "gameplay/Components/UI/SimpleTextComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
TEST(UISimpleText, AppliesOncePerActivationThroughTheTextBoxRules)
{
    String8::createThreadsData();
    {
        IdServer ids;
        Actor actor;
        actor.setScale(Vec2d(2.0f, 1.0f));
        UITextBox_Template boxTemplate;
        auto* box = new UITextBox();
        auto* simple = new SimpleTextComponent();
        actor.addComponent(box);
        actor.addComponent(simple);
        box->setActor(&actor);
        box->setTemplate(&boxTemplate);
        box->m_colorOverride = Color(0.0f, 0.0f, 1.0f, 1.0f);
        simple->setActor(&actor);
        simple->m_text = String8("Hello");
        simple->m_fontSize = 30.0f;

        simple->Update(0.0f); // not active yet: no box
        EXPECT_NE(box->getText(), String8("Hello"));
        simple->onBecomeActive();
        simple->Update(0.0f);
        EXPECT_FALSE(simple->isPending());
        EXPECT_EQ(box->getText(), String8("Hello"));
        EXPECT_FLOAT_EQ(box->getSize(), 30.0f);
        EXPECT_EQ(box->getTextArea().getArea(), Vec2d(400.0f, 100.0f));
        // The box's colour override wins over the simple text's colour.
        EXPECT_FLOAT_EQ(box->getTextArea().getColor().m_b, 1.0f); // not the simple text black

        // Changes made by others stay until the next activation.
        box->setText(String8("Other"));
        simple->Update(0.0f);
        EXPECT_EQ(box->getText(), String8("Other"));
        simple->onBecomeActive();
        simple->Update(0.0f);
        EXPECT_EQ(box->getText(), String8("Hello"));
    }
    String8::deleteThreadsData();
}
} // namespace
