/*
 * Builds the tracking settings in three sections and keeps them in step with the model through a
 * SettingsBinder. Simple controls are registered with a way to read and a way to write their
 * value; refresh callbacks cover the rest, such as the status rows and which switches can act. All
 * the wiring happens in the constructor, which ends with a first refresh. The callbacks use the
 * pane's members later, so those must live as long as the binder, which is the pane's child.
 */
#include "views/settings/TrackingPane.h"

#include "SupportedBrowser.h"
#include "kit/AppIdentityView.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/settings/SettingsBinder.h"
#include "views/settings/SettingsState.h"
#include "views/settings/Stepper.h"

#include "views/settings/ToggleSwitch.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// A string_view need not end in a null character, so the length is passed along.
QString text(std::string_view raw)
{
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

// Used to index m_browsers, which has three entries, so the values must stay within 0 to 2 and a
// further browser needs a larger array.
std::size_t indexOf(SupportedBrowser browser)
{
    return static_cast<std::size_t>(browser);
}

} // namespace

// The services are used only while the rows are built; the model is kept by reference and must
// outlive the pane.
TrackingPane::TrackingPane(AppModel &model, const ViewServices &services, QWidget *parent)
    : SettingsForm(parent)
    , m_model(model)
{
    setObjectName(u"trackingPane"_s);
    m_binder = new SettingsBinder(model, this);

    FormSection *activity = addSection(u"Activity"_s);
    activity->setObjectName(u"activitySection"_s);
    m_tracking = new ToggleSwitch(u"Track app activity"_s, activity);
    m_tracking->setObjectName(u"trackActivity"_s);
    activity->addRow(m_tracking);
    m_binder->toggle(m_tracking, m_binder->preference(&Preferences::trackingEnabled));
    auto *idle = new Stepper(SettingsState::kIdleMinutes, activity);
    idle->setObjectName(u"idleMinutes"_s);
    activity->addRow(idle);
    // The label function receives the minutes and returns the whole text, such as "Idle after 5
    // minutes".
    m_binder->stepper(
        idle, m_binder->preference(&Preferences::idleMinutes), &SettingsState::idleStepperLabel);
    activity->addRow(formCaption(
        u"Idle time, sleep, and time away from this computer are excluded."_s, activity));

    FormSection *websites = addSection(u"Website details"_s);
    websites->setObjectName(u"websiteSection"_s);
    for (SupportedBrowser browser : allSupportedBrowsers()) {
        // The identifier is the key for the enabled set and the status map; the name is for
        // display and for telling the rows' object names apart.
        const QString id = text(rawValue(browser));
        const QString name = text(title(browser));
        // A reference into the member array, not a copy: the refresh callback below captures it
        // and uses it after the constructor has returned.
        BrowserRow &row = m_browsers[indexOf(browser)];
        auto *block = new QWidget(websites);
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        auto *toggleRow = new QHBoxLayout;
        auto *identity = new AppIdentityView(id, name, false, 24, services.icons, block);
        toggleRow->addWidget(identity, 1, Qt::AlignVCenter);
        // The identity view already shows the name, so the switch has no text of its own. Its
        // constructor therefore sets an empty accessible name, which is replaced below.
        row.toggle = new ToggleSwitch(QString(), block);
        row.toggle->setObjectName(u"browser"_s + name);
        row.toggle->setAccessibleName(name);
        // Overrides the switch's usual expanding width, so the identity view gets the spare room.
        row.toggle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        toggleRow->addWidget(row.toggle, 0, Qt::AlignVCenter);
        column->addLayout(toggleRow);

        row.statusRow = new QWidget(block);
        row.statusRow->setObjectName(u"browserStatusRow"_s + name);
        auto *statusLayout = new QHBoxLayout(row.statusRow);
        statusLayout->setContentsMargins(0, 0, 0, 0);
        row.status = ViewKit::plainLabel(ViewKit::captionFont(), row.statusRow);
        row.status->setObjectName(u"browserStatus"_s + name);
        ViewKit::setForeground(row.status, OmbrelTheme::muted());
        statusLayout->addWidget(row.status, 1, Qt::AlignVCenter);
        row.retry = new QPushButton(u"Retry"_s, row.statusRow);
        row.retry->setObjectName(u"retry"_s + name);
        row.retry->setAccessibleName(u"Retry "_s + name);
        QFont small = row.retry->font();
        small.setPixelSize(11);
        row.retry->setFont(small);
        statusLayout->addWidget(row.retry, 0, Qt::AlignVCenter);
        column->addWidget(row.statusRow);
        websites->addRow(block);

        // An enabled browser is a member of a set and not a preference field of its own, so it
        // needs its own reader and writer. Both capture by value, as the loop variables are gone
        // by the time they run.
        m_binder->toggle(row.toggle,
                         {[this, id] {
                              return m_model.preferences().enabledBrowsers.contains(
                                  id.toStdString());
                          },
                          [this, browser](const bool &on) {
                              m_model.setBrowserEnabled(browser, on);
                          }});
        connect(row.retry, &QPushButton::clicked, this, [this, browser] {
            m_model.retryBrowser(browser);
            // Shows at once whatever status the retry has left in the model.
            m_binder->refresh();
        });
        // The status row appears only while the browser is enabled, and its text is left alone
        // while hidden. A browser without a status entry gets the invitation to open it.
        m_binder->onRefresh([this, id, &row] {
            const bool enabled = m_model.preferences().enabledBrowsers.contains(id.toStdString());
            ViewKit::setShown(row.statusRow, enabled);
            if (enabled)
                ViewKit::setTextIfChanged(
                    row.status, SettingsState::browserStatusText(m_model.browserStatus(), id));
        });
    }
    // The other platform's button to its privacy settings has no counterpart here: the
    // browsers report through our extension, which needs no permission from the system.
    websites->addRow(formCaption(
        u"Open an enabled browser to grant Automation access. Only hostnames are saved. Private "
        "windows are not always detected; pause tracking for private activity."_s,
        websites));

    FormSection *startup = addSection(u"Startup"_s);
    startup->setObjectName(u"startupSection"_s);
    m_login = new ToggleSwitch(u"Launch at login"_s, startup);
    m_login->setObjectName(u"launchAtLogin"_s);
    startup->addRow(m_login);
    // Launch at login is read from the model directly, not from the preferences.
    m_binder->toggle(m_login,
                     {[this] { return m_model.loginEnabled(); },
                      [this](const bool &on) {
                          m_model.setLoginEnabled(on);
                      }});
    startup->addRow(formCaption(
        u"Closing the window keeps the menu bar running. Quit Tarvel Focus to stop tracking."_s,
        startup));

    // Whether a switch can act is separate from whether it is on: this changes only the enabled
    // state and leaves the checked state to the bindings. The idle stepper and the Retry buttons
    // are not touched here.
    m_binder->onRefresh([this] {
        const SettingsState::Availability a =
            SettingsState::availability(m_model.preview(), m_model.collectionFailed());
        m_tracking->setEnabled(a.trackingSwitch);
        for (BrowserRow &row : m_browsers)
            row.toggle->setEnabled(a.browserSwitches);
        m_login->setEnabled(a.launchAtLogin);
    });
    // Comes last because the controls get their first values and states from the bindings and
    // callbacks registered above; one added after this call would wait for the next refresh.
    m_binder->refresh();
}

} // namespace ombrel
