#include "platform/system/NotificationCenter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace ZOR
{
namespace
{
struct NotificationCenterTestLog
{
    std::vector<std::string> calls;
    u64 toRemove = 0;
    u64 added = 0;
    std::thread::id thread;
};

void notificationCenterTestRecord(const char* name, void* object, void* user)
{
    auto* log = static_cast<NotificationCenterTestLog*>(user);
    log->calls.push_back(std::string(name) + (object ? " object" : " none"));
    log->thread = std::this_thread::get_id();
}

void notificationCenterTestMeddle(const char* name, void*, void* user)
{
    auto* log = static_cast<NotificationCenterTestLog*>(user);
    log->calls.push_back(std::string("meddle ") + name);
    // Removes the observer after it, adds one (heard from the next post on)
    // and posts another name from inside the post.
    NotificationCenter::removeObserver(log->toRemove);
    if (log->added == 0)
        log->added = NotificationCenter::addObserver("A", nullptr, &notificationCenterTestRecord, log);
    NotificationCenter::postNotification("B", nullptr);
}
} // namespace

// Observers hear the posts of their name (and of their object, or of any
// when they name none) in the order they were added, on the posting thread;
// changes made during a post are safe and take effect as stated.
TEST(NotificationCenterNamed, PostsReachObserversInOrderAndChangesDuringAPostHold)
{
    NotificationCenterTestLog log;
    int target = 0;
    const u64 any = NotificationCenter::addObserver("A", nullptr, &notificationCenterTestRecord, &log);
    const u64 meddle = NotificationCenter::addObserver("A", &target, &notificationCenterTestMeddle, &log);
    const u64 later = NotificationCenter::addObserver("A", nullptr, &notificationCenterTestRecord, &log);
    const u64 b = NotificationCenter::addObserver("B", nullptr, &notificationCenterTestRecord, &log);
    EXPECT_EQ(NotificationCenter::addObserver(nullptr, nullptr, &notificationCenterTestRecord, &log), 0u);
    log.toRemove = later;

    NotificationCenter::postNotification("A", nullptr); // the meddler waits for its object
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A none", "A none"}));
    log.calls.clear();
    NotificationCenter::postNotification("A", &target);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A object", "meddle A", "B none"}));
    log.calls.clear();
    NotificationCenter::postNotification("A", &target);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"A object", "meddle A", "B none", "A object"}));

    log.calls.clear();
    std::thread poster([] { NotificationCenter::postNotification("B", nullptr); });
    const std::thread::id posterId = poster.get_id();
    poster.join();
    EXPECT_EQ(log.calls, (std::vector<std::string>{"B none"}));
    EXPECT_EQ(log.thread, posterId);

    for (u64 id : {any, meddle, b, log.added})
        NotificationCenter::removeObserver(id);
    log.calls.clear();
    NotificationCenter::postNotification("A", &target);
    NotificationCenter::postNotification("B", nullptr);
    EXPECT_TRUE(log.calls.empty());
}
} // namespace ZOR
