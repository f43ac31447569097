#pragma once

#include "Calendar.h"
#include "sync/AccountSession.h"
#include "views/settings/SettingsForm.h"

#include <QString>

#include <functional>
#include <string>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMessageBox;
class QProgressBar;
class QPushButton;

namespace ombrel {

// The "Across devices" section of the Data pane: create an account or sign in with its key,
// upload this device's last seven days, refresh, sign out, and remove shared data. Every
// operation goes through the session, which runs one at a time; while one runs the account
// controls are disabled and a progress bar shows. What the user typed lives as long as the
// section and is never stored.
class AccountSection : public FormSection
{
    Q_OBJECT

public:
    // The address field's first text: the plain try-out server on this computer.
    static constexpr const char *kDevelopmentAddress = "http://127.0.0.1:8787";

    // The section's own values.
    struct Fields
    {
        QString address = QString::fromLatin1(kDevelopmentAddress);
        QString key;
        bool creating = false; // the create flow is open and shows a new key
        bool saved = false;    // "I saved my key" is ticked
        bool operator==(const Fields &) const = default;
    };

    [[nodiscard]] static QString primaryTitle(const Fields &fields);
    [[nodiscard]] static QString secondaryTitle(const Fields &fields);
    // Plain emptiness: a text of spaces counts as filled.
    [[nodiscard]] static bool primaryEnabled(const Fields &fields);
    // Opens or closes the create flow: opening shows a fresh key from `newKey`, closing
    // discards the key.
    [[nodiscard]] static Fields toggledCreate(Fields fields,
                                              const std::function<std::string()> &newKey);

    // The session and the sources must outlive the section. `calendar` gives the zone of the
    // totals' footer.
    AccountSection(AccountSession &session,
                   AccountSession::MetricsSource capture,
                   std::function<Calendar()> calendar,
                   QWidget *parent = nullptr);

    void refresh();
    [[nodiscard]] const Fields &fields() const { return m_fields; }

private:
    QWidget *buildSignedOut();
    QWidget *buildSignedIn();
    void showFields();
    void confirm(const QString &title,
                 const QString &action,
                 std::function<void(const DeviceAccount &)> run);

    AccountSession &m_session;
    AccountSession::MetricsSource m_capture;
    std::function<Calendar()> m_calendar;
    Fields m_fields;

    QWidget *m_content = nullptr;
    QWidget *m_signedOut = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_keyField = nullptr;
    QWidget *m_newKeyRows = nullptr;
    QLabel *m_newKey = nullptr;
    QCheckBox *m_saved = nullptr;
    QPushButton *m_primary = nullptr;
    QPushButton *m_secondary = nullptr;
    QWidget *m_signedIn = nullptr;
    QLabel *m_server = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_messageRow = nullptr;
    QLabel *m_message = nullptr;
    QMessageBox *m_confirmation = nullptr;
};

} // namespace ombrel
