#pragma once
// One investment; its key is the identity used in saved data. Entry i of investmentLevels describes level i
// + 1.

#include "core/KeyConfigData.h"
#include "economy/InvestmentItemLevelData.h"

#include <string>
#include <utility>
#include <vector>

namespace Brisko::Game::Logic::PassiveEarning {

class InvestmentItem : public Storage::KeyConfigData {
public:
    InvestmentItem() = default;
    InvestmentItem(std::string key, std::string title_, std::string image_,
                   std::vector<InvestmentItemLevelData> investmentLevels_)
        : KeyConfigData(std::move(key)),
          title(std::move(title_)),
          image(std::move(image_)),
          investmentLevels(std::move(investmentLevels_)) {}

    // Shown in the invest popup.
    std::string title;
    // Picture shown in the popup (a sprite name).
    std::string image;
    std::vector<InvestmentItemLevelData> investmentLevels;

    // Levels are numbered by their place, so an item needs at least one and none can be left out.
    static constexpr auto JsonFields() {
        using I = InvestmentItem;
        return Engine::JsonTable(Engine::JsonBase<I, Storage::KeyConfigData>(),
                                 Engine::JsonField("title", &I::title).Required(),
                                 Engine::JsonField("image", &I::image),
                                 Engine::JsonField("investmentLevels", &I::investmentLevels)
                                     .Required()
                                     .NonEmpty()
                                     .Problem("expected a list of at least one level"));
    }
};

}  // namespace Brisko::Game::Logic::PassiveEarning
