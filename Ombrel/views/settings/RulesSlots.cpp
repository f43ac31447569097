/*
 * Builds settings sections and the apps pane for the settings window, wrapping the blocking and
 * profile views in a titled box and returning the rules view bare. Each function returns a new
 * widget owned by the given parent and keeps no state between calls.
 */
#include "LanguagePick.h"
#include "views/settings/AppRulesView.h"
#include "views/settings/BlockingSettings.h"
#include "views/settings/ProfileSettingsView.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/SettingsSlots.h"

namespace ombrel {

using namespace Qt::StringLiterals;

QWidget *makeBlockingSection(AppModel &model, const ViewServices &services, QWidget *parent)
{
    auto *section = new FormSection(localized(u"Bloquear apps"_s, u"Block apps"_s), parent);
    section->setObjectName(u"blockingSection"_s);
    section->addRow(new BlockingSettings(model, services, section));
    return section;
}

QWidget *makeProfilesSection(AppModel &model, const ViewServices &, QWidget *parent)
{
    auto *section = new FormSection(u"Profiles"_s, parent);
    section->setObjectName(u"profilesSection"_s);
    // The view is created as a child of the section, so it is destroyed with it and its connection
    // to the model ends then.
    section->addRow(new ProfileSettingsView(model, section));
    return section;
}

QWidget *makeAppsPane(AppModel &model, const ViewServices &services, QWidget *parent)
{
    return new AppRulesView(model, services, parent);
}

} // namespace ombrel
