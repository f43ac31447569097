#include "model/AppModel.h"

#include "model/Presentation.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <algorithm>
#include <map>
#include <utility>

namespace ombrel {

bool AppModel::updatePreferences(const std::function<void(Preferences &)> &change)
{
    if (!m_preferencesLoaded) {
        assignErrorMessage(QStringLiteral("Settings could not be read. Retry storage before "
                                          "changing settings; the existing file has been "
                                          "preserved."));
        return false;
    }
    // The time up to the change is recorded and stored under the old settings.
    if (!m_preview) {
        sample();
        checkpoint(false);
    }
    Preferences changed = m_preferences;
    change(changed);
    try {
        // A record that would not read back would leave the next start with settings it cannot
        // load, and every retry failing the same way. Preview saves nothing, but must not run on
        // a record the stored form could not hold either.
        if (m_preview)
            (void)Preferences::fromJson(changed.toJson());
        else
            changed.save(*m_ports.defaults);
    } catch (const std::exception &error) {
        logStorageFailure(error, StorageTask::saveSettings);
        assignErrorMessage(QStringLiteral("Settings could not be saved. ") +
                           QString::fromUtf8(error.what()));
        return false;
    }
    const bool presentationChanged = changed.appearance != m_preferences.appearance ||
                                     changed.showInDock != m_preferences.showInDock ||
                                     changed.desktopWidget != m_preferences.desktopWidget;
    assignPreferences(std::move(changed));
    if (m_ports.presentation) {
        if (presentationChanged)
            m_ports.presentation->update(*this);
        m_ports.presentation->publish(*this);
    }
    refreshAnalytics();
    if (!m_preview)
        sample();
    return true;
}

bool AppModel::saveRhythm(const std::optional<FocusRhythm> &rhythm)
{
    return updatePreferences([&](Preferences &p) { p.apply(rhythm); });
}

bool AppModel::finishRhythmSetup(const std::optional<FocusRhythm> &rhythm)
{
    // Closing the setup again without a choice changes nothing that is stored.
    if (rhythm || !m_preferences.onboardingCompleted) {
        if (!saveRhythm(rhythm))
            return false;
        if (!m_preferences.taskEnabled)
            setTask(QString());
    }
    setShowOnboarding(false);
    return true;
}

void AppModel::openSettings(SettingsPane pane)
{
    setSettingsPane(pane);
    setDestination(Destination::settings);
}

std::vector<ApplicationChoice> AppModel::ruleRows() const
{
    // One row per application, whatever letter case its id was recorded in; the latest name
    // wins.
    std::map<QString, ApplicationChoice> rows;
    for (const ActivityInterval &interval : visibleActivity()) {
        const QString key = QString::fromStdString(interval.identity->bundleID).toLower();
        rows[key] = ApplicationChoice{interval.identity->bundleID, interval.identity->appName};
    }
    for (const TrackingRule &rule : m_preferences.rules) {
        if (rule.kind != TrackingRule::Kind::app)
            continue;
        rows.try_emplace(QString::fromStdString(rule.value),
                         ApplicationChoice{rule.value, rule.value});
    }

    std::vector<ApplicationChoice> sorted;
    sorted.reserve(rows.size());
    for (auto &[key, row] : rows)
        sorted.push_back(std::move(row));
    // The order of the file manager: letter case ignored, runs of digits by their value.
    // The untailored C locale compares code points only and knows no numeric order; the
    // English rules are the neutral choice there.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::stable_sort(
        sorted.begin(), sorted.end(), [&](const ApplicationChoice &a, const ApplicationChoice &b) {
            return collator.compare(QString::fromStdString(a.name),
                                    QString::fromStdString(b.name)) < 0;
        });
    return sorted;
}

bool AppModel::addRule(TrackingRule::Kind kind,
                       const std::string &value,
                       ActivityCategory category,
                       bool excluded)
{
    const TrackingRule rule(Uuid::random(), kind, value, category, excluded);
    return updatePreferences([&](Preferences &p) {
        // The new rule holds the value normalised, so an earlier rule for it may have been
        // written in other letters; a stored value that was never normalised is still
        // replaced when it is given exactly.
        std::erase_if(p.rules, [&](const TrackingRule &r) {
            return r.kind == kind && (r.value == rule.value || r.value == value);
        });
        p.rules.push_back(rule);
    });
}

void AppModel::setBrowserEnabled(SupportedBrowser browser, bool enabled)
{
    const std::string raw(rawValue(browser));
    const bool applied = updatePreferences([&](Preferences &p) {
        if (enabled)
            p.enabledBrowsers.insert(raw);
        else
            p.enabledBrowsers.erase(raw);
    });
    if (!applied)
        return;
    m_browser->allow(raw);
    assignBrowserStatus(QString::fromStdString(raw),
                        enabled ? QStringLiteral("Waiting for browser to be foreground")
                                : QStringLiteral("Disabled — app time only"));
    queryBrowser();
}

void AppModel::retryBrowser(SupportedBrowser browser)
{
    const std::string raw(rawValue(browser));
    m_browser->allow(raw);
    assignBrowserStatus(QString::fromStdString(raw),
                        QStringLiteral("Open ") + QString::fromUtf8(title(browser)) +
                            QStringLiteral(" to retry"));
    queryBrowser();
}

} // namespace ombrel
