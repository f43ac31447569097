#include "model/AppModel.h"

namespace ombrel {

// The sample history and the development seed are built with the preview data; until then
// preview starts with an empty history.
void AppModel::loadSampleData() {}

void AppModel::seedDevelopmentData(bool sample)
{
    if (!m_development)
        return;
    if (sample)
        loadSampleData();
}

} // namespace ombrel
