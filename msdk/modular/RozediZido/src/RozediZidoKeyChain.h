#pragma once

// The device's keychain as the SDK uses it: generic-password items named by a
// key, optionally in an access group of the application's team, with a cache
// of the values last read or written; and the keychain-held device id.

// New text from the system heap (free), or null.
[[nodiscard]] char* keyChainGetValueForKey(const char* key, const char* group);
[[nodiscard]] bool keyChainSetValueForKey(const char* value, const char* key, const char* group);
// The team prefix of the application's access groups ("" when unknown).
const char* getBundleSeedID();
// Fills the buffer (at least 37 bytes) with the keychain's device id, making
// and storing a new one on first use.
[[nodiscard]] bool vorrinDeviceUniqueId(char* buffer, unsigned long size);
// The shared access group of the device id.
extern const char* const vorrinAccessGroup;
// Forgets the cached values (tests: a new launch).
void keyChainForgetCache();
