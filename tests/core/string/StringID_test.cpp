#include "core/archive/ArchiveMemory.h"
#include "core/string/String8.h"
#include "core/string/StringID.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

using namespace ZOR;

namespace
{
struct HashVector
{
    const char* name;
    u32 id;
};

// Class ids that the engine's data gives as the name hash of the class name.
const HashVector kClassIds[] = {
    {"Actor", 0x97CA628Bu},
    {"ActorComponent", 0x9F18A5D3u},
    {"ActorComponent_Template", 0x8DA3A87Au},
    {"Actor_Template", 0x1B857BCEu},
    {"BaseObject", 0xBFC64EFBu},
    {"Event", 0x2E0A36E9u},
    {"EventAchievementUnlocked", 0x1C7AD8DDu},
    {"EventActivateCheckpoint", 0x413AB0C1u},
    {"EventActivateReflections", 0x95F380DDu},
    {"EventAddForce", 0x67329674u},
    {"EventAnimChanged", 0x091EBDD8u},
    {"EventAnimMod", 0x79BC6D2Fu},
    {"EventAppRatingCallbacks", 0xDE06493Du},
    {"EventBase", 0x8C4C44C1u},
    {"EventCameraIgnoreShake", 0x6D2CA7CBu},
    {"EventCameraShake", 0x1B58CF43u},
    {"EventChangeBankId", 0x6FE7696Cu},
    {"EventChangeGfxMaskInfo", 0xDF01BF87u},
    {"EventChangePatch", 0x853EE19Du},
    {"EventChangeSubstitutionTemplateAnim", 0x547A1E5Bu},
    {"EventControllerPlugin", 0x0F555CD6u},
    {"EventCreditsDone", 0xF7EF62A8u},
    {"EventCreditsStart", 0xEC9D729Du},
    {"EventCrossPromotion", 0xA68BEC15u},
    {"EventDestroySpawned", 0xFF01A6B7u},
    {"EventDie", 0x771044C1u},
    {"EventDisablePadCursor", 0x5B0A456Du},
    {"EventEnableShadow", 0xF1CB5691u},
    {"EventEndWait", 0xFD6F8A8Bu},
    {"EventEnterComicStrip", 0x191A038Du},
    {"EventExitComicStrip", 0x695D55A5u},
    {"EventFlip", 0x602512A3u},
    {"EventFluidCollisionPolylineChanged", 0xE6C4F183u},
    {"EventFluidModifier", 0xB8C04557u},
    {"EventGameProgression", 0x3DED62B5u},
    {"EventGeneric", 0xF23941DFu},
    {"EventGhostHitTrigger", 0x824DC666u},
    {"EventGhostOnLoaded", 0xBA62DB78u},
    {"EventGhostOnReadingFrame", 0x68B6BDFBu},
    {"EventGhostOnRecordingFrame", 0x43F34BD9u},
    {"EventGhostOnSaved", 0xD17A3F58u},
    {"EventGhostOnSaving", 0x750552D7u},
    {"EventGhostTrigger", 0x7130EB99u},
    {"EventGoToMainMenu", 0x40CBBAA6u},
    {"EventGroupAction", 0xD61DD8DCu},
    {"EventLevelVisited", 0xD3E9171Cu},
    {"EventMemorableMoment", 0x453FBEFFu},
    {"EventMobileCallbacks", 0x200A5AEFu},
    {"EventOnLinkedToWaveGenerator", 0xE4DC7879u},
    {"EventPadRumbleStart", 0xAB107D88u},
    {"EventPadRumbleStop", 0x86461DD9u},
    {"EventPause", 0x31779023u},
    {"EventPauseMenu", 0x3309A7C6u},
    {"EventPlayAnim", 0x546A94AFu},
    {"EventPlayMovie", 0x2F8DA1FFu},
    {"EventPlayerSession", 0x72DE1623u},
    {"EventPolylineChanged", 0x1EEC7477u},
    {"EventPromotionPopUp", 0x5C773328u},
    {"EventQueryBackgroundBoxResizeAllowed", 0x10EF4980u},
    {"EventQueryPosition", 0xB87B76E3u},
    {"EventRatingPopUp", 0xCEA4ABF5u},
    {"EventRegisterCameraSubject", 0x645157D0u},
    {"EventReset", 0x980EC475u},
    {"EventResetAfterFxAlpha", 0x72A2AA9Du},
    {"EventSequenceActivatePlayers", 0xC1B4AADEu},
    {"EventSequenceActorActivate", 0x42BB4EF3u},
    {"EventSequenceActorPrepare", 0xBD746187u},
    {"EventSequenceActorReady", 0x5F6FAF29u},
    {"EventSequenceActorSaveZ", 0x9960F9F8u},
    {"EventSequenceChangeState", 0xA8F041B1u},
    {"EventSequenceEnableTrack", 0x2B3A08F9u},
    {"EventSequenceFade", 0x3A768F0Au},
    {"EventSequenceSpeedChange", 0xB50D406Cu},
    {"EventSetFloatInput", 0x302A1685u},
    {"EventSetForeground", 0x611D8D08u},
    {"EventSetSpeed", 0xAE569AD3u},
    {"EventSetUintInput", 0x603D2117u},
    {"EventShare", 0x48135988u},
    {"EventSkipSequence", 0xFD335546u},
    {"EventSocial", 0x505CBC57u},
    {"EventStartSession", 0x7CE748C6u},
    {"EventStickDisable", 0xBB2DF121u},
    {"EventStopSession", 0xE4CE2AD1u},
    {"EventTeleport", 0x4017E956u},
    {"EventTeleportToCheckpoint", 0x4ED0D69Fu},
    {"EventTimeFactor", 0xD876F486u},
    {"EventTransformQuery", 0x0A63C099u},
    {"EventTreeNodeActivationChange", 0x76AAA10Eu},
    {"EventTrigger", 0x500D33CEu},
    {"EventTriggerTag", 0x30551100u},
    {"EventTweeningFullReset", 0xA162DBE0u},
    {"EventUiMask", 0x6CA3E2DAu},
    {"EventUndelaySpawn", 0x844B883Du},
    {"EventUnstick", 0x03385B1Au},
    {"EventVideoCapture", 0x7292D0DFu},
    {"EventViewport", 0x8386BA64u},
    {"EventWaitForActor", 0x339EE4AAu},
    {"MultiEvent", 0x7D0F222Fu},
    {"PersistentDataComponent", 0xDF1A0961u},
    {"PersistentDataComponent_Template", 0x9CE4936Eu},
    {"Pickable", 0x2371CC09u},
    {"SaveActorStateComponent", 0x24448311u},
    {"SaveActorStateComponent_Template", 0x562E6CBEu},
    {"SubSceneActor", 0x4FA40F09u},
    {"TemplateObj", 0xD640A4ACu},
    {"TemplateObjBase", 0xCA5ECDC2u},
    {"TemplatePickable", 0x7D85E599u},
};

TEST(StringIDHash, ClassNamesHashToTheirClassIds)
{
    for (const HashVector& v : kClassIds)
    {
        EXPECT_EQ(StringID(v.name).getId(), v.id) << v.name;
        EXPECT_EQ(StringID(String8(v.name)).getId(), v.id) << v.name;
        EXPECT_EQ(StringID(std::string(v.name)).getId(), v.id) << v.name;
    }
}

TEST(StringIDHash, FixedVectors)
{
    const HashVector vectors[] = {
        {"abc", 0x3E36495Du},           {"ABC", 0x3E36495Du},   {"Event", 0x2E0A36E9u},    {"MultiEvent", 0x7D0F222Fu},
        {"EventTeleport", 0x4017E956u}, {"Actor", 0x97CA628Bu}, {"Pickable", 0x2371CC09u}, {"BaseObject", 0xBFC64EFBu},
        {"Scene", 0x0C75B172u},         {"\xE9", 0x68D974CDu}, // the byte counts as -23
    };
    for (const HashVector& v : vectors)
        EXPECT_EQ(StringID::StrToCRC(v.name), v.id) << v.name;
}

// The hash is usable in constant expressions, so class ids can be compiled in.
static_assert(StringID::StrToCRC("BaseObject") == 0xBFC64EFBu);
static_assert(StrToCRC_Template<1u>("EventTeleport", 13) == 0x4017E956u);
static_assert(StringID::StrToCRC("") == 0xBD49D10Du);

// The hash as its byte rule reads, one byte at a time: the word-at-a-time
// implementation must give the same id for every text.
u32 referenceHash(const char* text, unsigned length)
{
    auto byteAt = [&](unsigned i)
    {
        u8 k = static_cast<u8>(text[i]);
        if (k >= 0x61 && k <= 0x7A)
            k = static_cast<u8>(k - 0x20);
        return static_cast<u32>(static_cast<i32>(static_cast<i8>(k)));
    };
    auto mixReference = [](u32& a, u32& b, u32& c)
    {
        a -= b, a -= c, a ^= c >> 13, b -= c, b -= a, b ^= a << 8, c -= a, c -= b, c ^= b >> 13;
        a -= b, a -= c, a ^= c >> 12, b -= c, b -= a, b ^= a << 16, c -= a, c -= b, c ^= b >> 5;
        a -= b, a -= c, a ^= c >> 3, b -= c, b -= a, b ^= a << 10, c -= a, c -= b, c ^= b >> 15;
    };
    u32 abc[3] = {0x9E3779B9u, 0x9E3779B9u, 0};
    unsigned pos = 0;
    for (; length - pos >= 12; pos += 12)
    {
        for (unsigned i = 0; i < 12; ++i)
            abc[i / 4] += byteAt(pos + i) << (8 * (i % 4));
        mixReference(abc[0], abc[1], abc[2]);
    }
    abc[2] += length;
    for (unsigned i = 0; pos + i < length; ++i)
        abc[i / 4] += byteAt(pos + i) << (8 * (i % 4) + (i >= 8 ? 8 : 0));
    mixReference(abc[0], abc[1], abc[2]);
    return abc[2];
}

TEST(StringIDHash, MatchesTheByteRuleOnRandomTexts)
{
    // Bytes drawn mostly from around the letter ranges and the sign boundary,
    // so that groups mix folded, unfolded and negative bytes in every
    // position; every length from 0 to 99, texts copied to exact-size
    // buffers so that any read past the end is caught by the sanitizer.
    const u8 interesting[] = {0x00, 0x01, 0x40, 0x41, 0x5A, 0x5B, 0x5F, 0x60, 0x61, 0x62,
                              0x79, 0x7A, 0x7B, 0x7F, 0x80, 0x81, 0xC9, 0xE1, 0xE9, 0xFF};
    std::mt19937 random(20240611u);
    for (unsigned round = 0; round < 200; ++round)
    {
        for (unsigned length = 0; length < 100; ++length)
        {
            const unsigned kind = round % 4; // 0: any byte, 1: ASCII, 2: letters, 3: near the boundaries
            std::vector<char> text(length);
            for (char& ch : text)
            {
                const u32 r = random();
                u8 byte = static_cast<u8>(r);
                if (kind == 1)
                    byte &= 0x7F;
                else if (kind == 2)
                    byte = static_cast<u8>((r & 1 ? 'a' : 'A') + (r >> 8) % 26);
                else if (kind == 3)
                    byte = interesting[(r >> 8) % sizeof(interesting)];
                ch = static_cast<char>(byte);
            }
            // One byte with its top bit set in an otherwise ASCII text.
            if (kind == 1 && length > 0 && round % 8 == 1)
                text[random() % length] = static_cast<char>(0x80 | random());
            ASSERT_EQ(StringID::StrToCRC(text.data(), length), referenceHash(text.data(), length))
                << "round " << round << ", length " << length;
        }
    }
}

TEST(StringIDHash, EmptyTextsGiveTheInvalidId)
{
    EXPECT_EQ(StringID(static_cast<const char*>(nullptr)).getId(), 0xFFFFFFFFu);
    EXPECT_EQ(StringID("").getId(), 0xFFFFFFFFu);
    EXPECT_EQ(StringID(String8()).getId(), 0xFFFFFFFFu);
    String8 cleared("x");
    cleared.clear();
    EXPECT_EQ(StringID(cleared).getId(), 0xFFFFFFFFu);
    EXPECT_EQ(StringID(std::string()).getId(), 0xFFFFFFFFu);
    EXPECT_EQ(StringID::Invalid.getId(), StringID::InvalidId);
    EXPECT_FALSE(StringID("").isValid());
    // The hash itself has no special case: zero bytes hash to 0xBD49D10D.
    EXPECT_EQ(StringID::StrToCRC(""), 0xBD49D10Du);
    EXPECT_EQ(StringID::StrToCRC(nullptr), 0xBD49D10Du);
    EXPECT_STREQ(StringID("abc").getDebugString(), "");
}

TEST(StringIDHash, OnlyLettersAreFoldedToUpperCase)
{
    EXPECT_EQ(StringID("eventteleport"), StringID("EVENTTELEPORT"));
    EXPECT_EQ(StringID("Actor_Template"), StringID("ACTOR_template"));
    // Neighbours of the letter ranges are not folded.
    const char* const pairs[][2] = {{"`", "@"}, {"{", "["}, {"a`b", "A@B"}, {"\xE9", "\xC9"}};
    for (const auto& pair : pairs)
        EXPECT_NE(StringID(pair[0]), StringID(pair[1])) << pair[0];
}

TEST(StringIDHash, LengthGivenExplicitlyIsHashedExactly)
{
    // A String8 and a counted call hash their length, not up to a terminator.
    EXPECT_EQ(StringID::StrToCRC("EventTeleportXYZ", 13), 0x4017E956u);
    EXPECT_EQ(StringID(String8("EventTeleportXYZ", 13)).getId(), 0x4017E956u);
    EXPECT_EQ(StringID(std::string("abc\0d", 5)).getId(), StringID::StrToCRC("abc\0d", 5));
    EXPECT_NE(StringID::StrToCRC("abc\0d", 5), StringID::StrToCRC("abc"));
}

// The observer sees every text hashed at run time, whatever the entry point,
// and ids computed at compile time not at all; the ids are unchanged.
std::vector<std::string> g_observed;
void observeHash(const char* text, unsigned length)
{
    g_observed.emplace_back(text, length);
}

TEST(StringIDHash, ObserverSeesRuntimeHashesOnly)
{
    constexpr u32 compiled = StringID::StrToCRC("EventTeleport");
    g_observed.clear();
    StringIDDetail::g_hashObserver = &observeHash;
    const u32 fromText = StringID("EventTeleport").getId();
    const u32 fromString8 = StringID(String8("Actor")).getId();
    const std::string counted = "EventTeleportXYZ";
    const u32 fromCounted = StringID::StrToCRC(counted.data(), 13);
    StringIDDetail::g_hashObserver = nullptr;
    const u32 unobserved = StringID("Event").getId();
    EXPECT_EQ(fromText, compiled);
    EXPECT_EQ(fromString8, 0x97CA628Bu);
    EXPECT_EQ(fromCounted, 0x4017E956u);
    EXPECT_EQ(unobserved, 0x2E0A36E9u);
    EXPECT_EQ(g_observed, (std::vector<std::string>{"EventTeleport", "Actor", "EventTeleport"}));
}

TEST(StringIDHash, IdsCompareAsUnsignedNumbers)
{
    EXPECT_LT(StringID(1u), StringID(0x80000000u));
    EXPECT_LT(StringID(0x7FFFFFFFu), StringID(0xFFFFFFFFu));
    EXPECT_FALSE(StringID(0x80000000u) < StringID(1u));
}

TEST(StringIDArchive, IdIsFourBigEndianBytes)
{
    ArchiveMemory out;
    StringID id("abc");
    EXPECT_TRUE(id.serialize(out));
    ASSERT_EQ(out.getLength(), 4);
    const u8 expected[] = {0x3E, 0x36, 0x49, 0x5D};
    EXPECT_EQ(0, std::memcmp(out.getData(), expected, 4));

    ArchiveMemory in(expected, 4);
    StringID read;
    EXPECT_TRUE(read.serialize(in));
    EXPECT_EQ(read, StringID("ABC"));

    // Three bytes are not an id.
    ArchiveMemory truncated(expected, 3);
    StringID broken(7u);
    EXPECT_FALSE(broken.serialize(truncated));
    EXPECT_EQ(broken.getId(), StringID::InvalidId);
    EXPECT_TRUE(truncated.hasFailed());
}
} // namespace
