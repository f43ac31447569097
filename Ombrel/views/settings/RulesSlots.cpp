#include "LanguagePick.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/SettingsSlots.h"

namespace ombrel {

using namespace Qt::StringLiterals;

// The blocking settings, the profile list and the rules editor take these places; until then
// each is its titled section (or pane) with nothing in it.

QWidget *makeBlockingSection(AppModel &, const ViewServices &, QWidget *parent)
{
    auto *section = new FormSection(localized(u"Bloquear apps"_s, u"Block apps"_s), parent);
    section->setObjectName(u"blockingSection"_s);
    return section;
}

QWidget *makeProfilesSection(AppModel &, const ViewServices &, QWidget *parent)
{
    auto *section = new FormSection(u"Profiles"_s, parent);
    section->setObjectName(u"profilesSection"_s);
    return section;
}

QWidget *makeAppsPane(AppModel &, const ViewServices &, QWidget *parent)
{
    auto *pane = new SettingsForm(parent);
    pane->setObjectName(u"appsPane"_s);
    return pane;
}

} // namespace ombrel
