#pragma once
// The popups that open over the game screen.

#include <cstdint>
#include <string>

namespace Brisko::UI::Views {

enum class Popup : std::int32_t {
    Shop = 0,
    Room = 1,
    Skins = 2,
    Level = 3,
    Statistic = 4,
    Reinvest = 5,
    WelcomeBack = 6,
    Invest = 7,
    HScore = 8,
    Settings = 9,
    Goals = 10,
    Transfer = 11,
};

// The value's name ("Shop"), or its number for a value without one.
std::string EnumName(Popup popup);

}  // namespace Brisko::UI::Views
