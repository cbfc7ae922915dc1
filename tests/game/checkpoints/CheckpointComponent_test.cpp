// The checkpoint component's cooked layout (scene data and checkpoint
// passes), its factory registration and its template's spawn option.

#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace ZOR;

namespace
{
template <typename T>
std::string writeFields(T& component, u32 flags)
{
    ArchiveMemory archive;
    CSerializerObjectBinary writer(&archive, false);
    component.Serialize(&writer, flags);
    return std::string(reinterpret_cast<const char*>(archive.getData()), static_cast<size_t>(archive.getLength()));
}

template <typename T>
bool readFields(T& component, const std::string& bytes, u32 flags)
{
    ArchiveMemory archive;
    archive.serializeInternalWrite(reinterpret_cast<const u8*>(bytes.data()), static_cast<i32>(bytes.size()));
    archive.rewindForReading();
    CSerializerObjectBinary reader(&archive, false);
    component.Serialize(&reader, flags);
    return !reader.hasFailed();
}

std::string word(u32 value)
{
    const char bytes[4] = {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
                           static_cast<char>(value >> 8), static_cast<char>(value)};
    return std::string(bytes, 4);
}

// The bytes a writer puts before the component's own fields.
std::string prefix(u32 flags)
{
    CheckpointComponent empty;
    const std::string all = writeFields(empty, flags);
    const size_t own = (flags & ESerializeGroup_DataEditable) != 0 ? 10 * 4 : 11 * 4;
    return all.substr(0, all.size() - own);
}
} // namespace

TEST(CheckpointComponentTest, SceneDataAndCheckpointPassesHaveTheirOwnFields)
{
    struct Case
    {
        u32 flags;
        std::string fields;
    };
    const Case cases[] = {
        // Scene data: index, reserved flag, save on reach, save once, main
        // character, force, force on restart, trigger children, dog, gas mask.
        {ESerialize_Data_Load,
         word(7) + word(1) + word(1) + word(0) + word(15) + word(0) + word(1) + word(1) + word(0) + word(1)},
        // Checkpoint pass: no index; the persistent block (enabled, reached
        // character, saved) after the save flags.
        {ESerialize_Checkpoint_Load,
         word(1) + word(0) + word(0) + word(9) + word(1) + word(15) + word(0) + word(1) + word(1) + word(0) + word(1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        const std::string bytes = prefix(c.flags) + c.fields;
        CheckpointComponent read;
        ASSERT_TRUE(readFields(read, bytes, c.flags));
        EXPECT_TRUE(read.getSaveGameOnReach());
        EXPECT_FALSE(read.getSaveOnlyOnce());
        EXPECT_EQ(read.getMainCharacter(), 15);
        EXPECT_EQ(read.getPlayerIndex(false), c.flags == ESerialize_Data_Load ? 15 : 9);
        EXPECT_EQ(read.getPlayerIndex(true), 15); // forced on restart
        EXPECT_TRUE(read.getTriggerChildrenOnTeleport());
        EXPECT_FALSE(read.isDogPresent());
        EXPECT_TRUE(read.getGasMask());
        if (c.flags == ESerialize_Data_Load)
        {
            EXPECT_EQ(read.getIndex(), 7u);
            EXPECT_TRUE(read.isEnabled());
            EXPECT_FALSE(read.getGameSaved());
        }
        else
        {
            EXPECT_EQ(read.getIndex(), 0u);
            EXPECT_FALSE(read.isEnabled());
            EXPECT_TRUE(read.getGameSaved());
        }
        EXPECT_EQ(writeFields(read, c.flags), bytes);
        // Cut short: a failed read, not a crash.
        CheckpointComponent cut;
        EXPECT_FALSE(readFields(cut, bytes.substr(0, bytes.size() - 2), c.flags));
    }
}

TEST(CheckpointComponentTest, TheFactoryCreatesThePairByTheirIds)
{
    EXPECT_EQ(CheckpointComponent::GetClassCRCStatic(), 0x5534CAE2u);
    EXPECT_EQ(CheckpointComponent_Template::GetClassCRCStatic(), 0x0F8AF4A2u);
    ObjectFactory components("testComponents");
    ObjectFactory templates("testComponentTemplates");
    registerCameraSubjectComponent(components, templates);

    std::unique_ptr<CheckpointComponent_Template> componentTemplate(
        templates.CreateObject<CheckpointComponent_Template>(0x0F8AF4A2u));
    ASSERT_NE(componentTemplate, nullptr);
    EXPECT_EQ(componentTemplate->getComponentClassCRC(), 0x5534CAE2u);
    std::unique_ptr<CheckpointComponent> created(components.CreateObject<CheckpointComponent>(0x5534CAE2u));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->canSpawnPlayer()); // no template

    // The template's spawn option, read from its cooked bool.
    std::string bytes = writeFields(*componentTemplate, ESerialize_Data_Load);
    ASSERT_EQ(bytes.substr(bytes.size() - 4), word(1));
    bytes.replace(bytes.size() - 4, 4, word(0));
    ASSERT_TRUE(readFields(*componentTemplate, bytes, ESerialize_Data_Load));

    std::unique_ptr<ActorComponent> made(componentTemplate->createComponent());
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsClassCRC(CheckpointComponent::GetClassCRCStatic()));
    made->setTemplate(componentTemplate.get());
    EXPECT_FALSE(static_cast<CheckpointComponent*>(made.get())->canSpawnPlayer());
}
