#include "views/settings/SettingsForm.h"
#include "views/settings/SettingsSlots.h"

namespace ombrel {

using namespace Qt::StringLiterals;

// The account section takes this place; until then it is its titled section with nothing in
// it.
QWidget *makeAccountSection(AppModel &, const ViewServices &, QWidget *parent)
{
    auto *section = new FormSection(u"Across devices"_s, parent);
    section->setObjectName(u"accountSection"_s);
    return section;
}

} // namespace ombrel
