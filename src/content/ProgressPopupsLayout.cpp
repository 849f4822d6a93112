#include "content/ProgressPopupsLayout.h"

#include "content/CanvasDataReader.h"

namespace Brisko::Content {

ProgressPopupsLayout ProgressPopupsLayout::Load(std::string_view file) {
    return ReadCanvasData<ProgressPopupsLayout>(file);
}

}  // namespace Brisko::Content
