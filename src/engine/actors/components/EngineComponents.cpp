#include "engine/actors/components/EngineComponents.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/actors/components/AnimMeshVertexPetComponent.h"
#include "engine/actors/components/ApplyScreenRatioComponent.h"
#include "engine/actors/components/AtlasAnimationComponent.h"
#include "engine/actors/components/AtlasGraphicComponent.h"
#include "engine/actors/components/BasicIKComponent.h"
#include "engine/actors/components/Camera/Camera3dComponent.h"
#include "engine/actors/components/Camera/CameraModifierComponent.h"
#include "engine/actors/components/Camera/FixedCameraComponent.h"
#include "engine/actors/components/Camera/InGameCameraComponent.h"
#include "engine/actors/components/CameraNearFarFadeComponent.h"
#include "engine/actors/components/ClearColorComponent.h"
#include "engine/actors/components/ParticleGeneratorComponent.h"
#include "engine/actors/components/DummyComponent.h"
#include "engine/actors/components/FogBoxComponent.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/actors/components/LanguageFilterComponent.h"
#include "engine/actors/components/MaskResolverComponent.h"
#include "engine/actors/components/MoviePlayerComponent.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/actors/components/PlayAnimComponent.h"
#include "engine/actors/components/RandomAnimBankChangeComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/actors/components/ReflectionComponent.h"
#include "engine/actors/components/SaveActorStateComponent.h"
#include "engine/actors/components/StaticMeshVertexComponent.h"
#include "engine/actors/components/ScreenRatioComponents.h"
#include "engine/actors/components/TpControlerComponent.h"
#include "engine/actors/components/colorComputerComponent.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/TextureGraphicComponent2D.h"

namespace ZOR
{
namespace
{
template <typename C, typename T>
void registerPair(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    components.RegisterObject<C>(C::GetClassCRCStatic());
    componentTemplates.RegisterObject<T>(T::GetClassCRCStatic());
}
} // namespace

void registerEngineComponentClasses(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerPair<DummyComponent, DummyComponent_Template>(components, componentTemplates);
    // The camera components.
    registerPair<InGameCameraComponent, InGameCameraComponent_Template>(components, componentTemplates);
    registerPair<CameraModifierComponent, CameraModifierComponent_Template>(components, componentTemplates);
    registerPair<FixedCameraComponent, FixedCameraComponent_Template>(components, componentTemplates);
    registerPair<Camera3dComponent, Camera3dComponent_Template>(components, componentTemplates);
    registerPair<KeepAliveComponent, KeepAliveComponent_Template>(components, componentTemplates);
    registerPair<LanguageFilterComponent, LanguageFilterComponent_Template>(components, componentTemplates);
    registerPair<TpControlerComponent, TpControlerComponent_Template>(components, componentTemplates);
    registerPair<PersistentDataComponent, PersistentDataComponent_Template>(components, componentTemplates);
    registerPair<SaveActorStateComponent, SaveActorStateComponent_Template>(components, componentTemplates);
    registerPair<ApplyScreenRatioComponent, ApplyScreenRatioComponent_Template>(components, componentTemplates);
    registerPair<ApplyScreenRatioWithScaleComponent, ApplyScreenRatioWithScaleComponent_Template>(components,
                                                                                                  componentTemplates);
    registerPair<ApplyScreenRatioBackgroundScreenComponent, ApplyScreenRatioBackgroundScreenComponent_Template>(
        components, componentTemplates);
    registerPair<Is2DNoScreenRatioComponent, Is2DNoScreenRatioComponent_Template>(components, componentTemplates);
    registerPair<SetChildren2DNoScreenRatioComponent, SetChildren2DNoScreenRatioComponent_Template>(components,
                                                                                                    componentTemplates);
    registerPair<WikiScreenRatioComponent, WikiScreenRatioComponent_Template>(components, componentTemplates);
    registerPair<PhysComponent, PhysComponent_Template>(components, componentTemplates);
    registerPair<MoviePlayerComponent, MoviePlayerComponent_Template>(components, componentTemplates);
    registerPair<AtlasGraphicComponent, AtlasGraphicComponent_Template>(components, componentTemplates);
    registerPair<AtlasAnimationComponent, AtlasAnimationComponent_Template>(components, componentTemplates);
    registerPair<StaticMeshVertexComponent, StaticMeshVertexComponent_Template>(components, componentTemplates);
    registerPair<Mesh3DComponent, Mesh3DComponent_Template>(components, componentTemplates);
    registerPair<AnimMeshVertexComponent, AnimMeshVertexComponent_Template>(components, componentTemplates);
    registerPair<AnimLightComponent, AnimLightComponent_Template>(components, componentTemplates);
    registerPair<AnimMeshVertexPetComponent, AnimMeshVertexPetComponent_Template>(components, componentTemplates);
    registerPair<AFXPostProcessComponent, AFXPostProcessComponent_Template>(components, componentTemplates);
    registerPair<AfterFxComponent, AfterFxComponent_Template>(components, componentTemplates);
    registerPair<RenderParamComponent, RenderParamComponent_Template>(components, componentTemplates);
    registerPair<FogBoxComponent, FogBoxComponent_Template>(components, componentTemplates);
    // Graphic components and the render components that steer the views.
    registerPair<GraphicComponent, GraphicComponent_Template>(components, componentTemplates);
    registerPair<TextureGraphicComponent, TextureGraphicComponent_Template>(components, componentTemplates);
    registerPair<TextureGraphicComponent2D, TextureGraphicComponent2D_Template>(components, componentTemplates);
    registerPair<ReflectionComponent, ReflectionComponent_Template>(components, componentTemplates);
    registerPair<CameraNearFarFadeComponent, CameraNearFarFadeComponent_Template>(components, componentTemplates);
    registerPair<ClearColorComponent, ClearColorComponent_Template>(components, componentTemplates);
    registerPair<ParticleGeneratorComponent, ParticleGeneratorComponent_Template>(components, componentTemplates);
    registerPair<FxBankComponent, FxBankComponent_Template>(components, componentTemplates);
    registerPair<colorComputerComponent, colorComputerComponent_Template>(components, componentTemplates);
    registerPair<MaskResolverComponent, MaskResolverComponent_Template>(components, componentTemplates);
    // Animation components.
    registerPair<ProceduralBoneComponent, ProceduralBoneComponent_Template>(components, componentTemplates);
    registerPair<AnimatedComponent, AnimatedComponent_Template>(components, componentTemplates);
    registerPair<AnimatedWithSubstitionTemplatesComponent, AnimatedWithSubstitionTemplatesComponent_Template>(
        components, componentTemplates);
    registerPair<PlayAnimComponent, PlayAnimComponent_Template>(components, componentTemplates);
    registerPair<BasicIKComponent, BasicIKComponent_Template>(components, componentTemplates);
    registerPair<RandomAnimBankChangeComponent, RandomAnimBankChangeComponent_Template>(components,
                                                                                        componentTemplates);
}
} // namespace ZOR
