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

class DisclosureSection;
class SharedTotals;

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

    [[nodiscard]] QWidget *signedOutContent() const { return m_signedOut; }
    [[nodiscard]] QWidget *signedInContent() const { return m_signedIn; }
    [[nodiscard]] QLineEdit *addressField() const { return m_address; }
    [[nodiscard]] QLineEdit *keyField() const { return m_keyField; }
    [[nodiscard]] QLabel *newKeyLabel() const { return m_newKey; }
    [[nodiscard]] QCheckBox *savedToggle() const { return m_saved; }
    [[nodiscard]] QPushButton *primaryButton() const { return m_primary; }
    [[nodiscard]] QPushButton *secondaryButton() const { return m_secondary; }
    [[nodiscard]] QLabel *serverLabel() const { return m_server; }
    [[nodiscard]] QPushButton *uploadButton() const { return m_upload; }
    [[nodiscard]] QPushButton *refreshButton() const { return m_refresh; }
    [[nodiscard]] QPushButton *signOutButton() const { return m_signOut; }
    [[nodiscard]] SharedTotals *totals() const { return m_totals; }
    [[nodiscard]] DisclosureSection *manage() const { return m_manage; }
    [[nodiscard]] QPushButton *removeButton() const { return m_remove; }
    [[nodiscard]] QPushButton *deleteButton() const { return m_delete; }
    [[nodiscard]] QProgressBar *progress() const { return m_progress; }
    [[nodiscard]] QWidget *messageRow() const { return m_messageRow; }
    [[nodiscard]] QLabel *messageLabel() const { return m_message; }
    // The open confirmation of removing this device's copy or deleting the account; null when
    // none is shown.
    [[nodiscard]] QMessageBox *confirmation() const { return m_confirmation; }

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
    QPushButton *m_upload = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_signOut = nullptr;
    SharedTotals *m_totals = nullptr;
    DisclosureSection *m_manage = nullptr;
    QPushButton *m_remove = nullptr;
    QPushButton *m_delete = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_messageRow = nullptr;
    QLabel *m_message = nullptr;
    QMessageBox *m_confirmation = nullptr;
};

} // namespace ombrel
