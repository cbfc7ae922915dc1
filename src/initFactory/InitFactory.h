#pragma once

#include "core/container/map.h"
#include "core/string/String8.h"
#include "core/types.h"

// Platform adapters are created by name. Each platform build registers
// creation functions under module names; start-up asks for a module by its
// generic name with the mask of the platforms on which it exists. The
// factory filters by the running platform, adds the platform's suffix to the
// name when the generic name has no function, and calls the function it
// finds. A module without a function on this platform is silently absent.

namespace ZOR
{
class InitFactory
{
public:
    using CreateFunction = void (*)();

    static constexpr u32 PlatformIOS = 0x400;

    // The one factory, or null.
    static InitFactory* m_pInstance;

    // Allocates the factory (memory category 10): platform bits, the iOS
    // platform and the iOS creation functions.
    static void create();
    static InitFactory* getInstance() { return m_pInstance; }
    // Destroys the factory when one exists.
    static void destroy();

    // Lets the manager registry make its thread manager with this platform's
    // class; called by the application before the registry starts.
    static void installEngineHooks();

    InitFactory();
    ~InitFactory();

    InitFactory(const InitFactory&) = delete;
    InitFactory& operator=(const InitFactory&) = delete;

    // Stores the function under the lower-cased name, replacing an earlier one.
    void registerFunction(const String8& name, CreateFunction function);
    // Nothing when the mask is not 0 and lacks a bit of the running platform;
    // otherwise internalRegister. A mask of 0 means every platform.
    void Register(const String8& module, u32 mask);
    // Calls the function of the module's name, else of its platform name;
    // nothing when neither has one.
    void internalRegister(const String8& module);
    // out = module + the running platform's suffix, lower-cased; a platform
    // without a suffix only lower-cases out as it is.
    void convertModuleToPlatform(const String8& module, String8& out) const;
    // The iOS creation functions, in their registration order.
    void initRegisteringFactory();

    u32 getCurrentPlatform() const { return m_currentPlatform; }
    // For other platforms' checks; the factory starts on iOS.
    void setCurrentPlatform(u32 platform) { m_currentPlatform = platform; }
    // Bit of a platform name ("WIN", "iOS", ...), 0 when unknown.
    u32 getPlatformBit(const String8& name) const;
    u32 getPlatformCount() const { return m_platformBits.size(); }
    u32 getFunctionCount() const { return m_functions.size(); }
    // The function stored under a name (any case), or null.
    CreateFunction findFunction(const String8& name) const;

    // Suffix of a platform bit ("_iOS" for 0x400), null when it has none.
    static const char* getPlatformSuffix(u32 platform);

private:
    map<String8, u32> m_platformBits;
    map<String8, CreateFunction> m_functions;
    u32 m_currentPlatform = PlatformIOS;
};
} // namespace ZOR
