/*
 * Builds the dashboard window and keeps it in step with the model. User actions are written to the
 * model, and its signals bring the result back: changed runs refresh, which rereads the page,
 * title, footer and toolbar, errorMessageChanged runs presentAlert, and showOnboardingChanged runs
 * syncSheet. Pages start as empty placeholders until setPage swaps them, and no sheet appears
 * before setSheetFactory has supplied a builder. The alert and the model share the error message
 * through m_shownMessage, so that closing the alert does not discard a newer message.
 */
#include "views/DashboardView.h"

#include "BrandTheme.h"
#include "LanguagePick.h"
#include "OmbrelTheme.h"
#include "kit/Hairline.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "model/Presentation.h"
#include "scenes/OmbrelMark.h"
#include "views/DashboardState.h"
#include "views/FitLabel.h"
#include "views/SidebarRow.h"
#include "views/Symbols.h"

#include <QAccessible>
#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace ombrel {

namespace {

QString pageName(Destination destination)
{
    switch (destination) {
    case Destination::today:
        return QStringLiteral("todayPage");
    case Destination::reports:
        return QStringLiteral("reportsPage");
    case Destination::settings:
        return QStringLiteral("settingsPage");
    }
    return {};
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(11);
    label->setFont(font);
    return label;
}

constexpr int kAlertTextWidth = 440;

// The enumerator's value is the index into m_rows and m_pages, which hold three entries each, so
// the enumerators must be numbered 0 to 2. A fourth destination needs both arrays enlarged as well
// as the list in allDestinations.
std::size_t indexOf(Destination destination)
{
    return static_cast<std::size_t>(destination);
}

} // namespace

// ---- DashboardView

DashboardView::DashboardView(AppModel &model, const ViewServices &services, QWidget *parent)
    : QMainWindow(parent)
    , m_model(model)
    , m_services(services)
{
    setObjectName(QStringLiteral("dashboard"));
    setMinimumSize(850, 620);
    resize(1080, 760);
    // The same window object is shown again after a close, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    m_fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    m_fileMenu->setObjectName(QStringLiteral("fileMenu"));

    auto *central = new QWidget(this);
    auto *split = new QHBoxLayout(central);
    split->setContentsMargins(0, 0, 0, 0);
    split->setSpacing(0);

    auto *column = new QWidget(central);
    column->setObjectName(QStringLiteral("sidebar"));
    column->setMinimumWidth(175);
    column->setMaximumWidth(240);
    column->setFixedWidth(200);
    column->setAutoFillBackground(true);
    buildSidebar(column);
    split->addWidget(column);

    m_separator = new Hairline(Qt::Vertical, central);
    m_separator->setObjectName(QStringLiteral("sidebarSeparator"));
    m_separator->setFixedWidth(1);
    m_separator->setAutoFillBackground(true);
    split->addWidget(m_separator);

    m_stack = new QStackedWidget(central);
    m_stack->setObjectName(QStringLiteral("pages"));
    m_stack->setAutoFillBackground(true);
    // A placeholder in each slot gives refresh a widget to show and setPage one to replace, in
    // whatever order the real pages arrive.
    for (Destination destination : allDestinations()) {
        auto *empty = new QWidget(m_stack);
        empty->setObjectName(pageName(destination));
        m_pages[indexOf(destination)] = empty;
        m_stack->addWidget(empty);
    }
    split->addWidget(m_stack, 1);
    setCentralWidget(central);

    buildToolbar();

    // One box serves all messages: presentAlert changes its text and opens it, and hiding it
    // leaves it ready for the next.
    m_alert = new QMessageBox(this);
    m_alert->setObjectName(QStringLiteral("attentionAlert"));
    m_alert->setWindowModality(Qt::WindowModal);
    m_alert->setIcon(QMessageBox::Warning);
    m_alert->setText(QStringLiteral("Tarvel Focus needs attention"));
    m_alert->setTextFormat(Qt::PlainText);
    // A window of its own: it takes the page's colours explicitly, as windows inherit none.
    ViewKit::setPagePalette(m_alert);
    m_retryButton = m_alert->addButton(QStringLiteral("Retry storage"), QMessageBox::AcceptRole);
    m_retryButton->setObjectName(QStringLiteral("retryStorageButton"));
    auto *dismiss = m_alert->addButton(QStringLiteral("Dismiss"), QMessageBox::RejectRole);
    dismiss->setObjectName(QStringLiteral("dismissButton"));
    // Dismiss is both the escape and the default button, so a stray Escape or Enter does not start
    // a retry.
    m_alert->setEscapeButton(dismiss);
    m_alert->setDefaultButton(qobject_cast<QPushButton *>(dismiss));
    // The alert closes first (clearing the message it showed), then the retry runs, so a retry
    // that fails presents its new message.
    connect(m_retryButton, &QAbstractButton::clicked, this, &DashboardView::retryStorage);
    connect(m_alert, &QDialog::finished, this, &DashboardView::alertClosed);

    connect(&m_model, &AppModel::changed, this, &DashboardView::refresh);
    connect(&m_model, &AppModel::errorMessageChanged, this, &DashboardView::presentAlert);
    connect(&m_model, &AppModel::showOnboardingChanged, this, &DashboardView::syncSheet);
    // This comes last because it colours widgets made above, and the refresh it registers for
    // colour changes also reads the toolbar button and the alert.
    applyPalette();
}

DashboardView::~DashboardView() = default;

void DashboardView::buildSidebar(QWidget *column)
{
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new QWidget(column);
    header->setObjectName(QStringLiteral("sidebarHeader"));
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 18, 20, 24);
    headerRow->setSpacing(9);
    auto *mark = new OmbrelMarkView(header);
    mark->setFixedSize(32, 22);
    m_mark = mark;
    headerRow->addWidget(mark, 0, Qt::AlignVCenter);
    QFont titleFont = BrandTheme::serif(22);
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.6);
    m_title = new FitLabel(QStringLiteral("Tarvel Focus"), titleFont, 0.78, header);
    m_title->setObjectName(QStringLiteral("sidebarTitle"));
    headerRow->addWidget(m_title, 1, Qt::AlignVCenter);
    layout->addWidget(header);

    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(12, 0, 12, 0);
    rows->setSpacing(4);
    // Rows are laid out in the order of allDestinations but stored by enumerator value, which is
    // how move finds them. A click only sets the destination in the model; the row is marked as
    // selected by refresh.
    for (Destination destination : allDestinations()) {
        auto *row = new SidebarRow(destination, column);
        connect(row, &QAbstractButton::clicked, this, [this, destination] {
            m_model.setDestination(destination);
        });
        // Remembers the row that has the keyboard focus, so that the next move starts there even
        // if another page is selected.
        connect(
            row, &SidebarRow::focusEntered, this, [this, destination] { m_focused = destination; });
        connect(row, &SidebarRow::moveRequested, this, &DashboardView::move);
        m_rows[indexOf(destination)] = row;
        rows->addWidget(row);
    }
    layout->addLayout(rows);
    layout->addStretch(1);

    auto *footer = new QWidget(column);
    footer->setObjectName(QStringLiteral("sidebarFooter"));
    auto *footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(16, 16, 16, 16);
    footerLayout->setSpacing(8);

    // Both footers are built whatever the mode, and refresh shows one of them and hides the other.
    m_devFooter = new QWidget(footer);
    auto *devLayout = new QVBoxLayout(m_devFooter);
    devLayout->setContentsMargins(0, 0, 0, 0);
    devLayout->setSpacing(8);
    m_devLabel = new QLabel(QStringLiteral("Dev · Local"), m_devFooter);
    m_devLabel->setObjectName(QStringLiteral("footerDevLabel"));
    m_devLabel->setTextFormat(Qt::PlainText);
    m_devNote = caption(localized(QStringLiteral("Sin registro de actividad"),
                                  QStringLiteral("Activity tracking disabled")),
                        m_devFooter);
    m_devNote->setObjectName(QStringLiteral("footerDevNote"));
    devLayout->addWidget(m_devLabel);
    devLayout->addWidget(m_devNote);
    footerLayout->addWidget(m_devFooter);

    m_userFooter = new QWidget(footer);
    auto *userLayout = new QVBoxLayout(m_userFooter);
    userLayout->setContentsMargins(0, 0, 0, 0);
    userLayout->setSpacing(8);
    auto *trackingRow = new QHBoxLayout;
    trackingRow->setSpacing(7);
    m_dot = new QLabel(m_userFooter);
    m_dot->setObjectName(QStringLiteral("footerTrackingDot"));
    m_dot->setFixedSize(5, 5);
    trackingRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    // Stays empty until refresh fills in the caption, together with the dot's colour.
    m_trackingText = caption(QString(), m_userFooter);
    m_trackingText->setObjectName(QStringLiteral("footerTrackingText"));
    trackingRow->addWidget(m_trackingText, 1, Qt::AlignVCenter);
    userLayout->addLayout(trackingRow);
    m_sampleText = caption(QStringLiteral("Sample data preview"), m_userFooter);
    m_sampleText->setObjectName(QStringLiteral("footerSampleText"));
    userLayout->addWidget(m_sampleText);
    m_localText = caption(QStringLiteral("App details stay local"), m_userFooter);
    m_localText->setObjectName(QStringLiteral("footerLocalText"));
    userLayout->addWidget(m_localText);
    footerLayout->addWidget(m_userFooter);
    layout->addWidget(footer);
}

void DashboardView::buildToolbar()
{
    auto *toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    // The main window's context menu offers each toolbar's toggle action; hiding this one keeps
    // the user from switching the toolbar off with no visible way back.
    toolbar->toggleViewAction()->setVisible(false);
    // The expanding spacer takes up the free width and so pushes the button to the far end of the
    // toolbar.
    auto *spacer = new QWidget(toolbar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar->addWidget(spacer);
    m_toolButton = new QToolButton(toolbar);
    m_toolButton->setObjectName(QStringLiteral("toolbarButton"));
    m_toolButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolButton->setAutoRaise(true);
    toolbar->addWidget(m_toolButton);

    // The button's role is fixed here, once: it either opens the menu or toggles tracking. Later
    // refreshes change its text, icon and enabled state but not what a click does.
    if (m_model.development()) {
        auto *menu = new QMenu(m_toolButton);
        menu->setObjectName(QStringLiteral("developmentMenu"));
        auto *restart = menu->addAction(localized(QStringLiteral("Repetir onboarding desde cero"),
                                                  QStringLiteral("Restart onboarding")));
        restart->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        // With the application context, and the action added to the window as well as to the popup
        // menu, the shortcut works without the menu being open and also from the program's other
        // windows.
        restart->setShortcutContext(Qt::ApplicationShortcut);
        addAction(restart);
        connect(restart, &QAction::triggered, this, [this] {
            m_model.seedDevelopmentData(false);
            if (auto *presentation = m_services.presentation)
                presentation->update(m_model);
        });
        auto *review = menu->addAction(
            localized(QStringLiteral("Revisar mi ritmo"), QStringLiteral("Review my rhythm")));
        connect(review, &QAction::triggered, this, [this] { m_model.setShowOnboarding(true); });
        auto *sample = menu->addAction(localized(QStringLiteral("Probar informes con ejemplos"),
                                                 QStringLiteral("Try sample reports")));
        // The page changes last, after the samples are seeded and the presentation has been
        // updated from them, so that Reports is selected with the new data in place.
        connect(sample, &QAction::triggered, this, [this] {
            m_model.seedDevelopmentData(true);
            if (auto *presentation = m_services.presentation)
                presentation->update(m_model);
            m_model.setDestination(Destination::reports);
        });
        m_toolButton->setMenu(menu);
        m_toolButton->setPopupMode(QToolButton::InstantPopup);
        m_toolButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        // The change flips the value stored in the preferences, not the state the button displays.
        // The button is not touched here: its title and icon follow when refresh reads the
        // preference again.
        connect(m_toolButton, &QToolButton::clicked, this, [this] {
            (void)m_model.updatePreferences([](Preferences &preferences) {
                preferences.trackingEnabled = !preferences.trackingEnabled;
            });
        });
    }
}

// Inserts the new page at the old one's index and then takes the old one out, so the order in the
// stack is kept. The page must not be null, nor the one already in place, since that one is
// deleted. If the old page was on screen, the stack switches to another when it is removed; the
// refresh at the end brings the selected page back, and needs m_pages updated before it runs.
void DashboardView::setPage(Destination destination, QWidget *page)
{
    QWidget *old = m_pages[indexOf(destination)];
    const int index = m_stack->indexOf(old);
    m_stack->insertWidget(index, page);
    m_stack->removeWidget(old);
    // The page replaced goes now rather than at the next turn of the event loop, so that its name
    // is at once the new page's alone.
    delete old;
    m_pages[indexOf(destination)] = page;
    refresh();
}

void DashboardView::setSheetFactory(SheetFactory factory)
{
    m_sheetFactory = std::move(factory);
    // The model may have asked for onboarding before there was a factory, when syncSheet could
    // only return; this opens the sheet that is still due.
    syncSheet();
}

// Takes a snapshot of the preferences for one opening of the sheet. A completed onboarding makes
// it a review, and one enabled browser is enough to set websiteDetails.
RhythmSheetArguments DashboardView::sheetArguments(AppModel &model)
{
    const Preferences &preferences = model.preferences();
    RhythmSheetArguments arguments;
    arguments.initial = preferences.rhythm();
    arguments.reviewing = preferences.onboardingCompleted;
    arguments.hasProfile = preferences.selectedProfile().has_value();
    arguments.websiteDetails = !preferences.enabledBrowsers.empty();
    // The sheet may keep this function longer than the model lives. The guarded pointer is then
    // null, and the call returns false, which means not saved.
    QPointer<AppModel> guarded(&model);
    arguments.save = [guarded](const std::optional<FocusRhythm> &rhythm) {
        return guarded && guarded->finishRhythmSetup(rhythm);
    };
    return arguments;
}

// Brings the sheet in line with the model's flag and can be called at any time: an open sheet is
// left alone, and a missing one is built only if the flag is set and a factory exists.
void DashboardView::syncSheet()
{
    if (!m_model.showOnboarding()) {
        // Gone from the screen at once; the object goes when the event loop comes round.
        if (m_sheet) {
            m_sheet->hide();
            // The sheet's own save call can lead here through the model, so deleting the sheet
            // directly could destroy it while its code is still running.
            m_sheet->deleteLater();
        }
        // Cleared now, not when the object finally goes, so that onboarding requested again before
        // then gets a fresh sheet.
        m_sheet = nullptr;
        return;
    }
    if (m_sheet || !m_sheetFactory)
        return;
    m_sheet = m_sheetFactory(sheetArguments(m_model), this);
    if (!m_sheet)
        return;
    m_sheet->setObjectName(QStringLiteral("rhythmSheet"));
    // Changing the flags turns the child widget into a window of its own, and Qt hides a widget
    // when its flags change. The modality also has to be set before the window is visible, so show
    // comes last.
    m_sheet->setWindowFlags(Qt::Sheet);
    m_sheet->setWindowModality(Qt::WindowModal);
    m_sheet->show();
}

// Rereads everything from the model, so it can be run at any time and any number of times. It runs
// on every model change, which is why texts, style and icon are compared first and written only
// when they differ.
void DashboardView::refresh()
{
    const Destination selected = selectedDestination(m_model.destination());
    for (SidebarRow *row : m_rows)
        row->setSelected(row->destination() == selected);
    QWidget *page = m_pages[indexOf(selected)];
    if (m_stack->currentWidget() != page)
        m_stack->setCurrentWidget(page);
    const QString title = destinationTitle(selected);
    if (windowTitle() != title)
        setWindowTitle(title);

    const bool tracking = m_model.preferences().trackingEnabled;
    const FooterState footer = footerState(m_model.development(), m_model.preview(), tracking);
    m_devFooter->setVisible(footer.development);
    m_userFooter->setVisible(!footer.development);
    if (m_trackingText->text() != footer.trackingText)
        m_trackingText->setText(footer.trackingText);
    m_sampleText->setVisible(footer.samplePreview);
    const QColor dot = footer.trackingEnabled ? OmbrelTheme::accent().resolve(this)
                                              : OmbrelTheme::muted().resolve(this);
    // The style holds the colour as fixed text, such as #rrggbb, so it does not follow a palette
    // change by itself; the callback in applyPalette runs refresh for that. The radius of 2 rounds
    // the 5 by 5 label into a dot.
    const QString dotStyle = QStringLiteral("background: %1; border-radius: 2px;").arg(dot.name());
    if (m_dot->styleSheet() != dotStyle)
        m_dot->setStyleSheet(dotStyle);

    const ToolbarState toolbar = toolbarState(m_model.development(), m_model.preview(), tracking);
    if (m_toolButton->text() != toolbar.title)
        m_toolButton->setText(toolbar.title);
    m_toolButton->setEnabled(toolbar.enabled);
    if (!toolbar.developmentMenu) {
        const QColor ink = OmbrelTheme::ink().resolve(this);
        // The icon depends on just these two values: pausing changes the first, a new theme the
        // second. If both equal the remembered pair, the drawn icon is still right and is kept.
        const std::pair<bool, QRgb> icon{toolbar.trackingEnabled, ink.rgba()};
        if (m_toolIcon != icon) {
            m_toolButton->setIcon(symbolIcon(
                toolbar.trackingEnabled ? Symbol::pauseCircle : Symbol::playCircle, ink));
            m_toolIcon = icon;
        }
        // The status can hold application names: shown as typed, never read as markup.
        ViewKit::setToolTipIfChanged(m_toolButton, ViewKit::plainToolTip(m_model.trackingStatus()));
    }
    // A hidden alert needs no update, because presentAlert sets the button itself before opening
    // the box.
    if (m_alert->isVisible())
        m_retryButton->setVisible(m_model.collectionFailed());
}

void DashboardView::applyPalette()
{
    ViewKit::setPagePalette(this);
    ViewKit::setColor(m_separator, QPalette::Window, OmbrelTheme::line());
    ViewKit::setForeground(m_mark, OmbrelTheme::accent());
    ViewKit::setForeground(m_devLabel, OmbrelTheme::accent());
    ViewKit::setForeground(m_devNote, OmbrelTheme::muted());
    ViewKit::setForeground(m_trackingText, OmbrelTheme::muted());
    ViewKit::setForeground(m_sampleText, OmbrelTheme::amber());
    ViewKit::setForeground(m_localText, OmbrelTheme::muted());
    // The tracking dot and the toolbar's icon are drawn in resolved colours.
    ViewKit::whenColorsChange(this, [this] {
        // Forgetting the pair makes refresh draw the icon again.
        m_toolIcon.reset();
        refresh();
    });
}

// Steps from the row that last took the focus or, if none has yet, from the selected page. Focus
// and selection then go to the new row together: down from Reports gives Settings, and another
// down stays there.
void DashboardView::move(bool up)
{
    const Destination current = m_focused.value_or(selectedDestination(m_model.destination()));
    const Destination next = movedDestination(current, up ? SidebarMove::up : SidebarMove::down);
    m_focused = next;
    m_rows[indexOf(next)]->setFocus(Qt::OtherFocusReason);
    m_model.setDestination(next);
}

// Shows the model's current message, or hides the alert when there is none. A message that changes
// while the box is open replaces the text in place, and m_shownMessage follows it.
void DashboardView::presentAlert()
{
    const std::optional<QString> &message = m_model.errorMessage();
    if (!message) {
        if (m_alert->isVisible()) {
            // Hiding a dialog emits no finished signal, so alertClosed does not run and the
            // remembered message has to be dropped here.
            m_shownMessage.reset();
            m_alert->hide();
        }
        return;
    }
    m_shownMessage = message;
    m_alert->setInformativeText(*message);
    // The message carries outside text (paths, descriptions): never read it as markup. The
    // box's own format setting covers only its title line.
    // A message that names a file is long: the box is wide enough to hold it in a few lines.
    for (QLabel *label : m_alert->findChildren<QLabel *>())
        if (label->text() == *message) {
            label->setTextFormat(Qt::PlainText);
            label->setMinimumWidth(kAlertTextWidth);
        }
    m_retryButton->setVisible(m_model.collectionFailed());
    // With the dashboard hidden the box is prepared but not opened; showEvent presents the message
    // when the window returns.
    if (!m_alert->isVisible() && isVisible())
        m_alert->open();
}

void DashboardView::alertClosed()
{
    // Only the message that was on screen goes: one raised meanwhile is presented next.
    if (m_shownMessage && m_model.errorMessage() == m_shownMessage)
        m_model.setErrorMessage(std::nullopt);
    // Reset before the check below, since presentAlert may store the next message here.
    m_shownMessage.reset();
    if (m_model.errorMessage())
        presentAlert();
}

// Works whether or not alertClosed has run before it. If it has, nothing is remembered and only
// the retry is left to do; if not, the alert is hidden and its message cleared here.
void DashboardView::retryStorage()
{
    // Copied before the reset, because the comparison below still needs the message that was on
    // screen.
    const std::optional<QString> shown = m_shownMessage;
    m_shownMessage.reset();
    m_alert->hide();
    if (shown && m_model.errorMessage() == shown)
        m_model.setErrorMessage(std::nullopt);
    // The retry comes after the clearing, so a message it raises on failure is not wiped out.
    m_model.retryStorage();
}

void DashboardView::closeEvent(QCloseEvent *event)
{
    // Closing never ends the program: it lives on in the tray, or, without one, in the taskbar,
    // where a window with no tray icon to bring it back must stay.
    if (m_hidesOnClose) {
        event->accept();
        hide();
        return;
    }
    // Ignoring the event keeps the window open; an accepted one would hide it and take it off the
    // taskbar.
    event->ignore();
    showMinimized();
}

// A maximised or full-screen window is left alone, since its size is not its own to choose.
// Otherwise the client rectangle goes through windowInWorkArea, which returns it unchanged if it
// already fits, and then nothing is moved.
void DashboardView::keepInWorkArea()
{
    QScreen *shown = screen();
    if (!shown || isMaximized() || isFullScreen())
        return;
    // The native window does not exist before it is first created; without it the frame counts as
    // zero wide.
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect fitted =
        windowInWorkArea(geometry(), frame, shown->availableGeometry(), minimumSize());
    if (fitted != geometry())
        setGeometry(fitted);
}

void DashboardView::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Every showing, the first and each reopening: the screens may have changed meanwhile.
    keepInWorkArea();
    // Presents a message that was raised while the window was hidden, when presentAlert could not
    // open the box.
    if (m_model.errorMessage() && !m_alert->isVisible())
        presentAlert();
}

} // namespace ombrel
