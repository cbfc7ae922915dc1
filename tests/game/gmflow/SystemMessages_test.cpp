#include "ClockSystem.h"

#include "LKF/Basic/LKF_NIMBREL_Manager.h"
#include "LKF/Basic/LKF_TRCManagerAdapter.h"
#include "engine/AdaptersInterfaces/TRCMessage_Boxes.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ZOR;

namespace
{
class SystemMessagesTest : public ::testing::Test
{
protected:
    SystemMessagesTest()
    {
        if (!String8::threadsDataExist())
            String8::createThreadsData();
        m_manager = std::make_unique<LKF_TRCManagerAdapter>();
        m_manager->init();
    }

    std::unique_ptr<LKF_TRCManagerAdapter> m_manager;
};

TEST_F(SystemMessagesTest, BuildsTheGameMessagesByContext)
{
    struct Row
    {
        ErrorContext context;
        int kind; // 0 none, 1 two buttons, 2 one button, 3 pretended connection
        bool canBack;
    };
    const Row rows[] = {
        {1000, 0, false}, {1001, 1, false}, {1002, 1, false}, {1003, 1, true},  {1004, 1, true},
        {1005, 1, false}, {1006, 2, false}, {1007, 3, false}, {1008, 0, false},
    };
    for (const Row& row : rows)
    {
        std::unique_ptr<TRCMessage_Base> message(m_manager->buildGameplayMessage(row.context, nullptr));
        SCOPED_TRACE(row.context);
        ASSERT_EQ(message != nullptr, row.kind != 0);
        if (!message)
            continue;
        EXPECT_EQ(message->m_menuId, StringID(TRCManagerAdapter_iOS::GenericMenu));
        EXPECT_EQ(dynamic_cast<TRCMessage_TwoButton*>(message.get()) != nullptr, row.kind == 1);
        EXPECT_EQ(dynamic_cast<TRCMessage_OneButton*>(message.get()) != nullptr, row.kind == 2);
        EXPECT_EQ(dynamic_cast<TRCMessage_FakeConnecting*>(message.get()) != nullptr, row.kind == 3);
        EXPECT_EQ(message->getCanBack(), row.canBack);
    }
}

TEST_F(SystemMessagesTest, QuitConfirmationTwiceBuildsOneMessage)
{
    const TRCMessageRef first =
        m_manager->addGameplayMessage(LKF_TRCManagerAdapter::Context_QuitConfirm, false, nullptr);
    const TRCMessageRef second =
        m_manager->addGameplayMessage(LKF_TRCManagerAdapter::Context_QuitConfirm, false, nullptr);
    EXPECT_TRUE(first.isValid());
    EXPECT_FALSE(second.isValid());
    EXPECT_EQ(m_manager->getLiveMessageCount(), 1u);
}

TEST_F(SystemMessagesTest, ButtonIdsByType)
{
    EXPECT_EQ(m_manager->getButtonIDFromButtonType(static_cast<ButtonType>(0)), StringID(0x3DC537A1u));
    EXPECT_EQ(m_manager->getButtonIDFromButtonType(static_cast<ButtonType>(1)), StringID(0x01FDA2DAu));
    EXPECT_EQ(m_manager->getButtonIDFromButtonType(static_cast<ButtonType>(2)), StringID(0xDDF0FE18u));
    EXPECT_EQ(m_manager->getButtonIDFromButtonType(static_cast<ButtonType>(3)), StringID::Invalid);
    EXPECT_EQ(m_manager->getButtonIDFromButtonType(ButtonType_None), StringID::Invalid);
}

TEST_F(SystemMessagesTest, PretendedConnectionCyclesDotsEveryHalfSecond)
{
    ClockSystem clock;
    clock.m_now = 10.0;
    struct Row
    {
        const char* text;
        const char* base;
    };
    // A text shorter than the three dots it is built with keeps nothing.
    const Row rows[] = {{"Connecting...", "Connecting"}, {"...", ""}, {"ab", ""}, {"", ""}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.text);
        TRCMessage_FakeConnecting message(StringID(TRCManagerAdapter_iOS::GenericMenu), 1007, -1);
        message.forceTexts(String8(), String8(row.text));
        clock.m_now = 10.0;
        ASSERT_TRUE(message.start());
        const char* suffixes[] = {".   ", "..  ", "... ", ".   "};
        for (const char* suffix : suffixes)
        {
            message.update(0.5f);
            EXPECT_STREQ(message.m_message.cStr(), (std::string(row.base) + suffix).c_str());
            clock.m_now += 0.5;
        }
        EXPECT_STREQ(message.getBaseText().cStr(), row.base);
    }
}
} // namespace

namespace
{
// The online account's glue: its operations never start in this build, it
// listens to message closings only while asked and the main menu shows, and
// a closing other than the connection message clears its pending flag.
TEST_F(SystemMessagesTest, AccountGlueListensOnlyOnTheMainMenuAndStartsNoOperation)
{
    LKF_NIMBREL_Manager account;
    account.Init();
    for (u32 i = 0; i < LKF_NIMBREL_Manager::OperationCount; ++i)
    {
        EXPECT_NE(account.getOperation(i).start, nullptr);
        EXPECT_EQ(account.getOperation(i).retryDelays[0], LKF_NIMBREL_Manager::Stopped);
    }
    account.operation(0).forced = true; // a forced start runs the request, which starts nothing
    account.Update(0.5f);
    for (u32 i = 0; i < LKF_NIMBREL_Manager::OperationCount; ++i)
        EXPECT_FALSE(account.getOperation(i).running);
    EXPECT_FLOAT_EQ(account.getOperation(1).timer, 0.5f);

    account.setRequestState(LKF_NIMBREL_Manager::RequestState_Reset);
    account.Update(0.0f);
    EXPECT_EQ(account.getRequestState(), LKF_NIMBREL_Manager::RequestState_Idle);
    const u32 before = m_manager->getListenerCount();
    account.setRequestState(LKF_NIMBREL_Manager::RequestState_Listen);
    account.Update(0.0f);
    EXPECT_TRUE(account.isListening());
    EXPECT_EQ(m_manager->getListenerCount(), before + 1);

    TRCMessage_TwoButton other(StringID(TRCManagerAdapter_iOS::GenericMenu), 1003, -1);
    TRCMessage_TwoButton connection(StringID(TRCManagerAdapter_iOS::GenericMenu),
                                    LKF_NIMBREL_Manager::ConnectionMessage, -1);
    account.setPending(true);
    account.Nimbrel_OnCloseTRC(StringID(), &connection);
    EXPECT_TRUE(account.isPending());
    account.Nimbrel_OnCloseTRC(StringID(), &other);
    EXPECT_FALSE(account.isPending());

    account.setRequestState(LKF_NIMBREL_Manager::RequestState_Idle);
    account.Update(0.0f); // not on the main menu: stops listening
    EXPECT_FALSE(account.isListening());
    EXPECT_EQ(m_manager->getListenerCount(), before);
}
} // namespace
