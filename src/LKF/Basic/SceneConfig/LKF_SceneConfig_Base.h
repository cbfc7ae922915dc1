#pragma once

#include "engine/scene/SceneConfigs.h"

// The game's scene configuration: the engine's scene-configuration fields,
// serialized inside the group "SceneConfig". Registered in "sceneConfigs".

namespace ZOR
{
class LKF_SceneConfig_Base : public SceneConfig
{
    ZOR_DECLARE_OBJECT_CHILD_RTTI(LKF_SceneConfig_Base, SceneConfig)
    ZOR_DECLARE_SERIALIZE()
};
} // namespace ZOR
