#include "engine/actors/components/EngineComponents.h"

#include "core/object/ObjectFactory.h"
#include "engine/actors/components/AFXPostProcessComponent.h"
#include "engine/actors/components/AfterFxComponent.h"
#include "engine/actors/components/AnimMeshVertexComponent.h"
#include "engine/actors/components/AnimMeshVertexPetComponent.h"
#include "engine/actors/components/AnimatedComponent.h"
#include "engine/actors/components/AnimatedWithSubstitionTemplatesComponent.h"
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
#include "engine/actors/components/DummyComponent.h"
#include "engine/actors/components/FogBoxComponent.h"
#include "engine/actors/components/FxBankComponent.h"
#include "engine/actors/components/KeepAliveComponent.h"
#include "engine/actors/components/LanguageFilterComponent.h"
#include "engine/actors/components/MaskResolverComponent.h"
#include "engine/actors/components/MoviePlayerComponent.h"
#include "engine/actors/components/ParticleGeneratorComponent.h"
#include "engine/actors/components/PersistentDataComponent.h"
#include "engine/actors/components/PhysComponent.h"
#include "engine/actors/components/PlayAnimComponent.h"
#include "engine/actors/components/RandomAnimBankChangeComponent.h"
#include "engine/actors/components/ReflectionComponent.h"
#include "engine/actors/components/RenderParamComponent.h"
#include "engine/actors/components/SaveActorStateComponent.h"
#include "engine/actors/components/ScreenRatioComponents.h"
#include "engine/actors/components/StaticMeshVertexComponent.h"
#include "engine/actors/components/TpControlerComponent.h"
#include "engine/actors/components/colorComputerComponent.h"
#include "engine/actors/components/mesh3DComponent/Mesh3DComponent.h"
#include "engine/animation/AnimLightComponent.h"
#include "engine/animation/ProceduralBoneComponent.h"
#include "engine/display/GraphicComponent.h"
#include "engine/display/TextureGraphicComponent.h"
#include "engine/display/TextureGraphicComponent2D.h"

namespace ZOR
{
void registerEngineComponentClasses(ObjectFactory& components, ObjectFactory& componentTemplates)
{
    registerComponentPair<DummyComponent, DummyComponent_Template>(components, componentTemplates);
    // The camera components.
    registerComponentPair<InGameCameraComponent, InGameCameraComponent_Template>(components, componentTemplates);
    registerComponentPair<CameraModifierComponent, CameraModifierComponent_Template>(components, componentTemplates);
    registerComponentPair<FixedCameraComponent, FixedCameraComponent_Template>(components, componentTemplates);
    registerComponentPair<Camera3dComponent, Camera3dComponent_Template>(components, componentTemplates);
    registerComponentPair<KeepAliveComponent, KeepAliveComponent_Template>(components, componentTemplates);
    registerComponentPair<LanguageFilterComponent, LanguageFilterComponent_Template>(components, componentTemplates);
    registerComponentPair<TpControlerComponent, TpControlerComponent_Template>(components, componentTemplates);
    registerComponentPair<PersistentDataComponent, PersistentDataComponent_Template>(components, componentTemplates);
    registerComponentPair<SaveActorStateComponent, SaveActorStateComponent_Template>(components, componentTemplates);
    registerComponentPair<ApplyScreenRatioComponent, ApplyScreenRatioComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<ApplyScreenRatioWithScaleComponent, ApplyScreenRatioWithScaleComponent_Template>(
        components, componentTemplates);
    registerComponentPair<ApplyScreenRatioBackgroundScreenComponent,
                          ApplyScreenRatioBackgroundScreenComponent_Template>(components, componentTemplates);
    registerComponentPair<Is2DNoScreenRatioComponent, Is2DNoScreenRatioComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<SetChildren2DNoScreenRatioComponent, SetChildren2DNoScreenRatioComponent_Template>(
        components, componentTemplates);
    registerComponentPair<WikiScreenRatioComponent, WikiScreenRatioComponent_Template>(components, componentTemplates);
    registerComponentPair<PhysComponent, PhysComponent_Template>(components, componentTemplates);
    registerComponentPair<MoviePlayerComponent, MoviePlayerComponent_Template>(components, componentTemplates);
    registerComponentPair<AtlasGraphicComponent, AtlasGraphicComponent_Template>(components, componentTemplates);
    registerComponentPair<AtlasAnimationComponent, AtlasAnimationComponent_Template>(components, componentTemplates);
    registerComponentPair<StaticMeshVertexComponent, StaticMeshVertexComponent_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<Mesh3DComponent, Mesh3DComponent_Template>(components, componentTemplates);
    registerComponentPair<AnimMeshVertexComponent, AnimMeshVertexComponent_Template>(components, componentTemplates);
    registerComponentPair<AnimLightComponent, AnimLightComponent_Template>(components, componentTemplates);
    registerComponentPair<AnimMeshVertexPetComponent, AnimMeshVertexPetComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<AFXPostProcessComponent, AFXPostProcessComponent_Template>(components, componentTemplates);
    registerComponentPair<AfterFxComponent, AfterFxComponent_Template>(components, componentTemplates);
    registerComponentPair<RenderParamComponent, RenderParamComponent_Template>(components, componentTemplates);
    registerComponentPair<FogBoxComponent, FogBoxComponent_Template>(components, componentTemplates);
    // Graphic components and the render components that steer the views.
    registerComponentPair<GraphicComponent, GraphicComponent_Template>(components, componentTemplates);
    registerComponentPair<TextureGraphicComponent, TextureGraphicComponent_Template>(components, componentTemplates);
    registerComponentPair<TextureGraphicComponent2D, TextureGraphicComponent2D_Template>(components,
                                                                                         componentTemplates);
    registerComponentPair<ReflectionComponent, ReflectionComponent_Template>(components, componentTemplates);
    registerComponentPair<CameraNearFarFadeComponent, CameraNearFarFadeComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<ClearColorComponent, ClearColorComponent_Template>(components, componentTemplates);
    registerComponentPair<ParticleGeneratorComponent, ParticleGeneratorComponent_Template>(components,
                                                                                           componentTemplates);
    registerComponentPair<FxBankComponent, FxBankComponent_Template>(components, componentTemplates);
    registerComponentPair<colorComputerComponent, colorComputerComponent_Template>(components, componentTemplates);
    registerComponentPair<MaskResolverComponent, MaskResolverComponent_Template>(components, componentTemplates);
    // Animation components.
    registerComponentPair<ProceduralBoneComponent, ProceduralBoneComponent_Template>(components, componentTemplates);
    registerComponentPair<AnimatedComponent, AnimatedComponent_Template>(components, componentTemplates);
    registerComponentPair<AnimatedWithSubstitionTemplatesComponent, AnimatedWithSubstitionTemplatesComponent_Template>(
        components, componentTemplates);
    registerComponentPair<PlayAnimComponent, PlayAnimComponent_Template>(components, componentTemplates);
    registerComponentPair<BasicIKComponent, BasicIKComponent_Template>(components, componentTemplates);
    registerComponentPair<RandomAnimBankChangeComponent, RandomAnimBankChangeComponent_Template>(components,
                                                                                                 componentTemplates);
}
} // namespace ZOR
