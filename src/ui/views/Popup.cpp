/*
 * Turns a popup value into text, which PopupManager puts into its log messages.
 */
#include "ui/views/Popup.h"

namespace Brisko::UI::Views {

std::string EnumName(Popup popup) {
    // Without a default label, a compiler can warn when a new enumerator has no case here.
    switch (popup) {
        case Popup::Shop:
            return "Shop";
        case Popup::Room:
            return "Room";
        case Popup::Skins:
            return "Skins";
        case Popup::Level:
            return "Level";
        case Popup::Statistic:
            return "Statistic";
        case Popup::Reinvest:
            return "Reinvest";
        case Popup::WelcomeBack:
            return "WelcomeBack";
        case Popup::Invest:
            return "Invest";
        case Popup::HScore:
            return "HScore";
        case Popup::Settings:
            return "Settings";
        case Popup::Goals:
            return "Goals";
        case Popup::Transfer:
            return "Transfer";
    }
    // Reached by values outside the enumerators: a popup cast from 12 gives "12".
    return std::to_string(static_cast<std::int32_t>(popup));
}

}  // namespace Brisko::UI::Views
