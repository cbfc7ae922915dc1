#pragma once

// A test of the game's online modules over the network services in a
// headless frame loop: this thread plays the application's main thread, the
// SDK's social networks and game-centre binding start as a new launch has
// them, events go to the fixture's own manager, and the services' harness is
// installed (the mobile SDK module's SDK calls scripted).

#include "OnlineServicesHarness.h"
#include "common/Init.h"
#include "common/social/GameCenterBinding.h"
#include "common/social/SocialConnection.h"
#include "core/string/String8.h"
#include "engine/events/EventManager.h"
#include "engine/singleton/Singletons.h"
#include "platform/gamecenter/GameCenter.h"
#include "platform/shell/ShellRunLoop.h"

#include <gtest/gtest.h>

namespace ZOR::OnlineTest
{
class OnlineModulesFixture : public ::testing::Test, protected OnlineServicesHarness
{
protected:
    void SetUp() override
    {
        String8::createThreadsData();
        // Whatever an earlier test of the program made the main thread.
        ShellRunLoop::setMainThread();
        GameCenter::reset();
        resetSdkSocial();
        MSDK_Internal_Social_Init();
        m_savedEvents = Singletons::m_this->m_eventManager;
        Singletons::m_this->m_eventManager = &events;
        registerEvents(events);
        install();
    }
    void TearDown() override
    {
        uninstall();
        Singletons::m_this->m_eventManager = m_savedEvents;
        GameCenter::reset();
        resetSdkSocial();
        String8::deleteThreadsData();
    }
    // The events a test listens to, registered before the harness starts.
    virtual void registerEvents(EventManager&) {}

    EventManager events;

private:
    // The SDK's social networks and game-centre binding as a new launch has
    // them, the networks registered.
    static void resetSdkSocial()
    {
        MobileSDKAPI::GameCenterBindings::ResetForTests();
        MobileSDKAPI::SocialConnection::ResetForTests();
    }

    EventManager* m_savedEvents = nullptr;
};
} // namespace ZOR::OnlineTest
