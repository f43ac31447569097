/*
 * Lets the user connect to a sync server with a key, or create a new key, and then sync, refresh,
 * sign out or remove shared data. Two sources drive the widgets: what the user types goes into
 * m_fields and showFields writes it back to the form, while the session's signals lead to refresh,
 * which shows the signed-in or signed-out half, the progress bar and the message. Buttons only
 * call the session and never change the display for its result themselves. The two destructive
 * actions first pass through confirm.
 */
#include "views/settings/AccountSection.h"

#include "kit/ViewKit.h"
#include "views/ReportsView.h"
#include "views/SharedTotals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// Space between the buttons of a row.
constexpr int kButtonSpacing = 18;

QLabel *calloutText(const QString &text, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(ViewKit::subheadlineFont(), parent);
    label->setText(text);
    label->setWordWrap(true);
    ViewKit::setForeground(label, OmbrelTheme::muted());
    return label;
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(name);
    return pushButton;
}

// The returned layout has no parent yet; the caller must add it to another layout, which then owns
// it. The buttons already belong to their widget, and the closing stretch keeps them to the left.
QHBoxLayout *buttonRow(std::initializer_list<QPushButton *> buttons)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kButtonSpacing);
    for (QPushButton *each : buttons)
        row->addWidget(each, 0, Qt::AlignVCenter);
    row->addStretch(1);
    return row;
}

// This installs the layout on the widget, which can have only one, so call it once for each
// widget.
QVBoxLayout *column(QWidget *widget, int spacing = 10)
{
    auto *layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

QString AccountSection::primaryTitle(const Fields &fields)
{
    return fields.creating ? u"Create account"_s : u"Sign in"_s;
}

QString AccountSection::secondaryTitle(const Fields &fields)
{
    return fields.creating ? u"Cancel"_s : u"Create an account\u2026"_s;
}

// With an address and a key filled in, signing in is allowed at once, but creating also waits for
// the tick that the key was saved.
bool AccountSection::primaryEnabled(const Fields &fields)
{
    return !fields.key.isEmpty() && !fields.address.isEmpty() && (!fields.creating || fields.saved);
}

// Works on its own copy and leaves the address alone. Opening replaces a typed key with a new one,
// and closing empties it, so a generated key never turns up in the sign-in field. The tick is
// cleared both ways, because it vouches for one key only. The generator runs only on opening.
AccountSection::Fields AccountSection::toggledCreate(Fields fields,
                                                     const std::function<std::string()> &newKey)
{
    fields.creating = !fields.creating;
    fields.saved = false;
    fields.key = fields.creating ? QString::fromStdString(newKey()) : QString();
    return fields;
}

AccountSection::AccountSection(AccountSession &session,
                               AccountSession::MetricsSource capture,
                               std::function<Calendar()> calendar,
                               QWidget *parent)
    : FormSection(u"Across devices"_s, parent)
    , m_session(session)
    , m_capture(std::move(capture))
    , m_calendar(std::move(calendar))
{
    setObjectName(u"accountSection"_s);

    // Both halves are built as children of m_content, so it has to exist before the two build
    // calls. The progress bar and the message row stay outside it, and so are not greyed out when
    // refresh disables it during an operation.
    m_content = new QWidget(box());
    QVBoxLayout *content = column(m_content, 0);
    m_signedOut = buildSignedOut();
    m_signedIn = buildSignedIn();
    content->addWidget(m_signedOut);
    content->addWidget(m_signedIn);
    addRow(m_content);

    m_progress = new QProgressBar(box());
    m_progress->setObjectName(u"accountProgress"_s);
    m_progress->setAccessibleName(u"Working"_s);
    // An empty range from 0 to 0 makes the bar a busy indicator without a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setFixedSize(96, 6);
    addRow(m_progress);

    m_messageRow = new QWidget(box());
    m_messageRow->setObjectName(u"accountMessageRow"_s);
    auto *messageLayout = new QHBoxLayout(m_messageRow);
    messageLayout->setContentsMargins(0, 0, 0, 0);
    messageLayout->setSpacing(6);
    auto *symbol = new QLabel(m_messageRow);
    symbol->setObjectName(u"accountMessageSymbol"_s);
    const int symbolSize = 16;
    symbol->setPixmap(
        style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(symbolSize, symbolSize));
    symbol->setAccessibleName(u"Warning"_s);
    messageLayout->addWidget(symbol, 0, Qt::AlignTop);
    m_message = ViewKit::plainLabel(ViewKit::subheadlineFont(), m_messageRow);
    m_message->setObjectName(u"accountMessage"_s);
    m_message->setWordWrap(true);
    messageLayout->addWidget(m_message, 1);
    addRow(m_messageRow);

    // When the account goes away instead, the fields stay as they are: the address is still filled
    // in, and the key was already emptied at sign-in.
    connect(&m_session, &AccountSession::accountChanged, this, [this] {
        // Only a successful connect signs in: what was typed for it is done with.
        if (m_session.hasAccount()) {
            m_fields.key.clear();
            m_fields.creating = false;
            m_fields.saved = false;
            showFields();
        }
    });
    connect(&m_session, &AccountSession::changed, this, &AccountSection::refresh);
    // The signals report only later changes, so both halves of the display are filled once by
    // hand. This also covers a session that already has an account.
    showFields();
    refresh();
}

QWidget *AccountSection::buildSignedOut()
{
    auto *widget = new QWidget(m_content);
    widget->setObjectName(u"signedOut"_s);
    QVBoxLayout *rows = column(widget);
    rows->addWidget(calloutText(u"An account is optional. Connect to your own Tarvel Focus server "
                                u"to combine time across devices. Signing in shares no history."_s,
                                widget));

    m_address = new QLineEdit(widget);
    m_address->setObjectName(u"serverAddress"_s);
    m_address->setPlaceholderText(u"Sync server"_s);
    m_address->setAccessibleName(u"Sync server"_s);
    m_address->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoPredictiveText |
                                   Qt::ImhNoAutoUppercase);
    rows->addWidget(m_address);
    // The textEdited signal comes from the user's typing only, not from setText, so showFields can
    // write to the field without calling itself again. The same holds for the key field below.
    connect(m_address, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_fields.address = text;
        showFields();
    });

    m_keyField = new QLineEdit(widget);
    m_keyField->setObjectName(u"accountKey"_s);
    m_keyField->setPlaceholderText(u"Account key"_s);
    m_keyField->setAccessibleName(u"Account key"_s);
    m_keyField->setEchoMode(QLineEdit::Password);
    m_keyField->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                    Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    rows->addWidget(m_keyField);
    connect(m_keyField, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_fields.key = text;
        showFields();
    });

    m_newKeyRows = new QWidget(widget);
    QVBoxLayout *newKey = column(m_newKeyRows);
    QLabel *warning = ViewKit::plainLabel(ViewKit::subheadlineFont(), m_newKeyRows);
    warning->setText(u"Save this private key in your password manager. Anyone with it can read "
                     u"or erase shared time. Lost keys can\u2019t be recovered."_s);
    warning->setWordWrap(true);
    newKey->addWidget(warning);
    QFont keyFont = ViewKit::subheadlineFont();
    keyFont.setFamilies({u"DejaVu Sans Mono"_s, u"Monospace"_s});
    keyFont.setStyleHint(QFont::Monospace);
    m_newKey = ViewKit::plainLabel(keyFont, m_newKeyRows);
    m_newKey->setObjectName(u"newAccountKey"_s);
    // Selection by keyboard sets the focus policy to click only. The strong policy has to come
    // after it, so that the Tab key reaches the label and the key can be copied without a mouse.
    m_newKey->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_newKey->setFocusPolicy(Qt::StrongFocus);
    newKey->addWidget(m_newKey);
    m_saved = new QCheckBox(u"I saved my key"_s, m_newKeyRows);
    m_saved->setObjectName(u"savedKey"_s);
    newKey->addWidget(m_saved);
    rows->addWidget(m_newKeyRows);
    connect(m_saved, &QCheckBox::toggled, this, [this](bool checked) {
        m_fields.saved = checked;
        showFields();
    });

    // The titles depend on whether the create flow is open, so the buttons start without text and
    // get it from showFields.
    m_primary = button(QString(), u"accountPrimary"_s, widget);
    m_primary->setDefault(true);
    m_secondary = button(QString(), u"accountSecondary"_s, widget);
    rows->addLayout(buttonRow({m_primary, m_secondary}));
    connect(m_primary, &QPushButton::clicked, this, [this] {
        // The fields are tested again at the click, so the session is called only with a complete
        // set, whatever the button's state. The creating flag tells it whether the key is new or
        // an existing one.
        if (primaryEnabled(m_fields))
            m_session.connect(m_fields.address, m_fields.key, m_fields.creating);
    });
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        m_fields = toggledCreate(m_fields, [] { return DeviceAccount::newKey(); });
        showFields();
    });
    return widget;
}

QWidget *AccountSection::buildSignedIn()
{
    auto *widget = new QWidget(m_content);
    widget->setObjectName(u"signedIn"_s);
    QVBoxLayout *rows = column(widget);

    m_server = ViewKit::plainLabel(ViewKit::bodyFont(), widget);
    m_server->setObjectName(u"accountServer"_s);
    m_server->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_server->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rows->addLayout(labelledRow(u"Signed in until quit"_s, m_server, widget));
    rows->addWidget(calloutText(
        u"Sync replaces this device\u2019s shared time with the last seven days. Only encrypted "
        u"time intervals leave this device. App names and sites stay here. Refresh reads other "
        u"devices without uploading."_s,
        widget));

    auto *upload = button(u"Sync last 7 days"_s, u"syncLastWeek"_s, widget);
    auto *refreshButton = button(u"Refresh"_s, u"refreshTotals"_s, widget);
    auto *signOut = button(u"Sign out"_s, u"signOut"_s, widget);
    rows->addLayout(buttonRow({upload, refreshButton, signOut}));
    connect(upload, &QPushButton::clicked, this, [this] {
        // The account is optional, and reading an empty one is undefined, so both this action and
        // the refresh below check first and do nothing without an account.
        if (m_session.account())
            m_session.upload(*m_session.account(), m_capture);
    });
    connect(refreshButton, &QPushButton::clicked, this, [this] {
        if (m_session.account())
            m_session.refresh(*m_session.account());
    });
    connect(signOut, &QPushButton::clicked, this, [this] { m_session.signOut(); });

    auto *totals = new SharedTotals(m_session, m_calendar, widget);
    totals->setObjectName(u"accountTotals"_s);
    rows->addWidget(totals);

    // The explanation and the two removal buttons share one widget, because the disclosure section
    // takes a single body.
    auto *manage = new QWidget(widget);
    QVBoxLayout *manageRows = column(manage);
    manageRows->addWidget(calloutText(u"Signing out and deleting local history leave shared "
                                      u"copies in place. Removing shared data keeps local "
                                      u"history on every device."_s,
                                      manage));
    auto *removeCopy =
        button(u"Remove this device\u2019s copy\u2026"_s, u"removeDeviceCopy"_s, manage);
    auto *deleteAccount = button(u"Delete account\u2026"_s, u"deleteAccount"_s, manage);
    manageRows->addLayout(buttonRow({removeCopy}));
    manageRows->addLayout(buttonRow({deleteAccount}));
    auto *manageSection = new DisclosureSection(u"Manage shared data"_s, manage, widget);
    manageSection->setObjectName(u"manageSharedData"_s);
    rows->addWidget(manageSection);
    connect(removeCopy, &QPushButton::clicked, this, [this] {
        confirm(u"Remove this device\u2019s shared time?"_s,
                u"Remove shared copy"_s,
                [this](const DeviceAccount &account) { m_session.removeDevice(account); });
    });
    connect(deleteAccount, &QPushButton::clicked, this, [this] {
        confirm(u"Delete the account and shared time from all devices?"_s,
                u"Delete account"_s,
                [this](const DeviceAccount &account) { m_session.deleteAccount(account); });
    });
    return widget;
}

// Asks before running a destructive action and returns at once; the answer arrives later through
// the dialog's finished signal. It does nothing while another question is open or when there is no
// account.
void AccountSection::confirm(const QString &title,
                             const QString &action,
                             std::function<void(const DeviceAccount &)> run)
{
    if (m_confirmation != nullptr || !m_session.account())
        return;
    // The account shown when the question was asked is the one acted on.
    const DeviceAccount account = *m_session.account();
    auto *dialog = new QMessageBox(this);
    dialog->setObjectName(u"accountConfirmation"_s);
    dialog->setIcon(QMessageBox::Warning);
    dialog->setTextFormat(Qt::PlainText);
    dialog->setWindowTitle(u"Tarvel Focus"_s);
    dialog->setText(title);
    QPushButton *destructive = dialog->addButton(action, QMessageBox::DestructiveRole);
    dialog->addButton(QMessageBox::Cancel);
    // Cancel is the default, so pressing Enter without reading the question removes nothing.
    dialog->setDefaultButton(QMessageBox::Cancel);
    dialog->setWindowModality(Qt::WindowModal);
    m_confirmation = dialog;
    // The handler keeps its own copies of the account and the action, since this function has long
    // returned when it runs. Closing the dialog or pressing Escape also ends here, and then the
    // clicked button is not the destructive one.
    connect(dialog, &QMessageBox::finished, this, [this, dialog, destructive, account, run] {
        const bool confirmed = dialog->clickedButton() == destructive;
        // The pointer is cleared before the action runs, so a later question is not blocked. The
        // dialog is still sending its signal at this point, so it is deleted later and not on the
        // spot.
        m_confirmation = nullptr;
        dialog->deleteLater();
        if (confirmed)
            run(account);
    });
    dialog->open();
}

// Copies m_fields to the whole form, and has to follow each change to them. In the create flow the
// key appears in the label and the hidden password field stays blank; when signing in it is the
// other way round.
void AccountSection::showFields()
{
    // Writing the same text again would move the cursor to the end while the user types in the
    // middle, so only a different text is set.
    if (m_address->text() != m_fields.address)
        m_address->setText(m_fields.address);
    if (m_keyField->text() != (m_fields.creating ? QString() : m_fields.key))
        m_keyField->setText(m_fields.creating ? QString() : m_fields.key);
    ViewKit::setShown(m_keyField, !m_fields.creating);
    ViewKit::setShown(m_newKeyRows, m_fields.creating);
    ViewKit::setTextIfChanged(m_newKey, m_fields.creating ? m_fields.key : QString());
    {
        // Unlike textEdited, the toggled signal also fires for changes made in code. Without the
        // blocker, clearing the tick here would start a second showFields inside this one.
        const QSignalBlocker blocker(m_saved);
        m_saved->setChecked(m_fields.saved);
    }
    ViewKit::setTextIfChanged(m_primary, primaryTitle(m_fields));
    ViewKit::setTextIfChanged(m_secondary, secondaryTitle(m_fields));
    m_primary->setEnabled(primaryEnabled(m_fields));
}

// Reads everything from the session and keeps nothing, so it can be called at any time and as
// often as needed.
void AccountSection::refresh()
{
    const std::optional<DeviceAccount> &account = m_session.account();
    ViewKit::setShown(m_signedOut, !account);
    ViewKit::setShown(m_signedIn, account.has_value());
    if (account)
        ViewKit::setTextIfChanged(m_server, QString::fromStdString(account->server().text()));
    // Disabling the parent leaves each child's own setting in place. A primary button that
    // showFields turned off stays off when the operation ends.
    m_content->setEnabled(!m_session.busy());
    ViewKit::setShown(m_progress, m_session.busy());
    const std::optional<QString> &message = m_session.message();
    ViewKit::setShown(m_messageRow, message.has_value());
    ViewKit::setTextIfChanged(m_message, message.value_or(QString()));
}

} // namespace ombrel
