#pragma once
// How a player appears on the leaderboard: a little of the e-mail address ("pl***@example.com"), cut at
// whole UTF-8 characters, without anything that would break the reply's grammar.

#include <string>
#include <string_view>

namespace Brisko::Localnet {

std::string PlayerName(std::string_view email);

}  // namespace Brisko::Localnet
