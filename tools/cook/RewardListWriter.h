#pragma once

#include "core/types.h"

#include <string>
#include <vector>

// Cooking the reward list from a readable description (JSON):
//
//   {
//     "details": [
//       { "id": "ACH_FIRST_JUMP", "platformId": 1, "unlockOnce": false,
//         "nimbrelAction": "", "facebookId": "101", "gameCenterId": "201",
//         "triggers": [ { "class": "RewardTrigger_Sum", "statId": "JUMPS", "amount": 3 } ] }
//     ],
//     "trailingFlag": false
//   }
//
// Field names are those the reward list and its triggers visit; absent
// fields keep their defaults. The output is the template database's form of
// a RewardContainer_Template (data version, class id, fields with the
// cooked-data flag).

namespace ZOR
{
namespace Cook
{
// Cooks the description text; false with error naming the first problem (a
// JSON syntax error, an ill-typed field, an unknown trigger class, a key no
// field reads). where names the description in messages.
[[nodiscard]] bool cookRewardList(const std::string& text, const std::string& where, std::vector<u8>& bytes,
                                  std::string& error);

// Reads descriptionFile, cooks it and writes the bytes to outFile.
[[nodiscard]] bool writeRewardList(const std::string& descriptionFile, const std::string& outFile, std::string& error);
} // namespace Cook
} // namespace ZOR
