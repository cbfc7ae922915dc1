#include "gameplay/Components/FX/FXControllerComponent.h"

#include "core/serializer/CSerializerObject.h"
#include "engine/actors/Actor.h"
#include "engine/actors/components/FxBankComponent.h"

namespace ZOR
{
void FXControllerComponent_Template::SerializeImpl(CSerializerObject* serializer, u32 flags)
{
    serializer->OpenGroupSuper("ActorComponent_Template");
    ActorComponent_Template::SerializeImpl(serializer, flags);
    serializer->CloseGroupSuper("ActorComponent_Template");
    serializer->Serialize("feedbackTags", m_feedbackTags, flags);
}

namespace
{
void feedbackNames(const Actor_Template& actorTemplate, vector<StringID>& names)
{
    for (const ActorComponent_Template* component : actorTemplate.getComponentTemplates())
    {
        if (component != nullptr && component->IsClassCRC(FXControllerComponent_Template::GetClassCRCStatic()))
        {
            for (const StringID& name :
                 static_cast<const FXControllerComponent_Template*>(component)->getFeedbackTags())
                names.push_back(name);
            return;
        }
    }
}
} // namespace

void installFxControllerHooks()
{
    setFxControllerFeedbackNamesHook(&feedbackNames);
}
} // namespace ZOR
