#include "gameplay/Components/UI/UIItemCheck.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/UI/UIMenuManager.h"
#include "engine/actors/Actor.h"
#include "engine/singleton/Singletons.h"
#include "gameplay/Components/UI/TextBoxComponents.h"

namespace ZOR
{
namespace
{
SmartLocId literalLabel(const char* text)
{
    SmartLocId label;
    label.m_literalText = String8(text);
    label.m_useLiteral = true;
    return label;
}

// One label record in a group of its own: written from the list's entry
// (an empty record when the list is shorter); reading it changes nothing,
// the list read after it is what the item uses.
void serializeSingleLabel(CSerializerObject* serializer, u32 flags, const char* name, const vector<SmartLocId>& labels,
                          u32 index)
{
    SmartLocId label = index < labels.size() ? labels[index] : SmartLocId();
    if (serializer->OpenGroup(name))
    {
        label.Serialize(serializer, flags);
        serializer->CloseGroup();
    }
}
} // namespace

void UIItemCheck::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic");
    UIItemBasic::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic");
    serializer->Serialize("checkedIndex", m_checkedIndex);
}

UIItemCheck_Template::UIItemCheck_Template()
{
    m_stateLabels.push_back(literalLabel("[_] "));
    m_stateLabels.push_back(literalLabel("[X] "));
}

void UIItemCheck_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("UIItemBasic_Template");
    UIItemBasic_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("UIItemBasic_Template");
    serializer->Serialize("textScale", m_textScale);
    serializeSingleLabel(serializer, flags, "label0", m_stateLabels, 0);
    serializeSingleLabel(serializer, flags, "label1", m_stateLabels, 1);
    serializer->Serialize("stateLabels", m_stateLabels, flags);
}

const UIItemCheck_Template* UIItemCheck::checkTemplate() const
{
    return getTemplateAs<UIItemCheck_Template>();
}

u32 UIItemCheck::labelCount() const
{
    const UIItemCheck_Template* t = checkTemplate();
    return t != nullptr ? static_cast<u32>(t->m_stateLabels.size()) : 0u;
}

void UIItemCheck::onFinalizeLoad()
{
    UIItemBasic::onFinalizeLoad();
    UITextBox* box = m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
    // The text scale is the template's whether or not it has labels.
    const UIItemCheck_Template* t = checkTemplate();
    if (box != nullptr && t != nullptr)
        box->setActorScaleFactor(t->m_textScale);
    applyChecked(m_checkedIndex);
    m_currentIndex = m_checkedIndex;
}

void UIItemCheck::applyChecked(u32 index)
{
    UITextBox* box = m_actor != nullptr ? m_actor->GetComponent<UITextBox>() : nullptr;
    if (index >= labelCount() || box == nullptr)
        return;
    const SmartLocId& label = getTemplateAs<UIItemCheck_Template>()->m_stateLabels[index];
    String8 text;
    text.setTextFormat("%s%s", label.getText().cStr(), box->getInitText().cStr());
    box->setText(text);
}

bool UIItemCheck::onValidate(bool pressed, i32 controller)
{
    const bool result = UIItemBasic::onValidate(pressed, controller);
    if (!pressed)
        return result;
    const u32 count = labelCount();
    const u32 next = count > 0 ? (m_currentIndex + 1) % count : m_currentIndex + 1;
    if (onChecked(next))
    {
        if (UIMenuManager* manager = Singletons::m_this != nullptr ? Singletons::m_this->m_menuManager : nullptr)
            manager->playSound(StringID(SoundChange), StringID(SoundChangeMask5), m_actor);
    }
    return result;
}

bool UIItemCheck::onChecked(u32 index)
{
    if (index == m_currentIndex)
        return false;
    applyChecked(index);
    m_currentIndex = index;
    return true;
}
} // namespace ZOR
