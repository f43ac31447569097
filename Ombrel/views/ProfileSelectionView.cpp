/*
 * Shows the profile choices as a row of chips and writes the chosen one back to the preferences.
 * ProfileSelectionView::refresh() gets the chips for the model's current preferences and matches
 * its buttons to them by position, reusing those it has. A click stores the chip's id as
 * selectedProfileID and touches nothing in the row itself, so the check mark moves when refresh()
 * next runs. Each button measures and paints from its own copy of the chip, with the same fonts
 * and the same shown name, which keeps the size hint and the drawing in step.
 */
#include "views/ProfileSelectionView.h"

#include "kit/ViewKit.h"
#include "model/AppModel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

constexpr int kPaddingX = 10;
constexpr int kPaddingY = 7;
constexpr int kCheckSpacing = 5;
// Bounds the name alone, in pixels: a selected compact chip can be as wide as 124 for the name,
// plus the check mark, 5 of spacing and 20 of padding.
constexpr int kCompactNameWidth = 124;
const QString kCheck = QStringLiteral("\u2713");

QFont checkFont()
{
    QFont font = ViewKit::captionFont();
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

} // namespace

ProfileChipButton::ProfileChipButton(const ProfileChooser::Chip &chip,
                                     bool compact,
                                     QWidget *parent)
    : QAbstractButton(parent)
    , m_compact(compact)
{
    setObjectName(u"profileChip"_s);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setChip(chip);
}

void ProfileChipButton::setChip(const ProfileChooser::Chip &chip)
{
    // The accessible name is empty only until the first call, so the constructor's call goes
    // through even if its chip equals a default one.
    if (chip == m_chip && !accessibleName().isEmpty())
        return;
    // Selection counts as a change of size because it adds the check mark and makes the name
    // heavier. A chip that differs in anything else is only repainted.
    const bool resized = chip.name != m_chip.name || chip.selected != m_chip.selected;
    m_chip = chip;
    setAccessibleName(u"Profile: "_s + chip.name);
    setAccessibleDescription(chip.selected ? u"Selected"_s : QString());
    setToolTip(ViewKit::plainToolTip(chip.name));
    if (resized)
        updateGeometry();
    update();
}

QFont ProfileChipButton::nameFont() const
{
    QFont font = ViewKit::subheadlineFont();
    font.setWeight(m_chip.selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

QString ProfileChipButton::shownName() const
{
    if (!m_compact)
        return m_chip.name;
    // Measured in the weight now in use, so a long name may be cut at a different letter once the
    // chip is selected.
    return QFontMetrics(nameFont()).elidedText(m_chip.name, Qt::ElideRight, kCompactNameWidth);
}

QSize ProfileChipButton::sizeHint() const
{
    const QFontMetrics metrics(nameFont());
    int width = metrics.horizontalAdvance(shownName());
    // Must add what paintEvent() takes off on the left for the check mark, or the name would be
    // clipped when selected.
    if (m_chip.selected)
        width += QFontMetrics(checkFont()).horizontalAdvance(kCheck) + kCheckSpacing;
    return {width + 2 * kPaddingX, metrics.height() + 2 * kPaddingY};
}

void ProfileChipButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Disabled, the chip fades as a whole.
    if (!isEnabled())
        painter.setOpacity(0.45);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 5, 5);
    QColor fill =
        m_chip.selected ? OmbrelTheme::line().resolve(this) : OmbrelTheme::surface().resolve(this);
    if (m_chip.selected)
        fill.setAlphaF(0.65F);
    painter.fillPath(shape, fill);
    const QColor ink =
        m_chip.selected ? OmbrelTheme::accent().resolve(this) : OmbrelTheme::muted().resolve(this);
    painter.setPen(ink);
    QRect content = rect().adjusted(kPaddingX, kPaddingY, -kPaddingX, -kPaddingY);
    if (m_chip.selected) {
        painter.setFont(checkFont());
        const int w = QFontMetrics(checkFont()).horizontalAdvance(kCheck);
        painter.drawText(QRect(content.left(), content.top(), w, content.height()),
                         Qt::AlignVCenter | Qt::AlignLeft,
                         kCheck);
        // With a check mark 8 pixels wide, the name starts at 10 + 8 + 5 = 23 from the chip's left
        // edge.
        content.setLeft(content.left() + w + kCheckSpacing);
    }
    painter.setFont(nameFont());
    painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownName());
    if (ViewKit::showsFocus(this))
        ViewKit::paintFocusRing(painter, QRectF(rect()), 5, this);
}

ProfileSelectionView::ProfileSelectionView(AppModel &model, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_compact(compact)
    , m_scroll(new QScrollArea(this))
    , m_row(new QWidget)
    , m_rowLayout(new QHBoxLayout(m_row))
{
    setObjectName(u"profileSelection"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    if (!compact) {
        auto *header = new QHBoxLayout;
        auto *title = ViewKit::plainLabel(ViewKit::captionFont(), this);
        title->setText(u"Profile"_s);
        ViewKit::setForeground(title, OmbrelTheme::muted());
        m_edit = new QPushButton(u"Edit profiles"_s, this);
        m_edit->setObjectName(u"editProfiles"_s);
        m_edit->setFlat(true);
        m_edit->setFont(ViewKit::captionFont());
        m_edit->setCursor(Qt::PointingHandCursor);
        header->addWidget(title);
        header->addStretch(1);
        header->addWidget(m_edit);
        layout->addLayout(header);
        connect(m_edit, &QPushButton::clicked, this, [this] {
            m_model.openSettings(SettingsPane::focus);
        });
    }
    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(6);
    // The stretch stays last, since refresh() inserts each button before it; it takes the spare
    // width and keeps the chips to the left.
    m_rowLayout->addStretch(1);
    ViewKit::makeScrollingPage(m_scroll);
    m_scroll->setWidget(m_row);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    layout->addWidget(m_scroll);
    refresh();
}

void ProfileSelectionView::refresh()
{
    const std::vector<ProfileChooser::Chip> chips = ProfileChooser::chips(m_model.preferences());
    while (m_chips.size() > chips.size()) {
        delete m_chips.back();
        m_chips.pop_back();
    }
    for (std::size_t i = 0; i < chips.size(); ++i) {
        if (i < m_chips.size()) {
            m_chips[i]->setChip(chips[i]);
            continue;
        }
        auto *button = new ProfileChipButton(chips[i], m_compact, m_row);
        const int index = static_cast<int>(i);
        connect(button, &QAbstractButton::clicked, this, [this, index] {
            // The id is read at the click, not when the button is made, because refresh() may
            // since have given this button another chip. The index stays right because buttons are
            // added and removed only at the end.
            const std::optional<Uuid> id = m_chips[static_cast<std::size_t>(index)]->chip().id;
            (void)m_model.updatePreferences(
                [id](Preferences &preferences) { preferences.selectedProfileID = id; });
        });
        m_rowLayout->insertWidget(index, button);
        m_chips.push_back(button);
    }
    // The scroll area is fixed to the row's own height, as its bars are off and would give no way
    // to reach a part cut off below.
    const int height = m_row->sizeHint().height();
    if (m_scroll->minimumHeight() != height)
        m_scroll->setFixedHeight(height);
}

} // namespace ombrel
