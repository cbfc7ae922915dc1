// The camera controller managers made at start-up: one per id, end-of-update
// steps chosen by id mask, all destroyed at once.

#include "engine/actors/components/Camera/CameraControllerManager.h"

#include "core/string/StringID.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
TEST(CameraControllerManager, InitMakesOneManagerPerIdAndTheMaskChoosesTheStep)
{
    CameraControllerManager::init(3);
    ASSERT_EQ(CameraControllerManager::getManagerCount(), 3u);
    CameraControllerManager* first = CameraControllerManager::getManager(0);
    CameraControllerManager::init(3); // existing managers stay
    EXPECT_EQ(CameraControllerManager::getManager(0), first);
    EXPECT_EQ(CameraControllerManager::getManager(3), nullptr);
    EXPECT_EQ(CameraControllerManager::getManager(CameraControllerManager::MAX_MANAGERS), nullptr);

    // The world manager ends its update with mask 3: managers 0 and 1.
    CameraControllerManager::onEndUpdateProcess(3, 1.0f / 30.0f);
    EXPECT_EQ(CameraControllerManager::getManager(0)->getEndUpdateCount(), 1u);
    EXPECT_EQ(CameraControllerManager::getManager(1)->getEndUpdateCount(), 1u);
    EXPECT_EQ(CameraControllerManager::getManager(2)->getEndUpdateCount(), 0u);

    CameraShake shake;
    EXPECT_FALSE(CameraControllerManager::getShakeConfig(1, StringID("hit"), shake));

    CameraControllerManager::destroy();
    EXPECT_EQ(CameraControllerManager::getManagerCount(), 0u);
    CameraControllerManager::destroy();
}

TEST(CameraControllerManager, CountIsLimitedToTheTable)
{
    CameraControllerManager::init(100);
    EXPECT_EQ(CameraControllerManager::getManagerCount(), CameraControllerManager::MAX_MANAGERS);
    CameraControllerManager::destroy();
}
} // namespace
} // namespace ZOR
