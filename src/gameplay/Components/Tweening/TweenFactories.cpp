#include "gameplay/Components/Tweening/TweenFactories.h"

#include "gameplay/Components/Tweening/TweenActions.h"
#include "gameplay/Components/Tweening/TweenTranslation.h"

namespace ZOR
{
namespace
{
ObjectFactory* s_installedTemplates = nullptr;
ObjectFactory* s_installedInstructions = nullptr;

template <void (*Fill)(ObjectFactory&)>
ObjectFactory* makeDefault(const char* name)
{
    ObjectFactory* made = new (MemoryId::mId_Factory) ObjectFactory(name);
    if (made != nullptr)
        Fill(*made);
    return made;
}
} // namespace

void registerTweenInstructionTemplateClasses(ObjectFactory& factory)
{
    factory.RegisterObject<TweenLine_Template>(TweenLine_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenSine_Template>(TweenSine_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenCircle_Template>(TweenCircle_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenBallistic_Template>(TweenBallistic_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenWait_Template>(TweenWait_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenEvent_Template>(TweenEvent_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenFX_Template>(TweenFX_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenInput_Template>(TweenInput_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenAnim_Template>(TweenAnim_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenFlip_Template>(TweenFlip_Template::GetClassCRCStatic());
    factory.RegisterObject<TweenTeleport_Template>(TweenTeleport_Template::GetClassCRCStatic());
}

void registerTweenInstructionClasses(ObjectFactory& factory)
{
    factory.RegisterObject<TweenLine>(TweenLine::GetClassCRCStatic());
    factory.RegisterObject<TweenSine>(TweenSine::GetClassCRCStatic());
    factory.RegisterObject<TweenCircle>(TweenCircle::GetClassCRCStatic());
    factory.RegisterObject<TweenBallistic>(TweenBallistic::GetClassCRCStatic());
    factory.RegisterObject<TweenWait>(TweenWait::GetClassCRCStatic());
    factory.RegisterObject<TweenEvent>(TweenEvent::GetClassCRCStatic());
    factory.RegisterObject<TweenFX>(TweenFX::GetClassCRCStatic());
    factory.RegisterObject<TweenInput>(TweenInput::GetClassCRCStatic());
    factory.RegisterObject<TweenAnim>(TweenAnim::GetClassCRCStatic());
    factory.RegisterObject<TweenFlip>(TweenFlip::GetClassCRCStatic());
    factory.RegisterObject<TweenTeleport>(TweenTeleport::GetClassCRCStatic());
}

ObjectFactory* getTweenInstructionTemplateFactory()
{
    if (s_installedTemplates != nullptr)
        return s_installedTemplates;
    static ObjectFactory* factory = makeDefault<registerTweenInstructionTemplateClasses>("tweenInstructionTemplate");
    return factory;
}

ObjectFactory* getTweenInstructionFactory()
{
    if (s_installedInstructions != nullptr)
        return s_installedInstructions;
    static ObjectFactory* factory = makeDefault<registerTweenInstructionClasses>("tweenInstruction");
    return factory;
}

void setTweenInstructionFactories(ObjectFactory* templates, ObjectFactory* instructions)
{
    s_installedTemplates = templates;
    s_installedInstructions = instructions;
}
} // namespace ZOR
