#pragma once

#include <string>

// Cooks the mobile SDK's shipped database "/msdk": a JSON object of string
// members (the product preferences) becomes the "ProductPreferences" table of
// a new SQLite database written through the SDK's scrambling file system with
// the database key of this machine's setting (DatabaseKeySetting), never
// given on a command line. An empty "UserPreferences" table comes with it.

namespace ZOR::Cook
{
// With the configured key; false with a one-line error (which never shows
// the key).
[[nodiscard]] bool writeMsdkDatabase(const std::string& descriptionFile, const std::string& outFile,
                                     std::string& error);
// With the given key (tests use a throwaway one).
[[nodiscard]] bool writeMsdkDatabaseWithKey(const std::string& descriptionFile, const std::string& outFile,
                                            const std::string& key, std::string& error);
} // namespace ZOR::Cook
