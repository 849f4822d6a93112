#include "content/InfoPopupsLayout.h"

#include "content/CanvasDataReader.h"

namespace Brisko::Content {

InfoPopupsLayout InfoPopupsLayout::Load(std::string_view file) {
    return ReadCanvasData<InfoPopupsLayout>(file);
}

}  // namespace Brisko::Content
