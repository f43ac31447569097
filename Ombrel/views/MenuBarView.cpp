/*
 * Builds the tray panel's widgets in the constructor; later refresh() carries the model's state
 * into them, on a change while the panel is visible and whenever it is shown. Clicks go the other
 * way, to the model or to the callbacks in Actions. The timer card comes from outside through
 * setTimerCard() and sits above the rest.
 */
#include "views/MenuBarView.h"

#include "OmbrelTheme.h"
#include "kit/Hairline.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "views/DashboardState.h"
#include "views/MenuBarState.h"
#include "views/Symbols.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ombrel {

namespace {
// The 20 pixel margins on both sides leave 310 for the content.
constexpr int kWidth = 350;
}

MenuBarView::MenuBarView(AppModel &model, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("menuBarPanel"));
    // 350 wide whatever the content: long texts elide or wrap inside, never widen the panel.
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAutoFillBackground(true);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(20, 20, 20, 20);
    m_layout->setSpacing(16);

    m_divider = new Hairline(Qt::Horizontal, this);
    m_divider->setObjectName(QStringLiteral("panelDivider"));
    m_divider->setFixedHeight(1);
    m_divider->setAutoFillBackground(true);
    m_layout->addWidget(m_divider);

    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("panelTotals"));
    m_totals->setTextFormat(Qt::PlainText);
    QFont captionFont = m_totals->font();
    captionFont.setPixelSize(11);
    m_totals->setFont(captionFont);
    m_layout->addWidget(m_totals);

    auto *navigation = new QHBoxLayout;
    navigation->setSpacing(16);
    for (Destination destination : allDestinations()) {
        auto *button = new QPushButton(destinationTitle(destination), this);
        button->setObjectName(QStringLiteral("panelOpen") + destinationTitle(destination));
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        // The destination is captured by value, as the loop variable is gone by the time of a
        // click.
        connect(button, &QPushButton::clicked, this, [this, destination] { open(destination); });
        navigation->addWidget(button);
        m_navigation.push_back(button);
    }
    navigation->addStretch(1);
    m_quit = new QToolButton(this);
    m_quit->setObjectName(QStringLiteral("panelQuit"));
    m_quit->setAutoRaise(true);
    m_quit->setToolTip(QStringLiteral("Quit Tarvel Focus"));
    m_quit->setAccessibleName(QStringLiteral("Quit Tarvel Focus"));
    connect(m_quit, &QToolButton::clicked, this, [this] {
        // done() goes out before the callback, so a directly connected listener has run before
        // quitting starts. An unset callback is skipped, since calling an empty std::function
        // throws.
        Q_EMIT done();
        if (m_actions.quit)
            m_actions.quit();
    });
    navigation->addWidget(m_quit);
    m_layout->addLayout(navigation);

    m_tracking = new QPushButton(this);
    m_tracking->setObjectName(QStringLiteral("panelTracking"));
    m_tracking->setFlat(true);
    connect(m_tracking, &QPushButton::clicked, this, [this] {
        (void)m_model.updatePreferences([](Preferences &preferences) {
            // Flips the stored value and leaves the button alone; refresh() takes the title from
            // the preferences.
            preferences.trackingEnabled = !preferences.trackingEnabled;
        });
    });
    m_layout->addWidget(m_tracking, 0, Qt::AlignLeft);

    // The panel is closed nearly all the time; it catches up when it opens.
    connect(&m_model, &AppModel::changed, this, [this] {
        if (isVisible())
            refresh();
    });
    // Both calls reach into the widgets made above, so they come last.
    applyPalette();
    refresh();
}

// The previous card is deleted once control is back in the event loop, so the swap may be started
// by one of its own signals. The new card must be neither null nor the current one.
void MenuBarView::setTimerCard(QWidget *card)
{
    if (m_card)
        m_card->deleteLater();
    m_card = card;
    card->setParent(this);
    m_layout->insertWidget(0, card);
}

void MenuBarView::open(Destination destination)
{
    // Set first, so that the model already holds the destination when the dashboard opens.
    m_model.setDestination(destination);
    Q_EMIT done();
    if (m_actions.openDashboard)
        m_actions.openDashboard();
}

// Model changes that came while the panel was hidden were skipped, so the texts catch up here.
void MenuBarView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
}

void MenuBarView::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The panel floats over other windows: a hairline frame keeps it apart from them.
    QPainter painter(this);
    painter.setPen(QPen(OmbrelTheme::line().resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards, the 1 pixel pen covers the outermost pixels exactly: at 350 wide it
    // runs from 0.5 to 349.5 and fills columns 0 and 349.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void MenuBarView::refresh()
{
    // Most heartbeats leave today's totals alone: compute, but touch the label only on change.
    const QString totals = menuBarTotalsText(m_model.dayTotals());
    if (m_totals->text() != totals)
        m_totals->setText(totals);
    const QString title = trackingButtonTitle(m_model.preferences().trackingEnabled);
    if (m_tracking->text() != title)
        m_tracking->setText(title);
    m_tracking->setEnabled(!m_model.preview());
}

void MenuBarView::applyPalette()
{
    ViewKit::setPagePalette(this);
    ViewKit::setForeground(m_totals, OmbrelTheme::muted());
    ViewKit::setColor(m_divider, QPalette::Window, OmbrelTheme::line());
    // The borderless buttons take the accent as their tint.
    for (QPushButton *button : m_navigation)
        ViewKit::setForeground(button, OmbrelTheme::accent());
    ViewKit::setForeground(m_tracking, OmbrelTheme::accent());
    // An icon is a finished picture that a palette change does not recolour, so it is made again
    // with the ink colour of the moment.
    ViewKit::whenColorsChange(m_quit, [this] {
        m_quit->setIcon(symbolIcon(Symbol::power, OmbrelTheme::ink().resolve(this)));
    });
}

} // namespace ombrel
