// The game's fill steps: the classes of each list that exist are staged, then
// committed to their factory in list order.

#include "LKF/Basic/LKF_GameInterface.h"

#include "LKF/Activators/RelayEventComponent.h"
#include "LKF/Activators/ValueSorter.h"
#include "LKF/Activators/WatchAndDetect.h"
#include "LKF/Activators/WwiseActivatorComponent.h"
#include "LKF/Basic/GameScreens/LKF_GSBoot.h"
#include "LKF/Basic/GameScreens/LKF_GSGameplay.h"
#include "LKF/Basic/GameScreens/LKF_GSLoading.h"
#include "LKF/Basic/GameScreens/LKF_GSMainMenu_Mobile.h"
#include "LKF/Basic/LKF_GameInterface_Manifest.h"
#include "LKF/Basic/LKF_GameManagerConfig_Template.h"
#include "LKF/Basic/LKF_GameplayEvents_Achievement.h"
#include "LKF/Basic/LKF_GameplayEvents_Collectible.h"
#include "LKF/Basic/LKF_GameplayEvents_Dog.h"
#include "LKF/Basic/LKF_GameplayEvents_GameManager.h"
#include "LKF/Basic/LKF_GameplayEvents_Hit.h"
#include "LKF/Basic/LKF_GameplayEvents_Hud.h"
#include "LKF/Basic/LKF_GameplayEvents_InteractiveObject.h"
#include "LKF/Basic/LKF_GameplayEvents_NPC.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "LKF/CharactersDiaries/LKF_CharDiaNavigation.h"
#include "LKF/CharactersDiaries/LKF_CharDiaPageViewer.h"
#include "LKF/Components/LKF_ComicsTextBoxComponent.h"
#include "LKF/Components/LKF_ExtractMenuComponent.h"
#include "LKF/Components/LKF_SaveNotificationComponent.h"
#include "LKF/GPE/AvatarSwapper.h"
#include "LKF/GPE/BarbedWire.h"
#include "LKF/GPE/BasculePlatformComponent.h"
#include "LKF/GPE/Breakable.h"
#include "LKF/GPE/CustomAnimComponent.h"
#include "LKF/GPE/Dialog.h"
#include "LKF/GPE/DisguiseElement.h"
#include "LKF/GPE/DisguiseScreen.h"
#include "LKF/GPE/DraggableObject.h"
#include "LKF/GPE/FirePatchAIComponent.h"
#include "LKF/GPE/Flare.h"
#include "LKF/GPE/GenericDetectorComponent.h"
#include "LKF/GPE/Grenade.h"
#include "LKF/GPE/GunShot.h"
#include "LKF/GPE/Heal.h"
#include "LKF/GPE/HitPhantomDetectorComponent.h"
#include "LKF/GPE/HookComponent.h"
#include "LKF/GPE/InteractiveContainer.h"
#include "LKF/GPE/LKF_ViewportComponent.h"
#include "LKF/GPE/Ladder.h"
#include "LKF/GPE/Letter.h"
#include "LKF/GPE/Lever.h"
#include "LKF/GPE/MachineGun.h"
#include "LKF/GPE/Mine.h"
#include "LKF/GPE/MineLightComponent.h"
#include "LKF/GPE/MoteurVentilateur.h"
#include "LKF/GPE/Obus.h"
#include "LKF/GPE/OccluderGPE.h"
#include "LKF/GPE/Pigeon.h"
#include "LKF/GPE/Rack.h"
#include "LKF/GPE/Receptacle.h"
#include "LKF/GPE/RopeComponent.h"
#include "LKF/GPE/SafeLock.h"
#include "LKF/GPE/ScopeFireOrder.h"
#include "LKF/GPE/ScreenSideTrajectoryFollowerComponent.h"
#include "LKF/GPE/SpawnFxRand.h"
#include "LKF/GPE/ThrowableAndBreakable.h"
#include "LKF/GPE/Torchlight.h"
#include "LKF/GPE/Vehicle.h"
#include "LKF/GPE/Weapon.h"
#include "LKF/GPE/Wheel.h"
#include "LKF/HUD/HUDTouch.h"
#include "LKF/HUD/LKF_TouchSliderComponent.h"
#include "LKF/HUD/LKF_TouchSwiperComponent.h"
#include "LKF/LDonly/NPCSpawnerComponent.h"
#include "LKF/Misc/LKF_CreditsComponent.h"
#include "LKF/Mobile/LKF_ArtWorksMenu.h"
#include "LKF/Mobile/LKF_GamePadSwitcher.h"
#include "LKF/Mobile/LKF_HelpMenu.h"
#include "LKF/Mobile/LKF_IphoneAdapter.h"
#include "LKF/Mobile/LKF_OptionMobilePage.h"
#include "LKF/Mobile/LKF_PadCursorComponent.h"
#include "LKF/Mobile/LKF_ScaleAnimationComponent.h"
#include "LKF/Mobile/LKF_iCloudOptionPage.h"
#include "LKF/Mobile/Social/LKF_ConnexionSocialMenu.h"
#include "LKF/Mobile/Social/LKF_MainMenu_SocialBanner.h"
#include "LKF/Mobile/Social/LKF_SocialMenu.h"
#include "LKF/Mobile/UI/LKF_ChapterMenu.h"
#include "LKF/Mobile/UI/LKF_CreditsMenu.h"
#include "LKF/Mobile/UI/LKF_LanguageMenu.h"
#include "LKF/Mobile/UI/LKF_MainMenu.h"
#include "LKF/NPC/BossComponent.h"
#include "LKF/NPC/LKF_Actor_Rea.h"
#include "LKF/NPC/LKF_Actor_Rea_Animals.h"
#include "LKF/NPC/LKF_Actor_Rea_Boss.h"
#include "LKF/NPC/LKF_Actor_Rea_Plane.h"
#include "LKF/NPC/LKF_BossSequenceComponent.h"
#include "LKF/NPC/Navigation/LKF_NavigationNode.h"
#include "LKF/NPC/Wendle.h"
#include "LKF/PC/UI/LKF_UITutorialComponent.h"
#include "LKF/Player/Brask/LKF_Brask.h"
#include "LKF/Player/Brask/LKF_Brask_Template.h"
#include "LKF/Player/Daska/LKF_Daska.h"
#include "LKF/Player/Daska/LKF_Daska_Template.h"
#include "LKF/Player/Dog/DOGController.h"
#include "LKF/Player/Dog/DogOrderComponent.h"
#include "LKF/Player/GameAndWatch/GameAndWatchComponent.h"
#include "LKF/Player/Keld/LKF_Keld.h"
#include "LKF/Player/Keld/LKF_Keld_Template.h"
#include "LKF/Player/Tavish/LKF_Tavish.h"
#include "LKF/Player/Tavish/LKF_Tavish_Template.h"
#include "LKF/Puzzle/PuzzleBrick.h"
#include "LKF/Puzzle/PuzzleShape.h"
#include "LKF/SignFeedback/SignFeedbackManager.h"
#include "LKF/Wiki/LKF_WikiNavigation.h"
#include "LKF/Wiki/LKF_WikiShortcutCollectible.h"
#include "LKF/tuto/LKFThrowTutoComponent.h"
#include "LKF/tuto/LKFTutoActorComponent.h"
#include "LKF/tuto/LKF_TutoBubble.h"
#include "QD2/gameplay_1/Camera/QD2_CameraLimiterComponent.h"
#include "QD2/gameplay_1/Camera/QD2_EventQueryCameraLimiter.h"
#include "QD2/gameplay_1/Camera/QD2_PlatformerCameraComponent.h"
#include "QD2/gameplay_1/Teleport/QD2_PagePortalComponent.h"
#include "QD2/gameplay_1/Teleport/QD2_TeleportPortalComponent.h"
#include "QD2/gameplay_1/UI/QD2_UIFadeScreenComponent.h"
#include "QD2/gameplay_2/AI/Bullet/QD2_BulletAIComponent.h"
#include "QD2/gameplay_2/AI/Bullet/QD2_BulletLauncherComponent.h"
#include "QD2/gameplay_2/AI/Misc/QD2_ExplosionComponent.h"
#include "QD2/gameplay_2/AI/Misc/QD2_FixedAIComponent.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_ConvertibleBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_HeadBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/AI/QD2_SliderHeadBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchAmvComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchBoneComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFluidRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchFxComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchGrowComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchPolylineComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierBranchWeightComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_BezierTreeRendererComponent.h"
#include "QD2/gameplay_3/BezierTree/Components/QD2_FlexMeshBranchComponent.h"
#include "QD2/gameplay_3/BezierTree/QD2_BezierTreeComponent.h"
#include "QD2/gameplay_3/BezierTree/Renderers/QD2_MultipassBranchRendererComponent.h"
#include "QD2/gameplay_4/Misc/QD2_FirePatchAIComponent.h"
#include "QD2/gameplay_4/Misc/QD2_GeyserPlatformAIComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigRegionComponent.h"
#include "QD2/gameplay_5/Components/DigRegion/QD2_DigShapeComponent.h"
#include "QD2/gameplay_5/Components/QD2_WaterPerturbationComponent.h"
#include "QD2/gameplay_5/Misc/QD2_GameMaterial.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Boss.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Bullet.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Challenge.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Creature.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_GameFlow.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_LevelObject.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Movement.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Node.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Player.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayEvents_Reward.h"
#include "QD2/gameplay_5/Misc/QD2_GameplayStims.h"
#include "gameplay/AI/FluidSimulation/QD2_FluidSimulationComponent.h"
#include "gameplay/GameInterface_Registration.h"

namespace ZOR
{
void LKF_GameInterface::commit(const ClassStaging& staged, ObjectFactory* factory, const char* fillFunction)
{
    if (factory == nullptr)
        return;
    if (const RegistryManifest* list = findGameRegistryManifest(fillFunction, factory->getName().cStr()))
        staged.commitTo(factory, *list);
}

void LKF_GameInterface::fillActorComponentFactory()
{
    ClassStaging components;
    components.add<QD2_CameraLimiterComponent>();
    components.add<QD2_PlatformerCameraComponent>();
    components.add<QD2_UIFadeScreenComponent>();
    components.add<QD2_TeleportPortalComponent>();
    components.add<QD2_PagePortalComponent>();
    components.add<QD2_ExplosionComponent>();
    components.add<QD2_FixedAIComponent>();
    components.add<QD2_BulletLauncherComponent>();
    components.add<QD2_BulletAIComponent>();
    components.add<QD2_GeyserPlatformAIComponent>();
    components.add<QD2_WaterPerturbationComponent>();
    // The bezier trees.
    components.add<QD2_BezierTreeComponent>();
    components.add<QD2_BezierTreeRendererComponent>();
    // The diggable regions and the dig shapes.
    components.add<QD2_DigRegionComponent>();
    components.add<QD2_DigShapeComponent>();
    // The fluids.
    components.add<QD2_FluidSimulationComponent>();
    // Usable items, the dog and the combat objects.
    components.add<LKF_InteractiveGenComponent>();
    components.add<DOGController>();
    components.add<LKF_Grenade>();
    components.add<LKF_Lever>();
    components.add<LKF_RopeComponent>();
    components.add<LKF_HookComponent>();
    components.add<LKF_Wheel>();
    components.add<LKF_SafeLock>();
    components.add<LKF_OccluderGPE>();
    components.add<LKF_Cover>();
    components.add<LKF_Dialog>();
    components.add<LKF_Mine>();
    components.add<MineLightComponent>();
    components.add<LKF_FlareGenerator>();
    components.add<LKF_Flare>();
    components.add<LKF_FirePatchAIComponent>();
    components.add<QD2_FirePatchAIComponent>();
    components.add<LKF_DraggableObject>();
    components.add<LKF_Breakable>();
    components.add<LKF_InteractiveContainer>();
    components.add<LKF_BarbedWire>();
    components.add<LKF_Ladder>();
    components.add<HitPhantomDetectorComponent>();
    components.add<LKF_ThrowableObject>();
    components.add<LKF_Obus>();
    components.add<LKF_Receptacle>();
    components.add<LKF_Heal>();
    components.add<LKF_Rack>();
    components.add<LKF_ThrowableAndBreakable>();
    components.add<LKF_Letter>();
    components.add<LKF_DisguiseScreen>();
    components.add<LKF_DisguiseElement>();
    components.add<LKF_Pigeon>();
    components.add<LKF_AvatarSwapper>();
    components.add<LKF_Actor_Rea>();
    // Reactive background characters, their navigation nodes and the bosses.
    components.add<LKF_NavigationNode>();
    components.add<LKF_Actor_Rea_Animals>();
    components.add<LKF_Actor_Rea_Plane>();
    components.add<LKF_Actor_Rea_Boss>();
    components.add<BossComponent>();
    components.add<LKF_BossSequenceComponent>();
    components.add<LKF_ScopeFireOrder>();
    components.add<LKF_Vehicle>();
    components.add<LKF_Plane>();
    // The player characters.
    components.add<LKF_Tavish>();
    components.add<LKF_Brask>();
    components.add<LKF_Daska>();
    components.add<LKF_Keld>();
    components.add<GameAndWatchComponent>();
    // The level object that orders the dog.
    components.add<DogOrderComponent>();
    // The mission map's page strip.
    components.add<LKF_TouchSwiperComponent>();
    // The encyclopaedia screen's thumbnails.
    components.add<LKF_WikiNavigation>();
    // The diary menu's thumbnails and page dots.
    components.add<LKF_CharDiaNavigation>();
    components.add<LKF_CharDiaPageViewer>();
    // The strips of a map's collectibles (in game and on the mission map).
    components.add<LKF_WikiShortcutCollectible>();
    // The HUD's sliding panels, bubbles, comic text boxes, touch feedback,
    // menu sounds and save notification.
    components.add<LKF_TouchSliderComponent>();
    components.add<LKF_TutoBubble>();
    components.add<LKF_ComicsTextBoxComponent>();
    components.add<HUDTouch>();
    components.add<LKF_ExtractMenuComponent>();
    components.add<LKF_SaveNotificationComponent>();
    // The tutorial hints.
    components.add<LKF_UITutorialComponent>();
    components.add<LKFThrowTutoComponent>();
    components.add<LKFTutoActorComponent>();
    // The guard, its roaming limits and spawner, its torch and the gun shot.
    components.add<Wendle>();
    components.add<WendleEnhancedRoamingLimit>();
    components.add<LKF_NPCSpawnerComponent>();
    components.add<LKF_Torchlight>();
    components.add<LKF_GunShot>();
    components.add<LKF_MachineGun>();
    components.add<LKF_Weapon>();
    // The zone detector and the level-logic components.
    components.add<GenericDetectorComponent>();
    components.add<LKF_PuzzleBrick>();
    components.add<LKF_PuzzleShape>();
    components.add<LKF_ValueSorter>();
    components.add<LKF_WatchAndDetect>();
    components.add<LKF_RelayEventComponent>();
    components.add<LKF_SpawnFxRand>();
    // The tilting platform.
    components.add<LKF_BasculePlatformComponent>();
    // The throttle-driven fan motor.
    components.add<LKF_MoteurVentilateur>();
    // Motion-chosen animations.
    components.add<LKF_CustomAnimComponent>();
    // The game's viewport.
    components.add<LKF_ViewportComponent>();
    // The music cue activator.
    components.add<WwiseActivatorComponent>();
    // The trajectory follower held left of a screen line.
    components.add<LKF_ScreenSideTrajectoryFollowerComponent>();
    // The front end's main, chapter, options, cloud-save and language pages.
    components.add<LKF_OptionMobilePage>();
    components.add<LKF_iCloudOptionPage>();
    components.add<LKF_MainMenu>();
    components.add<LKF_ChapterMenu>();
    components.add<LKF_LanguageMenu>();
    // The front end's pad cursor, pad hints, phone adapter and pulse.
    components.add<LKF_PadCursorComponent>();
    components.add<LKF_GamePadSwitcher>();
    components.add<LKF_IphoneAdapter>();
    components.add<LKF_ScaleAnimationComponent>();
    // The help and credits pages and the two-column credits roll.
    components.add<LKF_HelpMenu>();
    components.add<LKF_CreditsMenu>();
    components.add<LKF_CreditsComponent>();
    // The artworks page.
    components.add<LKF_ArtWorksMenu>();
    // The social pages and the main menu's social banner.
    components.add<LKF_SocialMenu>();
    components.add<LKF_ConnexionSocialMenu>();
    components.add<LKF_MainMenu_SocialBanner>();
    commit(components, getComponentsFactory(), "fillActorComponentFactory");
}

void LKF_GameInterface::fillTemplateComponentsFactory()
{
    ClassStaging templates;
    templates.add<QD2_CameraLimiterComponent_Template>();
    templates.add<QD2_PlatformerCameraComponent_Template>();
    templates.add<QD2_UIFadeScreenComponent_Template>();
    templates.add<QD2_TeleportPortalComponent_Template>();
    templates.add<QD2_PagePortalComponent_Template>();
    templates.add<QD2_ExplosionComponent_Template>();
    templates.add<QD2_FixedAIComponent_Template>();
    templates.add<QD2_BulletLauncherComponent_Template>();
    templates.add<QD2_BulletAIComponent_Template>();
    templates.add<QD2_GeyserPlatformAIComponent_Template>();
    templates.add<QD2_WaterPerturbationComponent_Template>();
    // The bezier trees.
    templates.add<QD2_BezierTreeComponent_Template>();
    templates.add<QD2_BezierTreeRendererComponent_Template>();
    // The diggable regions and the dig shapes.
    templates.add<QD2_DigRegionComponent_Template>();
    templates.add<QD2_DigShapeComponent_Template>();
    templates.add<QD2_FluidSimulationComponent_Template>();
    // Usable items, the dog and the combat objects.
    templates.add<LKF_InteractiveGenComponent_Template>();
    templates.add<DOGController_Template>();
    templates.add<LKF_Grenade_Template>();
    templates.add<LKF_Lever_Template>();
    templates.add<LKF_RopeComponent_Template>();
    templates.add<LKF_HookComponent_Template>();
    templates.add<LKF_Wheel_Template>();
    templates.add<LKF_SafeLock_Template>();
    templates.add<LKF_OccluderGPE_Template>();
    templates.add<LKF_Cover_Template>();
    templates.add<LKF_Dialog_Template>();
    templates.add<LKF_Mine_Template>();
    templates.add<MineLightComponent_Template>();
    templates.add<LKF_FlareGenerator_Template>();
    templates.add<LKF_Flare_Template>();
    templates.add<LKF_FirePatchAIComponent_Template>();
    templates.add<QD2_FirePatchAIComponent_Template>();
    templates.add<LKF_DraggableObject_Template>();
    templates.add<LKF_Breakable_Template>();
    templates.add<LKF_InteractiveContainer_Template>();
    templates.add<LKF_BarbedWire_Template>();
    templates.add<LKF_Ladder_Template>();
    templates.add<HitPhantomDetectorComponent_Template>();
    templates.add<LKF_ThrowableObject_Template>();
    templates.add<LKF_Obus_Template>();
    templates.add<LKF_Receptacle_Template>();
    templates.add<LKF_Heal_Template>();
    templates.add<LKF_Rack_Template>();
    templates.add<LKF_ThrowableAndBreakable_Template>();
    templates.add<LKF_Letter_Template>();
    templates.add<LKF_DisguiseScreen_Template>();
    templates.add<LKF_DisguiseElement_Template>();
    templates.add<LKF_Pigeon_Template>();
    templates.add<LKF_AvatarSwapper_Template>();
    templates.add<LKF_Actor_Rea_Template>();
    // Reactive background characters, their navigation nodes and the bosses.
    templates.add<LKF_NavigationNode_Template>();
    templates.add<LKF_Actor_Rea_Animals_Template>();
    templates.add<LKF_Actor_Rea_Plane_Template>();
    templates.add<LKF_Actor_Rea_Boss_Template>();
    templates.add<BossComponent_Template>();
    templates.add<LKF_BossSequenceComponent_Template>();
    templates.add<LKF_ScopeFireOrder_Template>();
    templates.add<LKF_Vehicle_Template>();
    templates.add<LKF_Plane_Template>();
    // The player characters.
    templates.add<LKF_Tavish_Template>();
    templates.add<LKF_Brask_Template>();
    templates.add<LKF_Daska_Template>();
    templates.add<LKF_Keld_Template>();
    templates.add<GameAndWatchComponent_Template>();
    // The level object that orders the dog.
    templates.add<DogOrderComponent_Template>();
    // The mission map's page strip.
    templates.add<LKF_TouchSwiperComponent_Template>();
    // The encyclopaedia screen's thumbnails.
    templates.add<LKF_WikiNavigation_Template>();
    // The diary menu's thumbnails and page dots.
    templates.add<LKF_CharDiaNavigation_Template>();
    templates.add<LKF_CharDiaPageViewer_Template>();
    // The strips of a map's collectibles (in game and on the mission map).
    templates.add<LKF_WikiShortcutCollectible_Template>();
    // The HUD's sliding panels, bubbles, comic text boxes, touch feedback,
    // menu sounds and save notification.
    templates.add<LKF_TouchSliderComponent_Template>();
    templates.add<LKF_TutoBubble_Template>();
    templates.add<LKF_ComicsTextBoxComponent_Template>();
    templates.add<HUDTouch_Template>();
    templates.add<LKF_ExtractMenuComponent_Template>();
    templates.add<LKF_SaveNotificationComponent_Template>();
    // The tutorial hints.
    templates.add<LKF_UITutorialComponent_Template>();
    templates.add<LKFThrowTutoComponent_Template>();
    templates.add<LKFTutoActorComponent_Template>();
    // The guard, its roaming limits and spawner, its torch and the gun shot.
    templates.add<Wendle_Template>();
    templates.add<WendleEnhancedRoamingLimit_Template>();
    templates.add<LKF_NPCSpawnerComponent_Template>();
    templates.add<LKF_Torchlight_Template>();
    templates.add<LKF_GunShot_Template>();
    templates.add<LKF_MachineGun_Template>();
    templates.add<LKF_Weapon_Template>();
    // The zone detector and the level-logic components.
    templates.add<GenericDetectorComponent_Template>();
    templates.add<LKF_PuzzleBrick_Template>();
    templates.add<LKF_PuzzleShape_Template>();
    templates.add<LKF_ValueSorter_Template>();
    templates.add<LKF_WatchAndDetect_Template>();
    templates.add<LKF_RelayEventComponent_Template>();
    templates.add<LKF_SpawnFxRand_Template>();
    // The tilting platform.
    templates.add<LKF_BasculePlatformComponent_Template>();
    // The throttle-driven fan motor.
    templates.add<LKF_MoteurVentilateur_Template>();
    // Motion-chosen animations.
    templates.add<LKF_CustomAnimComponent_Template>();
    // The game's viewport.
    templates.add<LKF_ViewportComponent_Template>();
    // The music cue activator.
    templates.add<WwiseActivatorComponent_Template>();
    // The trajectory follower held left of a screen line.
    templates.add<LKF_ScreenSideTrajectoryFollowerComponent_Template>();
    // The front end's main, chapter, options, cloud-save and language pages.
    templates.add<LKF_OptionMobilePage_Template>();
    templates.add<LKF_iCloudOptionPage_Template>();
    templates.add<LKF_MainMenu_Template>();
    templates.add<LKF_ChapterMenu_Template>();
    templates.add<LKF_LanguageMenu_Template>();
    // The front end's pad cursor, pad hints, phone adapter and pulse.
    templates.add<LKF_PadCursorComponent_Template>();
    templates.add<LKF_GamePadSwitcher_Template>();
    templates.add<LKF_IphoneAdapter_Template>();
    templates.add<LKF_ScaleAnimationComponent_Template>();
    // The help and credits pages and the two-column credits roll.
    templates.add<LKF_HelpMenu_Template>();
    templates.add<LKF_CreditsMenu_Template>();
    templates.add<LKF_CreditsComponent_Template>();
    // The artworks page.
    templates.add<LKF_ArtWorksMenu_Template>();
    // The social pages and the main menu's social banner.
    templates.add<LKF_SocialMenu_Template>();
    templates.add<LKF_ConnexionSocialMenu_Template>();
    templates.add<LKF_MainMenu_SocialBanner_Template>();
    commit(templates, getComponentTemplatesFactory(), "fillTemplateComponentsFactory");
}

void LKF_GameInterface::fillGameScreensFactory()
{
    ClassStaging screens;
    screens.add<LKF_GS_Gameplay>();
    screens.add<LKF_GS_Loading>();
    screens.add<LKF_GS_Init>();
    screens.add<LKF_GS_MainMenu_Mobile>();
    commit(screens, getFactory(Factory_GameScreen), "fillGameScreensFactory");
}

void LKF_GameInterface::fillEventFactory()
{
    ClassStaging events;
    events.add<LKF_EventViensIci>();
    events.add<LKF_EventVaCherche>();
    events.add<LKF_EventObey>();
    events.add<LKF_EventObeyLD>();
    events.add<LKF_EventItemInHand>();
    events.add<LKF_EventInteract>();
    events.add<LKF_EventHit>();
    events.add<LKF_EventGameAndWatchPattern>();
    events.add<LKF_EventGameAndWatchSpawn>();
    events.add<LKF_EventGameAndWatchEventToSpawn>();
    events.add<LKF_EventGameAndWatchEventDepth>();
    events.add<LKF_EventAchievement>();
    events.add<LKF_EventPLayWithMe>();
    events.add<LKF_EventDisturbedMe>();
    events.add<LKF_EventLaunchExotic>();
    events.add<LKF_ActivateDigColision>();
    events.add<LKF_EventStateChange>();
    events.add<LKF_EventReset>();
    events.add<LKF_EventEnable>();
    events.add<LKF_EventMPCFlag>();
    events.add<LKF_EventLockPlayers>();
    events.add<LKF_EventHidePlayer>();
    events.add<LKF_EventHighlightPlayer>();
    events.add<LKF_EventLockAndPlayAnimPlayer>();
    events.add<LKF_EventGameOver>();
    events.add<LKF_EventDestroyBindedActorOnPlayer>();
    events.add<LKF_EventDropItem>();
    events.add<LKF_EventActivateViewport>();
    events.add<LKF_EventActivateGamePad>();
    events.add<LKF_EventClue>();
    events.add<LKF_EventClueTouch>();
    events.add<LKF_EventCharDiarOpen>();
    events.add<LKF_EventCharDiarDisplayIcon>();
    events.add<LKF_EventWiki>();
    events.add<LKF_EventOnOpenInGameWiki>();
    events.add<LKF_EventForcePickCollectible>();
    events.add<LKF_EventWikiTouch>();
    events.add<LKF_EventInteractiveFlag>();
    events.add<LKF_EventTeleportDog>();
    events.add<LKF_PuzzleBrickEvent>();
    events.add<LKF_ChangeBubbleIconColor>();
    events.add<LKF_InteractiveDisplayEvent>();
    events.add<LKF_InteractiveChangeSymmetryEvent>();
    events.add<LKF_EventGeneric>();
    events.add<LKF_EventSound>();
    events.add<LKF_EventPlaySignFeedback>();
    events.add<LKF_EventDisableNPCCollision>();
    events.add<LKF_EventAreaOfEffect>();
    events.add<LKF_EventChangeInteractiveComponentFlags>();
    events.add<LKF_EventChangeCharacterFaction>();
    events.add<LKF_EventForceInteraction>();
    events.add<LKF_HookEvent>();
    events.add<LKF_GoDepthEvent>();
    events.add<LKF_DogCanFollowEvent>();
    events.add<LKF_EventFear>();
    events.add<LKF_CustomAnimEvt>();
    events.add<LKF_VehicleSettings_Evt>();
    events.add<LKF_EventDisguiseScreen>();
    events.add<LKF_EventPadRumble>();
    events.add<LKF_EventReceptacleItemTypes>();
    events.add<LKF_EventSwapMainCharacter>();
    events.add<LKF_EventNPCRoaming>();
    events.add<LKF_EventOccludeFarTorchLight>();
    events.add<LKF_EventInvertFarTorchLight>();
    events.add<LKF_EventActivateTorchLight>();
    events.add<LKF_EventFlareGenerator_RequestSpawn>();
    events.add<LKF_EventFlareGeneratorActivator>();
    events.add<LKF_EventFlare_AfxPostEffet>();
    events.add<LKF_EventFlare_PlayerIsDetected>();
    events.add<LKF_EventFlare_EffectLightStatus>();
    events.add<LKF_EventNPCEnable>();
    events.add<LKF_EventActorRea_HitPlay>();
    events.add<LKF_EventActorRea_Wait>();
    events.add<LKF_EventActorRea_ChangeSpeedDirection>();
    events.add<LKF_EventActorRea_Spawn>();
    events.add<LKF_EventActorRea_ChangeHitFlag>();
    events.add<LKF_EventSetBindChilds>();
    events.add<LKF_EventLaunchCelebration>();
    events.add<LKF_EventGameAndWatchIsDead>();
    events.add<LKF_EventInputSettingChanged>();
    events.add<LKF_EventBDDisplayInputIcons>();
    events.add<LKF_EventComicStrip>();
    events.add<LKF_EventPlatoonSaved>();
    events.add<LKF_EventTractorDestroyed>();
    events.add<LKF_EventGlimmerOfHope>();
    events.add<LKF_EventKingOfTheHill>();
    events.add<LKF_EventYpresSong>();
    events.add<LKF_EventLaundryBags>();
    events.add<PunchStim>();
    events.add<RehitStim>();
    events.add<BounceStim>();
    events.add<ScareStim>();
    events.add<VacuumStim>();
    events.add<TouchStim>();
    events.add<QD2_EventSwipe>();
    events.add<QD2_EventDigEnable>();
    events.add<QD2_EventPlayerScore>();
    events.add<QD2_EventCharmstubOfferEnd>();
    events.add<QD2_EventAlwaysActive_Start>();
    events.add<QD2_EventAlwaysActive_Stop>();
    events.add<QD2_EventFlyingPlatformReaction>();
    events.add<QD2_EventPlayerChangeTeam>();
    events.add<QD2_EventQueryCameraLimiter>();
    events.add<QD2_EventQueryHitType>();
    events.add<QD2_EventQueryHitWantedDir>();
    events.add<QD2_EventQueryIsHit>();
    events.add<QD2_EventQuerySnapData>();
    events.add<QD2_EventPlayLockAnim>();
    events.add<QD2_EventHangOnCharacter>();
    events.add<QD2_EventQueryHangInfo>();
    events.add<QD2_EventHangCoopJump>();
    events.add<QD2_EventQueryStanceInfo>();
    events.add<QD2_EventMoveToPoint>();
    events.add<QD2_EventResetMoveToPoint>();
    events.add<QD2_EventQueryReachedMoveToPoint>();
    events.add<QD2_EventDisableInput>();
    events.add<QD2_EventStopPlayer>();
    events.add<QD2_EventPageTeleportProcess>();
    events.add<QD2_EventPlayAnimState>();
    events.add<QD2_EventBounceToLayer>();
    events.add<QD2_EventJumpToPos>();
    events.add<QD2_EventBTJumpToPos>();
    events.add<QD2_EventQueryAIData>();
    events.add<QD2_EventInstantKill>();
    events.add<QD2_EventDelayKill>();
    events.add<QD2_EventHandsCaught>();
    events.add<QD2_EventHandsRelease>();
    events.add<QD2_EventSnapDance>();
    events.add<QD2_EventProjSpowner>();
    events.add<QD2_EventCaughtInPipe>();
    events.add<QD2_EventEnterZDoor>();
    events.add<QD2_EventExitZDoor>();
    events.add<QD2_EventStargateTrigger>();
    events.add<QD2_EventStargateFinished>();
    events.add<QD2_EventStargateActivationQuery>();
    events.add<QD2_EventQueryJumpOutOfFrameData>();
    events.add<QD2_EventScaleTunnelTrigger>();
    events.add<QD2_EventQueryIsInPedestal>();
    events.add<QD2_EventCheckPedestalSupport>();
    events.add<QD2_EventQueryPedestalInfo>();
    events.add<QD2_EventReleasePedestal>();
    events.add<QD2_EventScaleFunnelTrigger>();
    events.add<QD2_EventMoveOnPolylineFromNautilus>();
    events.add<QD2_EventQueryDisableAirControlInfo>();
    events.add<QD2_EventPlayerHpChanged>();
    events.add<QD2_EventQueryWindTunnelInfo>();
    events.add<QD2_EventWallJump>();
    events.add<QD2_EventQueryGeyserBehavior>();
    events.add<QD2_EventQueryCanJumpFromCurrent>();
    events.add<QD2_EventQueryIsReceivingHit>();
    events.add<QD2_EventPushForce>();
    events.add<QD2_EventQueryQuibCount>();
    events.add<QD2_EventQuibEjection>();
    events.add<QD2_EventQueryQuibStage>();
    events.add<QD2_EventQuibReveal>();
    events.add<QD2_EventSpawnReward>();
    events.add<QD2_EventSpawnRewardQuib>();
    events.add<QD2_EventPlayPickingEffect>();
    events.add<QD2_EventSuperPunchLaunch>();
    events.add<QD2_EventRewardPickedUp>();
    events.add<QD2_EventSpawnRewardHeart>();
    events.add<QD2_EventSpawnRewardTransfo>();
    events.add<QD2_EventTriggerBounce>();
    events.add<QD2_EventQueryChildLaunch>();
    events.add<QD2_EventChildLaunch>();
    events.add<QD2_EventChildLaunchAll>();
    events.add<QD2_EventHUDEnable>();
    events.add<QD2_EventQuibReachesScore>();
    events.add<QD2_EventQuibLeftScore>();
    events.add<QD2_EventAddQuib>();
    events.add<QD2_EventChainedQuibTaken>();
    events.add<QD2_EventSetBubblePrizeRewardNumber>();
    events.add<QD2_EventPowerUp>();
    events.add<QD2_EventPowerUpRitual>();
    events.add<QD2_EventTeleportUsed>();
    events.add<QD2_EventDance>();
    events.add<QD2_EventActivateStone>();
    events.add<QD2_EventRestoreDeath>();
    events.add<QD2_EventRescueFriendly>();
    events.add<QD2_EventQueryIsRescued>();
    events.add<QD2_EventAdversarialStartMatch>();
    events.add<QD2_EventBulletLaunch>();
    events.add<QD2_EventSetDirection>();
    events.add<QD2_EventSnakeNetworkNodeReached>();
    events.add<QD2_EventBreakableBreak>();
    events.add<QD2_EventBreakableQuery>();
    events.add<QD2_EventQueryIsJumping>();
    events.add<QD2_EventAllowAppearFX>();
    events.add<QD2_EventQueryHeartNeeded>();
    events.add<QD2_EventModifyHitPoint>();
    events.add<QD2_EventSetMaxSpeed>();
    events.add<QD2_EventSetupHeartNfc>();
    events.add<QD2_EventShowTargets>();
    events.add<QD2_EventGhostIntruderStartRecord>();
    events.add<QD2_EventGhostIntruderZoneTriggerStartDialog>();
    events.add<QD2_EventGhostOnNewPlayerRecorded>();
    events.add<QD2_EventAddForceBone>();
    events.add<QD2_EventMoveToListPos>();
    events.add<QD2_EventCutRope>();
    events.add<QD2_EventSetFactScoreRecap>();
    events.add<QD2_EventBindRope>();
    events.add<QD2_EventSetHideCage>();
    events.add<QD2_EventQueryCanStack>();
    events.add<QD2_EventQueryPimbleCanInteract>();
    events.add<QD2_EventStack>();
    events.add<QD2_EventSpawnFromLeafScrew>();
    events.add<QD2_EventLeafScrewRewardIsGiven>();
    events.add<QD2_EventMagicCurveSetState>();
    events.add<QD2_EventScoreRecapChangeStep>();
    events.add<QD2_EventReleasePrisoner>();
    events.add<QD2_EventTicklePrisoner>();
    events.add<QD2_EventSnap>();
    events.add<QD2_EventSwitchDragonState>();
    events.add<QD2_EventDragonDeathZoneActivation>();
    events.add<QD2_EventDragonSwitchAnimation>();
    events.add<QD2_EventSlingShot>();
    events.add<QD2_EventSlingShotInit>();
    events.add<QD2_EventSlingShotUnlockPimble>();
    events.add<QD2_EventQueryHealth>();
    events.add<QD2_EventQueryPrisoner>();
    events.add<QD2_EventCommandAttackStart>();
    events.add<QD2_EventCommandAttackStop>();
    events.add<QD2_EventFlyingPlatformDrived>();
    events.add<QD2_EventEjection>();
    events.add<QD2_EventQuibsCageColor>();
    events.add<QD2_EventTickled>();
    events.add<QD2_EventGrowLight>();
    events.add<QD2_EventPreparePrisonerSpawning>();
    events.add<QD2_EventQuerySimulationInfo>();
    events.add<QD2_EventChangeOnePlayerGameMode>();
    events.add<QD2_EventStartingPortalSequence>();
    events.add<QD2_EventForceConstantSpeed>();
    events.add<QD2_EventRegisterMusicReader>();
    events.add<QD2_EventQueryMusicReaderInfo>();
    events.add<QD2_EventScoreRecapTrigger>();
    events.add<QD2_EventRequestInteractivity>();
    events.add<QD2_EventInteraction>();
    events.add<QD2_EventSlingShotCaught>();
    events.add<QD2_EventSlingShotRelease>();
    events.add<QD2_EventQueryIsAnimFinished>();
    events.add<QD2_EventForcePlayerAction>();
    events.add<QD2_EventSetRespawnOnObject>();
    events.add<QD2_EventTriggerStartTimeAttack>();
    events.add<QD2_EventStartCountdown>();
    events.add<QD2_EventQueryOpen>();
    events.add<QD2_EventOpenDoor>();
    events.add<QD2_EventTeleportPortalOpen>();
    events.add<QD2_EventQueryCanReceiveHit>();
    events.add<QD2_EventTrainingBrickEnd>();
    events.add<QD2_EventTrainingBrickStart>();
    events.add<QD2_EventQueryCanBeAttacked>();
    events.add<QD2_EventAttackGranted>();
    events.add<QD2_EventTouchScreenMandatoryZone>();
    events.add<QD2_EventSpawnWave>();
    events.add<QD2_EventWaveGeneratorNotification>();
    events.add<QD2_EventSetSpikyFlower>();
    events.add<QD2_EventAutomaticPlayerMode>();
    events.add<QD2_EventAutomaticPlayerIdChanged>();
    events.add<QD2_EventAutomaticPlayerStartSequence>();
    events.add<QD2_EventAutomaticPlayerWait>();
    events.add<QD2_EventCameraRegistrerSubject>();
    events.add<QD2_EventNodeReached>();
    events.add<QD2_EventBossOceanFireMissile>();
    events.add<QD2_EventSetInitialNode>();
    events.add<QD2_EventSetNodeSelector>();
    events.add<QD2_MusicScoreOpenEvent>();
    events.add<QD2_MusicScoreCloseEvent>();
    events.add<QD2_EventChangeClimbingPolyine>();
    events.add<QD2_EventShooterBossDataSet>();
    events.add<QD2_EventHurtBounce>();
    events.add<QD2_EventDisablePhysic>();
    events.add<QD2_EventSetRuneRef>();
    events.add<QD2_EventPlayTeleportEndFX>();
    events.add<QD2_EventPlayAppearFX>();
    events.add<QD2_EventPlayTransformFX>();
    events.add<QD2_EventQueryTeleport>();
    events.add<QD2_EventLoadMap>();
    events.add<QD2_EventBossThurbHit>();
    events.add<QD2_EventOrangeContact>();
    events.add<QD2_EventUpdateRegisteredSubjectStatus>();
    events.add<QD2_EventChangeState>();
    events.add<QD2_EventQueryTeleportTrailData>();
    events.add<QD2_EventQueryIsStargateValid>();
    events.add<QD2_EventQueryDoorData>();
    events.add<QD2_EventQueryDoorState>();
    events.add<QD2_EventQueryIsBounceToLayer>();
    events.add<QD2_EventShieldGlobalActivation>();
    events.add<QD2_EventExitRitualStart>();
    events.add<QD2_EventScoreRecapRewardInfo>();
    events.add<QD2_EventQueryScoreRecapRewardInfo>();
    events.add<QD2_EventQueryProjectileRewardAvailable>();
    events.add<QD2_EventProjectileRewardGiven>();
    events.add<QD2_EventQueryBallCanScore>();
    events.add<QD2_EventChangeLockData>();
    events.add<QD2_EventQueryLockData>();
    events.add<QD2_EventQueryNodeStatus>();
    events.add<QD2_EventBezierTreeHeadLocked>();
    events.add<QD2_EventQueryTopRewardStackActor>();
    events.add<QD2_EventQuickLaunchUsed>();
    events.add<QD2_EventCompetitionsInfo>();
    events.add<QD2_EventTickleRewarded>();
    events.add<QD2_EventAutoPimbleAction>();
    events.add<QD2_EventAutoPimbleGyroForced>();
    events.add<QD2_EventLevelMenu>();
    events.add<QD2_EventInvasionConfig>();
    commit(events, getEventsFactory(), "fillEventFactory");
}

void LKF_GameInterface::fillTemplateDataBaseFactory()
{
    ClassStaging templates;
    templates.add<LKF_GameManagerConfig_Template>();
    templates.add<SignFeedbackManager_Template>();
    templates.add<QD2_GameMaterial_Template>();
    commit(templates, getFactory(Factory_ClassTemplate), "fillTemplateDataBaseFactory");
}

void LKF_GameInterface::fillBezierBranchComponentFactory()
{
    ClassStaging templates;
    templates.add<QD2_BezierBranchGrowComponent_Template>();
    templates.add<QD2_BezierBranchPolylineComponent_Template>();
    templates.add<QD2_BezierBranchRendererComponent_Template>();
    templates.add<QD2_BezierBranchFluidRendererComponent_Template>();
    templates.add<QD2_BezierBranchAmvComponent_Template>();
    templates.add<QD2_FlexMeshBranchComponent_Template>();
    templates.add<QD2_BezierBranchBoneComponent_Template>();
    templates.add<QD2_BezierBranchFxComponent_Template>();
    templates.add<QD2_BezierBranchWeightComponent_Template>();
    templates.add<QD2_MultipassBranchRendererComponent_Template>();
    templates.add<QD2_ConvertibleBranchComponent_Template>();
    templates.add<QD2_HeadBranchComponent_Template>();
    templates.add<QD2_SliderHeadBranchComponent_Template>();
    commit(templates, getFactory(Factory_BezierBranchTemplateFactory), "fillBezierBranchComponentFactory");
    ClassStaging components;
    components.add<QD2_BezierBranchGrowComponent>();
    components.add<QD2_BezierBranchPolylineComponent>();
    components.add<QD2_BezierBranchRendererComponent>();
    components.add<QD2_BezierBranchFluidRendererComponent>();
    components.add<QD2_BezierBranchAmvComponent>();
    components.add<QD2_FlexMeshBranchComponent>();
    components.add<QD2_BezierBranchBoneComponent>();
    components.add<QD2_BezierBranchFxComponent>();
    components.add<QD2_BezierBranchWeightComponent>();
    components.add<QD2_MultipassBranchRendererComponent>();
    components.add<QD2_ConvertibleBranchComponent>();
    components.add<QD2_HeadBranchComponent>();
    components.add<QD2_SliderHeadBranchComponent>();
    commit(components, getFactory(Factory_BezierBranchFactory), "fillBezierBranchComponentFactory");
}
} // namespace ZOR
