#include "views/settings/BlockedAppPicker.h"

#include "OmbrelTheme.h"
#include "kit/AppIdentityView.h"
#include "kit/ViewKit.h"
#include "platform/MotionPreference.h"
#include "platform/WindowSystem.h"
#include "services/AppCatalogLoader.h"
#include "services/AppIconProvider.h"
#include "views/Symbols.h"
#include "views/settings/BlockedAppPickerState.h"
#include "views/settings/CellGrid.h"
#include "views/settings/Spinner.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <map>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

constexpr int kVerticalPadding = 4;
constexpr int kIconToName = 5;
constexpr int kEaseMs = 350;
constexpr double kChosenOpacity = 0.34;
// The pause badge: its disc's diameter and how far it sits out of the icon's corner.
constexpr double kBadgeSize = 22;
constexpr QPointF kBadgeOffset{5, 4};

// The icon drawn at `amount` of the way to greyscale, keeping its transparency.
QImage desaturated(const QImage &source, double amount)
{
    QImage image = source.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            const int grey = qGray(p);
            const auto mix = [&](int c) {
                return qRound(c + (grey - c) * amount);
            };
            line[x] = qRgba(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p)), qAlpha(p));
        }
    }
    return image;
}

void paintBadge(QPainter &painter, const QRectF &disc, const QColor &fill, const QColor &bars)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(disc);
    const qreal barWidth = disc.width() * 0.12;
    const qreal barHeight = disc.height() * 0.42;
    const qreal gap = disc.width() * 0.12;
    const QPointF c = disc.center();
    painter.setBrush(bars);
    painter.drawRoundedRect(
        QRectF(c.x() - gap / 2 - barWidth, c.y() - barHeight / 2, barWidth, barHeight),
        barWidth / 2,
        barWidth / 2);
    painter.drawRoundedRect(QRectF(c.x() + gap / 2, c.y() - barHeight / 2, barWidth, barHeight),
                            barWidth / 2,
                            barWidth / 2);
}

} // namespace

// ---- PickerCell

PickerCell::PickerCell(const AppCatalogEntry &entry, AppIconProvider *icons, QWidget *parent)
    : QAbstractButton(parent)
    , m_entry(entry)
    , m_icons(icons ? icons : &AppIconProvider::current())
    , m_animation(new QVariantAnimation(this))
{
    const QString name = QString::fromStdString(entry.app.name);
    setObjectName(u"pickerCell:"_s + QString::fromStdString(entry.app.id));
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(name);
    setToolTip(ViewKit::plainToolTip(name));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_animation->setDuration(kEaseMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_amount = value.toDouble();
        update();
    });
    connect(m_icons, &AppIconProvider::revisionChanged, this, [this] { update(); });
}

void PickerCell::setChosen(bool chosen, bool animated)
{
    const bool changed = chosen != isChecked();
    setChecked(chosen);
    const double target = chosen ? 1.0 : 0.0;
    if (!animated || !changed) {
        if (!changed && m_animation->state() == QAbstractAnimation::Running)
            return;
        m_animation->stop();
        m_amount = target;
        update();
        return;
    }
    m_animation->stop();
    m_animation->setStartValue(m_amount);
    m_animation->setEndValue(target);
    m_animation->start();
}

QFont PickerCell::nameFont() const
{
    return ViewKit::captionFont();
}

QSize PickerCell::sizeHint() const
{
    const QFontMetrics metrics(nameFont());
    return {74, kVerticalPadding + kIconSize + kIconToName + metrics.height() + kVerticalPadding};
}

QSize PickerCell::minimumSizeHint() const
{
    return {kIconSize, sizeHint().height()};
}

void PickerCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    if (hasFocus())
        ViewKit::paintFocusRing(painter, QRectF(rect()), 8, this);

    const QRectF icon((width() - kIconSize) / 2.0, kVerticalPadding, kIconSize, kIconSize);
    const AppPresentation presentation =
        m_icons ? m_icons->presentation(QString::fromStdString(m_entry.app.id)) : AppPresentation{};
    painter.save();
    painter.setOpacity((1.0 - (1.0 - kChosenOpacity) * m_amount) * (isEnabled() ? 1.0 : 0.5));
    if (presentation.icon && !presentation.icon->isNull()) {
        const qreal ratio = devicePixelRatioF();
        QImage image =
            presentation.icon->pixmap(QSize(qRound(kIconSize * ratio), qRound(kIconSize * ratio)))
                .toImage();
        if (m_amount > 0)
            image = desaturated(image, m_amount);
        painter.drawImage(icon, image);
    } else {
        paintAppSymbol(painter, icon, OmbrelTheme::muted().resolve(this));
    }
    painter.restore();

    if (m_amount > 0) {
        // The badge fades in while it grows from 0.6 of its size about its centre; it is never
        // dimmed with the icon.
        const double scale = 0.6 + 0.4 * m_amount;
        const QPointF centre =
            icon.bottomRight() + kBadgeOffset - QPointF(kBadgeSize / 2.0, kBadgeSize / 2.0);
        const double side = kBadgeSize * scale;
        painter.save();
        painter.setOpacity(m_amount);
        paintBadge(painter,
                   QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side),
                   OmbrelTheme::accent().resolve(this),
                   OmbrelTheme::onAccent().resolve(this));
        painter.restore();
    }

    QFont font = nameFont();
    font.setWeight(isChecked() ? QFont::Medium : QFont::Normal);
    painter.setFont(font);
    painter.setPen(isChecked() ? OmbrelTheme::ink().resolve(this)
                               : OmbrelTheme::muted().resolve(this));
    const QFontMetrics metrics(font);
    const QRect nameRect(
        2, kVerticalPadding + kIconSize + kIconToName, width() - 4, metrics.height());
    painter.drawText(nameRect,
                     Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     metrics.elidedText(QString::fromStdString(m_entry.app.name),
                                        Qt::ElideRight,
                                        nameRect.width()));
}

// ---- BlockedAppPicker

BlockedAppPicker::BlockedAppPicker(Selection selection,
                                   platform::WindowSystem *windows,
                                   const ViewServices &services,
                                   QWidget *parent)
    : QWidget(parent)
    , m_selection(std::move(selection))
    , m_windows(windows)
    , m_services(services)
    , m_loader(new AppCatalogLoader(this))
    , m_search(new QLineEdit(this))
    , m_count(ViewKit::plainLabel(ViewKit::bodyFont(), this))
    , m_spinner(new Spinner(16, this))
    , m_empty(ViewKit::plainLabel(ViewKit::bodyFont(), this))
    , m_groups(new QWidget(this))
    , m_distractingTitle(ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), m_groups))
    , m_distracting(new CellGrid(74, 110, 6, 10, m_groups))
    , m_otherTitle(ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), m_groups))
    , m_other(new CellGrid(74, 110, 6, 10, m_groups))
    , m_otherGap(new QWidget(m_groups))
{
    setObjectName(u"blockedAppPicker"_s);

    // The search row, with a line along its bottom edge.
    auto *searchBox = new QWidget(this);
    auto *searchBoxLayout = new QVBoxLayout(searchBox);
    searchBoxLayout->setContentsMargins(0, 0, 0, 0);
    searchBoxLayout->setSpacing(0);
    auto *searchRow = new QWidget(searchBox);
    auto *searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 8);
    searchLayout->setSpacing(8);
    searchBoxLayout->addWidget(searchRow);
    searchBoxLayout->addWidget(ViewKit::divider(searchBox));
    auto *magnifier = ViewKit::plainLabel(ViewKit::bodyFont(), searchRow);
    magnifier->setPixmap(
        symbolIcon(Symbol::magnifier, OmbrelTheme::muted().resolve(this), 14).pixmap(14, 14));
    magnifier->setAccessibleName(QString());
    m_search->setObjectName(u"pickerSearch"_s);
    m_search->setPlaceholderText(PickerState::searchPlaceholder());
    m_search->setAccessibleName(PickerState::searchPlaceholder());
    m_search->setFrame(false);
    m_search->setFont(ViewKit::bodyFont());
    m_search->setClearButtonEnabled(true);
    m_count->setObjectName(u"pickerCount"_s);
    ViewKit::setForeground(m_count, OmbrelTheme::muted());
    searchLayout->addWidget(magnifier, 0, Qt::AlignVCenter);
    searchLayout->addWidget(m_search, 1, Qt::AlignVCenter);
    searchLayout->addWidget(m_count, 0, Qt::AlignVCenter);

    m_spinner->setObjectName(u"pickerSpinner"_s);
    m_empty->setObjectName(u"pickerEmpty"_s);
    m_distracting->setObjectName(u"pickerDistracting"_s);
    m_other->setObjectName(u"pickerOther"_s);
    m_empty->setText(PickerState::emptyText());
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(120);
    ViewKit::setForeground(m_empty, OmbrelTheme::muted());
    m_distractingTitle->setObjectName(u"pickerDistractingTitle"_s);
    m_distractingTitle->setText(PickerState::distractingTitle());
    m_otherTitle->setObjectName(u"pickerOtherTitle"_s);
    m_otherTitle->setText(PickerState::otherTitle());
    m_otherGap->setFixedHeight(8);

    // Each group is its title 10 above its grid; the second group sits 14 below the first, and
    // 8 more when the first is shown.
    const auto group = [this](QLabel *title, CellGrid *grid, QWidget *gap) {
        auto *box = new QWidget(m_groups);
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        if (gap) {
            gap->setParent(box);
            column->addWidget(gap);
        }
        title->setParent(box);
        grid->setParent(box);
        column->addWidget(title);
        column->addSpacing(10);
        column->addWidget(grid);
        return box;
    };
    auto *groupsLayout = new QVBoxLayout(m_groups);
    groupsLayout->setContentsMargins(0, 0, 0, 0);
    groupsLayout->setSpacing(14);
    groupsLayout->addWidget(group(m_distractingTitle, m_distracting, nullptr));
    groupsLayout->addWidget(group(m_otherTitle, m_other, m_otherGap));

    auto *spinnerBox = new QWidget(this);
    spinnerBox->setObjectName(u"pickerSpinnerBox"_s);
    spinnerBox->setMinimumHeight(120);
    auto *spinnerLayout = new QHBoxLayout(spinnerBox);
    spinnerLayout->setContentsMargins(0, 0, 0, 0);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(searchBox);
    layout->addWidget(spinnerBox);
    layout->addWidget(m_empty);
    layout->addWidget(m_groups);
    layout->addStretch(1);

    connect(m_search, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(m_loader,
            &AppCatalogLoader::loaded,
            this,
            [this](const std::vector<AppCatalogEntry> &entries) {
                m_catalog = entries;
                refresh();
                Q_EMIT catalogLoaded();
            });
    refresh();
}

BlockedAppPicker::~BlockedAppPicker() = default;

void BlockedAppPicker::setInstalledApplications(
    std::shared_ptr<const platform::InstalledApplications> apps)
{
    m_services.applications = std::move(apps);
}

void BlockedAppPicker::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    loadCatalog();
}

void BlockedAppPicker::loadCatalog()
{
    if (m_catalog || m_loader->isLoading())
        return;
    // The running applications are read here, on the GUI thread; only the folder scan runs on
    // the worker.
    std::vector<platform::RunningApplication> running;
    if (m_windows)
        running = AppCatalog::running(*m_windows);
    m_loader->load(std::move(running), m_services.applications);
}

bool BlockedAppPicker::isLoading() const
{
    return m_loader->isLoading();
}

std::vector<PickerCell *> BlockedAppPicker::cells() const
{
    std::vector<PickerCell *> all;
    for (const CellGrid *grid : {m_distracting, m_other}) {
        if (grid->isHidden())
            continue;
        for (QWidget *cell : grid->cells())
            all.push_back(static_cast<PickerCell *>(cell));
    }
    return all;
}

bool BlockedAppPicker::reduceMotion() const
{
    return m_services.motion && m_services.motion->reduceMotion();
}

void BlockedAppPicker::toggle(const BlockedApp &app)
{
    // A host that announces the write calls refresh() from inside it: that change is the tap's,
    // and eases in like it.
    m_tapping = true;
    if (m_selection.write)
        m_selection.write(PickerState::toggled(m_selection.read(), app));
    m_tapping = false;
    // Whatever the host kept is what the cells show.
    updateLooks(!reduceMotion());
    rebuildGrid();
    Q_EMIT selectionEdited();
}

void BlockedAppPicker::refresh()
{
    rebuildGrid();
    updateLooks(m_tapping && !reduceMotion());
}

void BlockedAppPicker::rebuildGrid()
{
    const std::vector<BlockedApp> selection = m_selection.read();
    const QString count = PickerState::countText(selection.size());
    ViewKit::setTextIfChanged(m_count, count);
    ViewKit::setShown(m_count, !count.isEmpty());

    ViewKit::setShown(m_spinner->parentWidget(), !m_catalog.has_value());
    const std::vector<AppCatalogEntry> entries =
        PickerState::visibleEntries(m_catalog, selection, m_search->text());
    ViewKit::setShown(m_empty, m_catalog.has_value() && entries.empty());
    ViewKit::setShown(m_groups, !entries.empty());
    if (entries == m_shown)
        return;
    m_shown = entries;

    const PickerState::Groups groups = PickerState::groups(entries);
    // Cells of applications that stay are kept, with their look and any easing in progress.
    std::map<std::string, PickerCell *> existing;
    for (PickerCell *cell : cells())
        existing.emplace(cell->entry().app.id + '\n' + (cell->entry().distracting ? "1" : "0"),
                         cell);
    const auto build = [&](const std::vector<AppCatalogEntry> &list, CellGrid *grid) {
        std::vector<QWidget *> built;
        for (const AppCatalogEntry &entry : list) {
            const std::string key = entry.app.id + '\n' + (entry.distracting ? "1" : "0");
            PickerCell *cell = nullptr;
            const auto found = existing.find(key);
            if (found != existing.end() && found->second->parentWidget() == grid &&
                found->second->entry() == entry) {
                cell = found->second;
                existing.erase(found);
            } else {
                cell = new PickerCell(entry, m_services.icons, grid);
                cell->setChosen(PickerState::isChosen(selection, entry.app.id), false);
                const BlockedApp app = entry.app;
                connect(cell, &PickerCell::clicked, this, [this, app] { toggle(app); });
            }
            built.push_back(cell);
        }
        // Shown before it takes the cells, so that its new height reaches the layout.
        ViewKit::setShown(grid, !list.empty());
        grid->setCells(std::move(built));
    };
    build(groups.distracting, m_distracting);
    build(groups.other, m_other);
    ViewKit::setShown(m_distractingTitle, !groups.distracting.empty());
    ViewKit::setShown(m_otherTitle, !groups.other.empty());
    ViewKit::setShown(m_distractingTitle->parentWidget(), !groups.distracting.empty());
    ViewKit::setShown(m_otherTitle->parentWidget(), !groups.other.empty());
    ViewKit::setShown(m_otherGap, !groups.distracting.empty() && !groups.other.empty());
    m_groups->updateGeometry();
}

void BlockedAppPicker::updateLooks(bool animated)
{
    const std::vector<BlockedApp> selection = m_selection.read();
    for (PickerCell *cell : cells()) {
        const bool chosen = PickerState::isChosen(selection, cell->entry().app.id);
        cell->setChosen(chosen, animated);
    }
}

} // namespace ombrel
