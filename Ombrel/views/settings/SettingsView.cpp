/*
 * Builds the settings page and swaps its pane to follow the model. A click in the picker only
 * writes the pane to the model; the model's change signal then leads to showPane, which updates
 * the picker and replaces the widget in the scroll area, so clicks and changes made elsewhere take
 * the same path. Deletion runs from requestDelete through a message box that does not block to
 * confirmationClosed and on to deleteSelectedHistory, with two flags carrying the state between
 * them. A wrapper widget at the end creates and drops the whole page as the model's destination
 * changes.
 */
#include "views/settings/SettingsView.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/settings/AppearancePane.h"
#include "views/settings/DataPane.h"
#include "views/settings/FocusPane.h"
#include "views/settings/SettingsForm.h"
#include "views/settings/SettingsSlots.h"
#include "views/settings/SettingsState.h"
#include "views/settings/TrackingPane.h"

#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// The enumerator's value doubles as the picker position, so the enumerators must stand in the same
// order as allSettingsPanes(), which supplies the titles and maps clicks back.
std::size_t indexOf(SettingsPane pane)
{
    return static_cast<std::size_t>(pane);
}

} // namespace

SettingsView::SettingsView(AppModel &model, ViewServices services, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(services)
{
    setObjectName(u"settingsView"_s);
    // With both dates at the present moment, an untouched choice stands for the whole current day,
    // not an empty span.
    m_delete.start = m_model.now();
    m_delete.end = m_model.now();

    auto *stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    QStringList titles;
    for (SettingsPane pane : allSettingsPanes())
        titles << title(pane);
    m_picker = new SegmentedChoice(u"Settings section"_s, titles, this);
    m_picker->setObjectName(u"settingsSection"_s);
    auto *pickerRow = new QVBoxLayout;
    pickerRow->setContentsMargins(32, 20, 32, 20);
    pickerRow->addWidget(m_picker);
    stack->addLayout(pickerRow);
    // The titles were added in allSettingsPanes() order, so the index leads straight back to the
    // pane. Nothing is swapped here; that waits for settingsPaneChanged.
    connect(m_picker, &SegmentedChoice::chosen, this, [this](int index) {
        m_model.setSettingsPane(allSettingsPanes().at(static_cast<std::size_t>(index)));
    });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"settingsForm"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page background shows through the form.
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    ViewKit::makeScrollingPage(m_scroll);
    stack->addWidget(m_scroll, 1);

    m_confirmation = new QMessageBox(this);
    m_confirmation->setObjectName(u"deleteConfirmation"_s);
    m_confirmation->setWindowModality(Qt::WindowModal);
    m_confirmation->setIcon(QMessageBox::Warning);
    m_confirmation->setTextFormat(Qt::PlainText);
    m_confirmation->setInformativeText(
        u"This cannot be undone. The current timer ends; sessions overlapping the selected "
        "dates are removed as a whole. Export first to keep a copy."_s);
    QAbstractButton *confirm =
        m_confirmation->addButton(u"Delete history"_s, QMessageBox::DestructiveRole);
    confirm->setObjectName(u"confirmDeleteHistory"_s);
    QAbstractButton *cancel = m_confirmation->addButton(u"Cancel"_s, QMessageBox::RejectRole);
    cancel->setObjectName(u"cancelDeleteHistory"_s);
    m_confirmation->setEscapeButton(cancel);
    // Cancel answers both Escape and Enter, so a stray key press cannot erase anything.
    m_confirmation->setDefaultButton(qobject_cast<QPushButton *>(cancel));
    // Announced before the box closes, so the choice is known when it has closed.
    connect(m_confirmation, &QMessageBox::buttonClicked, this, [this, confirm](QAbstractButton *b) {
        m_deleteChosen = b == confirm;
    });
    connect(m_confirmation, &QDialog::finished, this, &SettingsView::confirmationClosed);

    connect(&m_model, &AppModel::settingsPaneChanged, this, &SettingsView::showPane);
    // The standard controls of the panes draw in the theme's colours, in either scheme.
    ViewKit::setPagePalette(this);
    // The signal reports only later changes, so the first pane is placed by hand. m_shown must
    // match it, or showPane would misjudge the next change.
    m_shown = m_model.settingsPane();
    m_picker->setCurrent(static_cast<int>(indexOf(m_shown)));
    m_pane = makePane(m_shown);
    setPane(m_pane);
}

void SettingsView::setPane(QWidget *pane)
{
    // The scroll area takes ownership and deletes a widget it still holds, which is why showPane
    // takes the old pane out first.
    m_scroll->setWidget(pane);
    // The scroll area fills what it holds; the page background must show through instead.
    pane->setAutoFillBackground(false);
}

void SettingsView::showPane()
{
    const SettingsPane pane = m_model.settingsPane();
    // Set even when the pane turns out to be the one already shown, so the picker agrees with the
    // model in either case.
    m_picker->setCurrent(static_cast<int>(indexOf(pane)));
    if (pane == m_shown && m_pane)
        return;
    m_shown = pane;
    // takeWidget gives the pane back without deleting it. Deletion waits for the event loop, in
    // case a control inside that pane caused the change and is still running its handler.
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_pane = makePane(pane);
    setPane(m_pane);
}

QWidget *SettingsView::makePane(SettingsPane pane)
{
    // setPane dereferences the result, so a new SettingsPane value needs its own case here.
    QWidget *made = nullptr;
    switch (pane) {
    case SettingsPane::focus:
        made = new FocusPane(m_model, m_services, this);
        break;
    case SettingsPane::appearance:
        made = new AppearancePane(m_model, this);
        break;
    case SettingsPane::tracking:
        made = new TrackingPane(m_model, m_services, this);
        break;
    case SettingsPane::apps:
        made = makeAppsPane(m_model, m_services, this);
        break;
    case SettingsPane::data:
        made = new DataPane(m_model, m_services, *this, this);
        break;
    }
    return made;
}

void SettingsView::requestDelete()
{
    // A second request while the box is open is ignored.
    if (m_confirmDelete)
        return;
    m_confirmDelete = true;
    // Cleared for each request, so a box dismissed without a button press counts as a refusal.
    m_deleteChosen = false;
    m_confirmation->setText(SettingsState::deleteTitle(m_delete.all));
    // open() returns at once; the answer arrives later in confirmationClosed.
    m_confirmation->open();
}

void SettingsView::confirmationClosed()
{
    // Lowered before the deletion starts, so code that reacts to the deletion sees the
    // confirmation as closed.
    m_confirmDelete = false;
    // The choice is read as it stands when the deletion is confirmed.
    if (std::exchange(m_deleteChosen, false))
        deleteSelectedHistory();
}

// An empty optional tells the model to erase everything. Otherwise whole days go: 3 March 15:00 to
// 5 March 09:00 becomes 3 March 00:00 up to 6 March 00:00. If the calendar cannot place a date,
// nothing is erased.
void SettingsView::deleteSelectedHistory()
{
    if (m_delete.all) {
        m_model.resetHistory(std::nullopt);
        return;
    }
    if (const auto days =
            SettingsState::selectedDays(m_delete.start, m_delete.end, m_model.calendar()))
        m_model.resetHistory(*days);
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The colour is resolved on each paint, so it follows a change of scheme.
    painter.fillRect(rect(), OmbrelTheme::paper().resolve(this));
}

// ---- SettingsPage

SettingsPage::SettingsPage(AppModel &model, ViewServices services, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_services(services)
{
    setObjectName(u"settingsPage"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&m_model, &AppModel::destinationChanged, this, &SettingsPage::follow);
    // The signal does not report the destination already in force, so it is checked once here.
    follow();
}

void SettingsPage::follow()
{
    const bool shown = m_model.destination() == Destination::settings;
    if (shown && !m_view) {
        m_view = new SettingsView(m_model, m_services, this);
        layout()->addWidget(m_view);
    } else if (!shown && m_view) {
        // deleteLater leaves the view alive until the event loop runs, so it is taken out of the
        // layout and hidden now. Clearing the pointer lets a quick return to Settings build a new
        // view.
        layout()->removeWidget(m_view);
        m_view->hide();
        m_view->deleteLater();
        m_view = nullptr;
    }
}

} // namespace ombrel
