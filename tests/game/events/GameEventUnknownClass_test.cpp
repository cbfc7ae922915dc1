// Reading game events from data: an id that no registered class carries fails
// the whole read with a log line; nothing is created for it.

#include "GameEventTestSupport.h"
#include "LogLineCapture.h"

#include "LKF/Basic/LKF_GameplayEvents_Hud.h"

#include "core/archive/ArchiveMemory.h"
#include "core/serializer/CSerializerObjectBinary.h"
#include "engine/events/MultiEvent.h"

#include <gtest/gtest.h>

namespace ZOR
{
namespace
{
bool readList(const GameEventTests::Bytes& bytes, MultiEvent& list)
{
    ArchiveMemory archive(bytes.data(), static_cast<i32>(bytes.size()));
    CSerializerObjectBinary serializer(&archive, false);
    list.Serialize(&serializer, ESerialize_Data_Load);
    return !serializer.hasFailed();
}

TEST(GameEventUnknownClass, AnUnregisteredGameEventIdFailsTheWholeRead)
{
    GameEventTests::TestEventFactory factory;
    factory.add<LKF_EventClue>();
    // A game event that this build does not register.
    constexpr u32 unregistered = classIdOf("LKF_EventPlayerDeath");
    ASSERT_EQ(factory.get().getClassInfo(unregistered), nullptr);

    auto listOf = [](u32 secondId)
    {
        BigEndianWriter out;
        // Version, no sender, two elements: a clue event with its payload
        // taken from a default one, then the second id with no payload.
        out.u(1).u(0).u(2).u(LKF_EventClue::GetClassCRCStatic());
        LKF_EventClue clue;
        const GameEventTests::Bytes payload = GameEventTests::writeBinary(clue, ESerialize_Data_Save);
        out.bytes.insert(out.bytes.end(), payload.begin(), payload.end());
        out.u(secondId);
        return out.bytes;
    };

    // The same list with a known second class reads.
    MultiEvent known;
    GameEventTests::Bytes knownBytes = listOf(LKF_EventClue::GetClassCRCStatic());
    LKF_EventClue secondClue;
    const GameEventTests::Bytes clueTail = GameEventTests::writeBinary(secondClue, ESerialize_Data_Save);
    knownBytes.insert(knownBytes.end(), clueTail.begin(), clueTail.end());
    ASSERT_TRUE(readList(knownBytes, known));
    EXPECT_EQ(known.getEventCount(), 2u);

    ZOR::Test::LogLineCapture log;
    MultiEvent list;
    const bool read = readList(listOf(unregistered), list);
    EXPECT_FALSE(read);
    EXPECT_GE(log.errors, 1);
    // The element that held the unknown id was never made.
    for (u32 i = 0; i < list.getEventCount(); ++i)
        EXPECT_FALSE(list.getEvent(i) != nullptr && list.getEvent(i)->GetObjectClassCRC() == unregistered);
}
} // namespace
} // namespace ZOR
