#include "gameplay/Components/GameplayComponentRegistration.h"

#include "core/object/ObjectFactory.h"
#include "gameplay/Components/Display/RenderSimpleAnimComponent.h"
#include "gameplay/Components/FX/FXControllerComponent.h"
#include "gameplay/Components/Misc/CameraSubjectComponent.h"
#include "gameplay/Components/Misc/CreditsComponent.h"
#include "gameplay/Components/Misc/LinkComponent.h"
#include "gameplay/Components/Misc/PhantomComponent.h"
#include "gameplay/Components/Misc/SaveNotificationComponent.h"
#include "gameplay/Components/Misc/ScreenshotComponent.h"
#include "gameplay/Components/Misc/ShapeComponent.h"
#include "gameplay/Components/Misc/SpawnManagerComponent.h"
#include "gameplay/Components/UI/RenderBoxComponent.h"
#include "gameplay/Components/UI/SimpleTextComponent.h"
#include "gameplay/Components/UI/TextAnimScaleComponent.h"
#include "gameplay/Components/UI/TextBoxAttachedToBoneComponent.h"
#include "gameplay/Components/UI/TextBoxComponents.h"
#include "gameplay/Components/UI/UICheckBoxComponent.h"
#include "gameplay/Components/UI/UIComponent.h"
#include "gameplay/Components/UI/UIControllerComponent.h"
#include "gameplay/Components/UI/UIItem.h"
#include "gameplay/Components/UI/UIItemCheck.h"
#include "gameplay/Components/UI/UIItemDropdown.h"
#include "gameplay/Components/UI/UIItemTextField.h"
#include "gameplay/Components/UI/UIMenu.h"
#include "gameplay/Components/UI/UIMenuControllers.h"
#include "gameplay/Components/UI/UIMenuScroll.h"
#include "gameplay/Components/UI/UIScrollbar.h"
#include "gameplay/Components/UI/UISliderComponent.h"
#include "gameplay/Components/UI/UITabComponent.h"

namespace ZOR
{
void registerLinkAndTextBoxComponents(ObjectFactory* components, ObjectFactory* componentTemplates)
{
    if (components != nullptr && componentTemplates != nullptr)
    {
        components->RegisterObject<LinkComponent>(LinkComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<LinkComponent_Template>(LinkComponent_Template::GetClassCRCStatic());
        components->RegisterObject<UITextBox>(UITextBox::GetClassCRCStatic());
        componentTemplates->RegisterObject<UITextBox_Template>(UITextBox_Template::GetClassCRCStatic());
        components->RegisterObject<TextBoxComponent>(TextBoxComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<TextBoxComponent_Template>(TextBoxComponent_Template::GetClassCRCStatic());
        components->RegisterObject<SpawnManagerComponent>(SpawnManagerComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<SpawnManagerComponent_Template>(
            SpawnManagerComponent_Template::GetClassCRCStatic());
        components->RegisterObject<RenderSimpleAnimComponent>(RenderSimpleAnimComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<RenderSimpleAnimComponent_Template>(
            RenderSimpleAnimComponent_Template::GetClassCRCStatic());
        components->RegisterObject<RenderBoxComponent>(RenderBoxComponent::GetClassCRCStatic());
        componentTemplates->RegisterObject<RenderBoxComponent_Template>(
            RenderBoxComponent_Template::GetClassCRCStatic());
    }
    installLinkComponentHooks();
    installFxControllerHooks();
    installTextBoxColorReceivers();
}

void registerShapeComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<ShapeComponent>(ShapeComponent::GetClassCRCStatic());
    components.RegisterObject<PhantomComponent>(PhantomComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<ShapeComponent_Template>(ShapeComponent_Template::GetClassCRCStatic());
    componentTemplates.RegisterObject<PhantomComponent_Template>(PhantomComponent_Template::GetClassCRCStatic());
}

void registerCameraSubjectComponent(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<CameraSubjectComponent>(CameraSubjectComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<CameraSubjectComponent_Template>(
        CameraSubjectComponent_Template::GetClassCRCStatic());
}

void registerUIComponents(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<UIComponent>(UIComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIComponent_Template>(UIComponent_Template::GetClassCRCStatic());
    components.RegisterObject<UIItemBasic>(UIItemBasic::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIItemBasic_Template>(UIItemBasic_Template::GetClassCRCStatic());
    components.RegisterObject<UIMenuBasic>(UIMenuBasic::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIMenuBasic_Template>(UIMenuBasic_Template::GetClassCRCStatic());
    components.RegisterObject<UIControllerComponent>(UIControllerComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIControllerComponent_Template>(
        UIControllerComponent_Template::GetClassCRCStatic());
    components.RegisterObject<TextAnimScaleComponent>(TextAnimScaleComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<TextAnimScaleComponent_Template>(
        TextAnimScaleComponent_Template::GetClassCRCStatic());
    components.RegisterObject<UISliderComponent>(UISliderComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<UISliderComponent_Template>(UISliderComponent_Template::GetClassCRCStatic());
    components.RegisterObject<UIItemCheck>(UIItemCheck::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIItemCheck_Template>(UIItemCheck_Template::GetClassCRCStatic());
    components.RegisterObject<UICheckBoxComponent>(UICheckBoxComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<UICheckBoxComponent_Template>(UICheckBoxComponent_Template::GetClassCRCStatic());
    components.RegisterObject<UITabComponent>(UITabComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<UITabComponent_Template>(UITabComponent_Template::GetClassCRCStatic());
    components.RegisterObject<UIMenuScroll>(UIMenuScroll::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIMenuScroll_Template>(UIMenuScroll_Template::GetClassCRCStatic());
    components.RegisterObject<UIItemDropdown>(UIItemDropdown::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIItemDropdown_Template>(UIItemDropdown_Template::GetClassCRCStatic());
    components.RegisterObject<UIScrollbar>(UIScrollbar::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIScrollbar_Template>(UIScrollbar_Template::GetClassCRCStatic());
    components.RegisterObject<UIItemTextField>(UIItemTextField::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIItemTextField_Template>(UIItemTextField_Template::GetClassCRCStatic());
    components.RegisterObject<UIMenuControllers>(UIMenuControllers::GetClassCRCStatic());
    componentTemplates.RegisterObject<UIMenuControllers_Template>(UIMenuControllers_Template::GetClassCRCStatic());
    components.RegisterObject<CreditsComponent>(CreditsComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<CreditsComponent_Template>(CreditsComponent_Template::GetClassCRCStatic());
    components.RegisterObject<SaveNotificationComponent>(SaveNotificationComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<SaveNotificationComponent_Template>(
        SaveNotificationComponent_Template::GetClassCRCStatic());
    components.RegisterObject<ScreenshotComponent>(ScreenshotComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<ScreenshotComponent_Template>(ScreenshotComponent_Template::GetClassCRCStatic());
    components.RegisterObject<SimpleTextComponent>(SimpleTextComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<SimpleTextComponent_Template>(SimpleTextComponent_Template::GetClassCRCStatic());
    components.RegisterObject<TextBoxAttachedToBoneComponent>(TextBoxAttachedToBoneComponent::GetClassCRCStatic());
    componentTemplates.RegisterObject<TextBoxAttachedToBoneComponent_Template>(
        TextBoxAttachedToBoneComponent_Template::GetClassCRCStatic());
}
} // namespace ZOR
