#pragma once
// Display helpers for plain float amounts (gold).

#include <string>
#include <string_view>

namespace game {

class Conversion {
  public:
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyz";

    // The whole amount with a thousands comma, shortened to four to six digits and a unit letter
    // (K M B T P E Z Y) from seven digits on: 1234567 gives "1,234K". "0" for 0; empty for
    // amounts that round to nothing or have more than 30 digits.
    [[nodiscard]] static std::string StringUnit(float value);
};

}  // namespace game
