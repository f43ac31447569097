#include "model/AppModel.h"
#include "views/settings/AccountSection.h"
#include "views/settings/SettingsSlots.h"

namespace ombrel {

QWidget *makeAccountSection(AppModel &model, const ViewServices &, QWidget *parent)
{
    AppModel *source = &model;
    return new AccountSection(
        model.devices(),
        [source](const DateInterval &range) { return source->deviceMetrics(range); },
        [source] { return source->calendar(); },
        parent);
}

} // namespace ombrel
