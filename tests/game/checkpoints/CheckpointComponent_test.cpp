// The checkpoint component's cooked layout (scene data and checkpoint
// passes, bytes written by hand), its factory registration and its
// template's spawn option.

#include "BigEndianBytes.h"
#include "LKF/Basic/LKF_GameplayEvents_PlayerControl.h"
#include "core/archive/ArchiveMemory.h"
#include "core/object/ObjectFactory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/EventFactory.h"
#include "gameplay/Components/GameplayComponentRegistration.h"
#include "gameplay/Components/Misc/CheckpointComponent.h"

#include <gtest/gtest.h>

#include <cstring>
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
    return BigEndianBytes().u32be(value).data;
}

std::string text(const char* t)
{
    return word(static_cast<u32>(std::strlen(t))) + t;
}

// A cooked path: directory, name, stored id, flags.
std::string path(const char* directory, const char* name, u32 id)
{
    return text(directory) + text(name) + word(id) + word(0);
}

// The player-character flags event in place: the sender (data passes only),
// nine switches, the walk speed, four switches, the aim, two switches.
std::string reachFlags(u32 flags, bool noWalk, f32 walkSpeed, bool noPadMoveLeft, f32 aimX, f32 aimY, bool removeHelmet)
{
    BigEndianBytes b;
    if ((flags & ESerializeGroup_Data) != 0)
        b.u32be(0xFFFFFFFFu);
    b.u32be(noWalk ? 1 : 0);
    for (int i = 0; i < 8; ++i)
        b.u32be(0);
    b.f32be(walkSpeed).u32be(0).u32be(0).u32be(0).u32be(noPadMoveLeft ? 1 : 0);
    b.f32be(aimX).f32be(aimY).u32be(0).u32be(removeHelmet ? 1 : 0);
    return b.data;
}

// The fields after the reach flags of a component with nothing set.
std::string defaultTail()
{
    return path("", "", 0xFFFFFFFFu) + path("", "", 0xFFFFFFFFu) + word(0) + word(0) + word(0);
}

// The bytes a writer puts before the component's own fields.
std::string prefix(u32 flags)
{
    CheckpointComponent empty;
    const std::string all = writeFields(empty, flags);
    const size_t own = ((flags & ESerializeGroup_DataEditable) != 0 ? 10 * 4 : 11 * 4) +
                       reachFlags(flags, false, 0.0f, false, 0.0f, 0.0f, false).size() + defaultTail().size();
    return all.substr(0, all.size() - own);
}

// The event classes of the game for the length of a test.
class CheckpointComponentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registerEngineEventClasses(m_events);
        m_events.RegisterObject<LKF_EventMPCFlag>(LKF_EventMPCFlag::GetClassCRCStatic());
        setEventFactory(&m_events);
    }
    void TearDown() override { setEventFactory(m_previous); }

    ObjectFactory m_events{"testEvents"};
    ObjectFactory* m_previous = getEventFactory();
};
} // namespace

TEST_F(CheckpointComponentTest, SceneDataAndCheckpointPassesHaveTheirOwnFields)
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
        const std::string bytes =
            prefix(c.flags) + c.fields + reachFlags(c.flags, false, 0.0f, false, 0.0f, 0.0f, false) + defaultTail();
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
            EXPECT_EQ(read.getIndex(), 0xFFFFFFFFu); // not in checkpoint passes
            EXPECT_FALSE(read.isEnabled());
            EXPECT_TRUE(read.getGameSaved());
        }
        EXPECT_EQ(writeFields(read, c.flags), bytes);
        // Cut short: a failed read, not a crash.
        CheckpointComponent cut;
        EXPECT_FALSE(readFields(cut, bytes.substr(0, bytes.size() - 2), c.flags));
    }
}

// The state handed to the player character: the flags event in place, the
// bound actor (its flip option only with a path), the held item, disguise
// elements and the two render settings.
TEST_F(CheckpointComponentTest, ThePlayerStateFieldsFollowTheGasMask)
{
    const std::string head = prefix(ESerialize_Data_Load) + word(3) + word(0) + word(0) + word(1) + word(2) + word(1) +
                             word(0) + word(0) + word(1) + word(0);
    const std::string flagsEvent = reachFlags(ESerialize_Data_Load, true, 2.5f, true, 0.25f, -1.0f, true);
    const std::string held = path("actor/items/", "lamp.tpl", 0x1234u);
    const std::string tail = word(3) + word(12) + word(0xFFFFFFFFu) + word(128) + word(2) + word(1);

    struct Case
    {
        const char* what;
        std::string bound;
        bool followsFlip;
    };
    const Case cases[] = {
        {"bound actor with its flip option", path("actor/hats/", "helmet.tpl", 0x5678u) + word(0), false},
        {"no bound actor: no flip option, default kept", path("", "", 0xFFFFFFFFu), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::string bytes = head + flagsEvent + c.bound + held + tail;
        CheckpointComponent read;
        ASSERT_TRUE(readFields(read, bytes, ESerialize_Data_Load));
        const Event* event = read.getReachFlags();
        ASSERT_NE(event, nullptr);
        ASSERT_TRUE(event->IsClassCRC(LKF_EventMPCFlag::GetClassCRCStatic()));
        const auto& flags = static_cast<const LKF_EventMPCFlag&>(*event);
        EXPECT_TRUE(flags.noWalk);
        EXPECT_FALSE(flags.slowWalk);
        EXPECT_EQ(flags.altWalkSpeed, 2.5f);
        EXPECT_TRUE(flags.noPadMoveLeft);
        EXPECT_EQ(flags.defaultAim, Vec2d(0.25f, -1.0f));
        EXPECT_FALSE(flags.keepThrowRadius);
        EXPECT_TRUE(flags.removeHelmet);

        EXPECT_EQ(read.getBoundActorPath().isEmpty(), c.followsFlip);
        if (!read.getBoundActorPath().isEmpty())
        {
            EXPECT_EQ(read.getBoundActorPath(), Path("actor/hats/helmet.tpl"));
        }
        EXPECT_EQ(read.getBoundActorFollowsFlip(), c.followsFlip);
        EXPECT_EQ(read.getHeldItemPath(), Path("actor/items/lamp.tpl"));
        ASSERT_EQ(read.getDisguiseElements().size(), 3u);
        EXPECT_EQ(read.getDisguiseElements()[0].m_type, 12);
        EXPECT_EQ(read.getDisguiseElements()[1].m_type, -1);
        EXPECT_EQ(read.getDisguiseElements()[2].m_type, 128);
        EXPECT_EQ(read.getCharacterRenderSetting(), 2);
        EXPECT_EQ(read.getDogRenderSetting(), 1);
        EXPECT_EQ(writeFields(read, ESerialize_Data_Load), bytes);
    }

    // Without the flags class the layout cannot be followed: a failed read.
    setEventFactory(m_previous);
    CheckpointComponent unknown;
    EXPECT_FALSE(
        readFields(unknown, head + flagsEvent + path("", "", 0xFFFFFFFFu) + held + tail, ESerialize_Data_Load));
    EXPECT_EQ(unknown.getReachFlags(), nullptr);
}

TEST_F(CheckpointComponentTest, TheFactoryCreatesThePairByTheirIds)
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
