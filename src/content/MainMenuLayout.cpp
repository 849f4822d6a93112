#include "content/MainMenuLayout.h"

#include "content/CanvasDataReader.h"

namespace Brisko::Content {

MainMenuLayout MainMenuLayout::Load(std::string_view file) {
    return ReadCanvasData<MainMenuLayout>(file);
}

}  // namespace Brisko::Content
