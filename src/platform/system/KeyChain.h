#pragma once

#include "core/types.h"

#include <string>

// The device keychain on this host: generic-password items named by a key and
// an access group ("" for none), kept in one file readable by its owner only
// (mode 0600). Failures can be injected, since a test run as root cannot make
// the file unreadable.

namespace ZOR
{
namespace KeyChain
{
enum Status : i32
{
    Success = 0,
    ItemNotFound = -25300,
    DuplicateItem = -25299,
    IOError = -36,
};

// The keychain file; null or empty: <home>/Library/keychain (HomeFolders).
void setFile(const char* path);
std::string file();

[[nodiscard]] Status find(const char* key, const char* accessGroup, std::string& value);
// Adds an item; DuplicateItem when it exists.
[[nodiscard]] Status add(const char* key, const char* accessGroup, const char* value);
// Replaces an item's value; ItemNotFound when it does not exist.
[[nodiscard]] Status update(const char* key, const char* accessGroup, const char* value);

// The team prefix of the application's access groups.
std::string bundleSeed();

// The next operation fails with this status (tests).
void failNext(Status status);
// add and update calls that reached the file (tests).
u32 writeCount();
// Forgets the injected failure and the counter; the file is left alone.
void reset();
} // namespace KeyChain
} // namespace ZOR
