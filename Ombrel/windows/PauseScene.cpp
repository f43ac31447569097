/*
 * Draws the pause and runs its breath. refresh copies the state of blocker and model into the
 * labels and buttons, and relayout places them when something changed. A breath goes from
 * startBreath through openBreath and finishBreath to endBreath, driven by the BreathScene's
 * signals and by scheduler timers. m_breath is set for that whole time, m_open between opening and
 * finishing, m_closing from finishing to the end; m_breathed stays true once a breath was finished
 * and selects the second set of texts. m_breathGeneration lets timers of an earlier breath expire
 * without effect.
 */
#include "windows/PauseScene.h"

#include "AscentTrail.h"
#include "BrandTheme.h"
#include "Hiker.h"
#include "LanguagePick.h"
#include "MountainBackdrop.h"
#include "OmbrelTheme.h"
#include "SystemColorScheme.h"
#include "kit/AppIdentityView.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"
#include "platform/MotionPreference.h"
#include "platform/Scheduler.h"
#include "platform/WallClock.h"
#include "scenes/AscentView.h"
#include "scenes/BreathScene.h"
#include "scenes/MoonDust.h"
#include "scenes/SetupMoon.h"
#include "scenes/Tween.h"
#include "services/AppBlocker.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ombrel {

namespace {

// In seconds. The column comes back after 1.0 + 0.8 = 1.8 s, later than the 1.6 s closing, so its
// fade is still running when endBreath is called.
constexpr double kOpenDuration = 1.8;
constexpr double kCloseDuration = 1.6;
constexpr double kReducedDuration = 0.5;
constexpr double kColumnOut = 0.6;
constexpr double kColumnIn = 0.8;
constexpr double kColumnInDelay = 1.0;

// The platform's third-level title and body sizes, in pixels.
constexpr qreal kTitle3 = 17;
constexpr qreal kBody = 13;

QFont uiFont(qreal pixels, QFont::Weight weight = QFont::Normal)
{
    QFont font;
    font.setPixelSize(qRound(pixels));
    font.setWeight(weight);
    return font;
}

// Counts characters as a reader sees them: an e followed by a combining accent is two code units
// but counts as one. Empty text gives 0.
int graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

void setColor(QWidget *widget, QPalette::ColorRole role, const QColor &color)
{
    // Starts from the widget's present palette, so the other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

// The large button: its label in onAccent on an accent capsule, optionally after the wind.
class CapsuleButton final : public QPushButton
{
public:
    explicit CapsuleButton(QWidget *parent)
        : QPushButton(parent)
    {
        setFixedSize(300, 50);
        setCursor(Qt::PointingHandCursor);
        // A click must not take the focus, so that Return and Escape keep reaching
        // PauseScene::keyPressEvent.
        setFocusPolicy(Qt::NoFocus);
        setFont(uiFont(kTitle3, QFont::Medium));
    }
    bool wind = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme scheme = drawingScheme(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = OmbrelTheme::accent().resolve(scheme);
        if (isDown())
            fill.setAlphaF(0.8f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        const QRectF r = QRectF(rect());
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);

        const QColor ink = OmbrelTheme::onAccent().resolve(scheme);
        const QFontMetricsF metrics(font());
        const double textWidth = metrics.horizontalAdvance(text());
        // The wind takes 20 and the gap 9. With text 120 wide the row starts at (300 - 120 - 29) /
        // 2 = 75.5 and the text at 104.5.
        const double windWidth = wind ? 20 + 9 : 0;
        double x = (r.width() - textWidth - windWidth) / 2;
        if (wind) {
            // Three strokes of wind, the lower two curling back.
            QPen pen(ink, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            const double cy = r.height() / 2;
            QPainterPath path;
            path.moveTo(x, cy - 5);
            path.lineTo(x + 12, cy - 5);
            path.cubicTo(x + 17, cy - 5, x + 17, cy - 11, x + 13, cy - 11);
            path.moveTo(x, cy + 0.5);
            path.lineTo(x + 16, cy + 0.5);
            path.cubicTo(x + 21, cy + 0.5, x + 21, cy + 7, x + 16.5, cy + 7);
            path.moveTo(x + 3, cy + 6);
            path.lineTo(x + 8, cy + 6);
            p.drawPath(path);
            x += windWidth;
        }
        p.setPen(ink);
        p.setFont(font());
        // One pixel wider than measured, so rounding does not cut the last letter.
        p.drawText(
            QRectF(x, 0, textWidth + 1, r.height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

// A small way: body text in muted, one line, at least 44 high, all of it clickable.
class QuietButton final : public QPushButton
{
public:
    explicit QuietButton(QWidget *parent)
        : QPushButton(parent)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setFont(uiFont(kBody));
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // relayout takes this size as it is, so the minimum of 44 is also the height that can be
        // clicked.
        return {metrics.horizontalAdvance(text()) + 4, std::max(44, metrics.height())};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QColor ink = OmbrelTheme::muted().resolve(drawingScheme(this));
        if (isDown())
            ink.setAlphaF(0.6f);
        p.setPen(ink);
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    }
};

} // namespace

PauseScene::PauseScene(
    AppBlocker &blocker, AppModel &model, Ports ports, bool breathed, QWidget *parent)
    : QWidget(parent)
    , m_blocker(blocker)
    , m_model(model)
    , m_ports(ports)
    , m_breathed(breathed)
    , m_column(new QWidget(this))
    , m_columnOpacity(new QGraphicsOpacityEffect(m_column))
    , m_header(new QWidget(m_column))
    , m_name(new QLabel(m_header))
    , m_heading(new QLabel(m_column))
    , m_sentence(new QLabel(m_column))
    , m_primary(new CapsuleButton(m_column))
    , m_back(new QuietButton(m_column))
    , m_again(new QuietButton(m_column))
    , m_wayOn(new QuietButton(m_column))
{
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    m_columnOpacity->setOpacity(1);
    // One effect on the column fades the header, texts and buttons together; fadeColumn animates
    // it.
    m_column->setGraphicsEffect(m_columnOpacity);

    // Names and the task come from outside: never read as markup.
    for (QLabel *label : {m_name, m_heading, m_sentence}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_name->setFont(uiFont(kTitle3));
    m_name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_heading->setWordWrap(true);
    // A label takes no focus by default. focusHeading gives it to this one, and keys it does not
    // use pass up to the scene.
    m_heading->setFocusPolicy(Qt::StrongFocus);
    m_heading->setObjectName(QStringLiteral("pauseHeading"));
    m_sentence->setWordWrap(true);
    m_sentence->setFont(uiFont(kTitle3));
    m_primary->setObjectName(QStringLiteral("pausePrimary"));
    m_back->setObjectName(QStringLiteral("pauseBack"));
    m_again->setObjectName(QStringLiteral("pauseAgain"));
    m_wayOn->setObjectName(QStringLiteral("pauseOpen"));
    m_again->setText(
        localized(QStringLiteral("Respirar otra vez"), QStringLiteral("Breathe again")));

    connect(m_primary, &QPushButton::clicked, this, &PauseScene::primaryAction);
    // Back and the way on go straight to the blocker; the primary button goes through
    // primaryAction, because its meaning changes after the breath.
    connect(m_back, &QPushButton::clicked, &m_blocker, &AppBlocker::resume);
    connect(m_again, &QPushButton::clicked, this, &PauseScene::startBreath);
    connect(m_wayOn, &QPushButton::clicked, &m_blocker, &AppBlocker::openAnyway);

    connect(&m_blocker, &AppBlocker::coveredChanged, this, &PauseScene::refresh);
    connect(&m_model, &AppModel::changed, this, &PauseScene::refresh);
    // refresh repaints no more than the landscape, so a new scheme also needs update() for the
    // paper around it.
    connect(&AppearanceResolver::current(), &AppearanceResolver::changed, this, [this] {
        refresh();
        update();
    });
    refresh();
}

PauseScene::~PauseScene() = default;

// ---- Texts and measures

int PauseScene::minutesLeft(double remainingSeconds)
{
    // A session without a usable remainder still reads as 1 minute, never 0 or a negative number.
    if (!std::isfinite(remainingSeconds) || remainingSeconds <= 0)
        return 1;
    // Rounded up: 60 s is 1 minute, 61 s is 2.
    const double minutes = std::ceil(remainingSeconds / 60);
    // Converting a double beyond int's range is undefined, so huge values stop at the maximum
    // first.
    if (minutes >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return std::max(1, int(minutes));
}

QString PauseScene::minutesSentence(int minutes)
{
    if (minutes == 1)
        return localized(QStringLiteral("Queda 1 minuto de esta sesión."),
                         QStringLiteral("There is 1 minute left in this session."));
    const QString n = QString::number(minutes);
    return localized(QStringLiteral("Quedan ") + n + QStringLiteral(" minutos de esta sesión."),
                     QStringLiteral("There are ") + n +
                         QStringLiteral(" minutes left in this session."));
}

QString PauseScene::heading(bool breathed, bool taskEnabled, const QString &task)
{
    // Before the breath the task is not shown, even when there is one. Afterwards it is quoted,
    // unless tasks are off or it is empty.
    if (!breathed)
        return localized(QStringLiteral("Un paso a la vez."),
                         QStringLiteral("One step at a time."));
    if (taskEnabled && !task.isEmpty())
        return localized(u'«' + task + u'»', u'“' + task + u'”');
    return localized(QStringLiteral("El sendero sigue aquí."),
                     QStringLiteral("The trail is still here."));
}

QString PauseScene::backLabel(bool taskEnabled, const QString &task)
{
    if (taskEnabled && !task.isEmpty())
        return localized(QStringLiteral("Volver a mi tarea"), QStringLiteral("Back to my task"));
    return localized(QStringLiteral("Volver a mi sesión"), QStringLiteral("Back to my session"));
}

QFont PauseScene::headingFont(const QString &heading)
{
    // Thirty characters still get 44 pixels, thirty-one get 32. relayout may shrink either size
    // further.
    const bool longer = graphemes(heading) > 30;
    QFont font = BrandTheme::serif(longer ? 32 : 44);
    font.setLetterSpacing(QFont::AbsoluteSpacing, longer ? -0.5 : -0.9);
    return font;
}

QRectF PauseScene::landscapeRect(QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    // The frame is twice as wide as high and centred. At 1440 × 900 the candidates are 576, 351
    // and 430, so r is 351: left 369, top (900 - 351 - 325) / 2 = 112, size 702 × 351. On a low
    // window the top stops at 16.
    const double r = std::min({0.4 * w, 0.39 * h, 430.0});
    return {w / 2 - r, std::max((h - r - 325) / 2, 16.0), 2 * r, r};
}

void PauseScene::paintLandscape(QPainter &painter,
                                const QRectF &frame,
                                double progress,
                                ColorScheme scheme)
{
    // Also called by the BreathScene through the callback from startBreath, so both draw the same
    // picture.
    if (frame.isEmpty())
        return;
    MountainBackdrop::paint(painter, frame, scheme);
    const double w = frame.width();
    const double h = frame.height();
    // Progress 0 puts the hiker at the trail's start and 1 at the summit, as a fraction of the
    // frame's width.
    const double x = AscentTrail::start + (AscentTrail::summit - AscentTrail::start) * progress;
    // In a frame 351 high s is about 59.7; from about 365 on it stays at 62.
    const double s = std::min(0.17 * h, 62.0);
    // The centre sits half of s above the trail, and the box is 1.2 s high around it, so its lower
    // edge ends 0.1 s below the trail.
    const QPointF centre(frame.left() + w * x, frame.top() + h * AscentTrail::altitudeY(x) - s / 2);
    const QRectF figure(centre.x() - s / 2, centre.y() - 0.6 * s, s, 1.2 * s);
    Hiker(0, false, x, frame.size()).paint(painter, figure, scheme);
}

// ---- State

bool PauseScene::reduceMotion() const
{
    // Without a motion port full motion is used.
    return m_ports.motion != nullptr && m_ports.motion->reduceMotion();
}

double PauseScene::progress() const
{
    return AscentView::climbProgress(m_model.timer(), m_model.uptime());
}

bool PauseScene::taskShown() const
{
    return m_model.preferences().taskEnabled && !m_model.task().isEmpty();
}

BreathScene *PauseScene::breathScene() const
{
    return m_breathScene.data();
}

QString PauseScene::headingText() const
{
    return m_heading->text();
}

QString PauseScene::sentenceText() const
{
    return m_sentence->text();
}

QString PauseScene::headerText() const
{
    return m_name->text();
}

void PauseScene::refresh()
{
    const auto &covered = m_blocker.covered();
    // With nothing covered, id and name are empty and the rest still runs.
    const QString id = covered ? QString::fromStdString(covered->id) : QString();
    const QString name = covered ? QString::fromStdString(covered->name) : QString();
    const bool taskEnabled = m_model.preferences().taskEnabled;
    const QString &task = m_model.task();

    // The heartbeat calls this every second: only what changed is laid out and drawn again.
    bool changed = false;
    const auto setText = [&](auto *widget, const QString &text) {
        changed |= ViewKit::setTextIfChanged(widget, text);
    };
    const auto setShown = [&](QWidget *widget, bool shown) {
        changed |= ViewKit::setShown(widget, shown);
    };

    // The test for a missing icon matters on the first call, when an empty id already equals
    // m_iconFor.
    if (!m_icon || m_iconFor != id) {
        delete m_icon;
        m_icon = new AppIdentityView(id, name, true, 26, m_ports.icons, m_header);
        m_icon->show();
        m_iconFor = id;
        changed = true;
    }
    setText(m_name, name + localized(QStringLiteral(" en pausa"), QStringLiteral(" is paused")));
    if (m_header->accessibleName() != m_name->text())
        m_header->setAccessibleName(m_name->text());

    const QString headingText = heading(m_breathed, taskEnabled, task);
    setText(m_heading, headingText);
    if (m_heading->accessibleName() != headingText)
        m_heading->setAccessibleName(headingText);

    if (!m_breathed) {
        setText(m_sentence,
                localized(QStringLiteral("Date un momento para recordar qué querías hacer."),
                          QStringLiteral("Take a moment to remember what you set out to do.")));
    } else {
        setText(
            m_sentence,
            minutesSentence(minutesLeft(m_model.remainingSeconds())) + u' ' +
                localized(QStringLiteral("Ten paciencia contigo: basta con un paso pequeño."),
                          QStringLiteral("Be patient with yourself. One small step is enough.")));
    }

    // The constructor always makes m_primary a CapsuleButton, so the cast holds. The wind is not
    // part of the text, so changing it needs its own repaint.
    auto *capsule = static_cast<CapsuleButton *>(m_primary);
    if (capsule->wind != !m_breathed) {
        capsule->wind = !m_breathed;
        capsule->update();
    }
    setText(m_primary,
            m_breathed ? backLabel(taskEnabled, task)
                       : localized(QStringLiteral("Respirar un momento"),
                                   QStringLiteral("Take a breath")));
    setText(m_back, backLabel(taskEnabled, task));
    // After the breath the primary button carries the back label itself, so m_back gives way to
    // the two other choices.
    setShown(m_back, !m_breathed);
    setShown(m_again, m_breathed);
    setShown(m_wayOn, m_breathed);
    setText(m_wayOn,
            localized(QStringLiteral("Pausar la sesión y abrir "),
                      QStringLiteral("Pause the session and open ")) +
                QString(name).replace(u'&', QStringLiteral("&&")));

    const ColorScheme scheme = drawingScheme(this);
    // The palettes are written only when the scheme changes; the first call finds m_scheme empty
    // and sets them.
    if (!m_scheme || *m_scheme != scheme) {
        m_scheme = scheme;
        setColor(m_name, QPalette::WindowText, OmbrelTheme::muted().resolve(scheme));
        setColor(m_sentence, QPalette::WindowText, OmbrelTheme::muted().resolve(scheme));
        setColor(m_heading, QPalette::WindowText, OmbrelTheme::ink().resolve(scheme));
    }

    // The hiker moves a fraction of a pixel a second: redraw the landscape once it has moved
    // half a pixel.
    const QRectF L = landscapeRect(size());
    const double p = progress();
    // Progress turned into pixels along the frame. If the trail spanned half of a frame 702 wide,
    // half a pixel would be a change of about 0.0014.
    const double pixels =
        std::abs(p - m_shownProgress) * (AscentTrail::summit - AscentTrail::start) * L.width();
    if (m_shownProgress < 0 || pixels >= 0.5) {
        // Updated only together with a repaint, so steps too small to draw add up until they reach
        // half a pixel. A negative value forces the first one.
        m_shownProgress = p;
        update(L.toAlignedRect());
    }
    if (changed)
        relayout();
}

void PauseScene::relayout()
{
    const double W = width();
    const double H = height();
    const QRectF L = landscapeRect(size());
    // At least 40 is left on either side, up to a width of 560. A window 1440 wide gives 560 at x
    // 440, and one narrower than 80 gives 0 instead of a negative width.
    const double columnWidth = std::max(0.0, std::min(W - 80, 560.0));
    const double top = L.bottom() + 18;
    m_column->setGeometry(
        QRectF((W - columnWidth) / 2, top, columnWidth, std::max(0.0, H - top)).toAlignedRect());
    const int cw = m_column->width();

    // Header: the 26-point icon, 9 apart from the name, centred as one row.
    const int nameWidth = std::min(m_name->sizeHint().width(), std::max(0, cw - 35));
    const int rowHeight = std::max(26, m_name->sizeHint().height());
    const int rowWidth = 26 + 9 + nameWidth;
    m_header->setGeometry((cw - rowWidth) / 2, 0, rowWidth, rowHeight);
    if (m_icon)
        m_icon->setGeometry(0, (rowHeight - 26) / 2, 26, 26);
    // 35 is the icon's 26 plus the gap of 9; nameWidth was capped by the same amount, so a long
    // name stays inside the column.
    m_name->setGeometry(35, 0, nameWidth, rowHeight);

    // Heading: at most three lines, shrinking to 0.6 of its size when it needs more.
    QFont font = headingFont(m_heading->text());
    // pixelSize() is -1 for a font set in points, hence the fallback.
    const qreal full = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
    // Steps of 0.05 down to 0.6; the small tolerance keeps the last step despite rounding in the
    // subtraction. A 44-pixel font can shrink to 26. If even that needs more than three lines, the
    // smallest size is kept.
    for (qreal scale = 1.0; scale >= 0.6 - 1e-9; scale -= 0.05) {
        font.setPixelSize(qRound(full * scale));
        const QFontMetrics metrics(font);
        const QRect bounds = metrics.boundingRect(
            QRect(0, 0, cw, 10000), Qt::TextWordWrap | Qt::AlignHCenter, m_heading->text());
        if (bounds.height() <= 3 * metrics.lineSpacing() + 1)
            break;
    }
    // Has to be set before heightForWidth, which measures with the label's own font.
    m_heading->setFont(font);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap of 16.
    int y = m_header->geometry().bottom() + 1 + 16;
    const int headingHeight = m_heading->heightForWidth(cw);
    m_heading->setGeometry(0, y, cw, headingHeight);
    y += headingHeight + 12;

    const int sentenceWidth = std::min(cw, 440);
    const int sentenceHeight = m_sentence->heightForWidth(sentenceWidth);
    m_sentence->setGeometry((cw - sentenceWidth) / 2, y, sentenceWidth, sentenceHeight);
    y += sentenceHeight + 34;

    m_primary->setGeometry((cw - 300) / 2, y, 300, 50);
    y += 50 + 8;

    std::vector<QPushButton *> row;
    for (QPushButton *button : {m_back, m_again, m_wayOn}) {
        // isHidden and not isVisible: the layout also runs before the scene is shown, when no
        // button is visible yet.
        if (!button->isHidden())
            row.push_back(button);
    }
    int rowTotal = 0;
    for (QPushButton *button : row)
        rowTotal += button->sizeHint().width();
    // Gaps lie between buttons, one fewer than there are buttons. Widths 120 and 200 make 346, so
    // in a column of 560 the first starts at 107 and the second at 253.
    rowTotal += 26 * (int(row.size()) - 1);
    int x = (cw - rowTotal) / 2;
    for (QPushButton *button : row) {
        const QSize hint = button->sizeHint();
        button->setGeometry(x, y, hint.width(), hint.height());
        x += hint.width() + 26;
    }

    if (m_breathScene)
        m_breathScene->setGeometry(rect());
}

void PauseScene::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The column and an open breath scene get their new geometry first; then the breath scene is
    // told where the landscape now lies.
    relayout();
    if (m_breathScene)
        m_breathScene->setOrigin(landscapeRect(size()));
}

void PauseScene::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Brings texts and colours up to date for the moment of showing, before the heading takes the
    // focus.
    refresh();
    focusHeading();
}

void PauseScene::focusHeading()
{
    m_heading->setFocus(Qt::OtherFocusReason);
}

void PauseScene::paintEvent(QPaintEvent *)
{
    const ColorScheme scheme = drawingScheme(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The paper is filled even while the breath scene draws the landscape, because the scene has
    // no automatic background.
    painter.fillRect(rect(), OmbrelTheme::paper().resolve(scheme));

    // While a breath runs it draws the landscape itself, except under reduce motion until it
    // has opened.
    const bool landscapeShown = !m_breath || (reduceMotion() && !m_open);
    if (!landscapeShown)
        return;
    const QRectF L = landscapeRect(size());
    paintLandscape(painter, L, progress(), scheme);
    MoonDust(0, 0, 0).paint(painter, SetupMoon::canvas(SetupMoon::frame(L)), scheme);
}

void PauseScene::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        primaryAction();
        return;
    // Before the breath has opened, and again while it closes, finishBreath returns at its guard,
    // so Escape has no effect then.
    case Qt::Key_Escape:
        // During a breath Escape belongs to the breath scene, which ends the breath.
        if (m_breath)
            finishBreath();
        else
            m_blocker.resume();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---- Actions

void PauseScene::startBreath()
{
    // One breath at a time: Return can arrive again while the column ignores only the mouse.
    if (m_breath)
        return;
    const Date start = m_ports.clock->now();
    m_breath = start;
    m_open = false;
    const std::uint64_t generation = ++m_breathGeneration;
    // The attribute covers the column's children too, so the fading buttons cannot be clicked.
    // endBreath takes it back.
    m_column->setAttribute(Qt::WA_TransparentForMouseEvents, true);

    const QRectF L = landscapeRect(size());
    // The landscape is handed over as a callback that reads progress at each drawing, so the hiker
    // goes on moving during the breath.
    auto *scene = new BreathScene(
        {m_ports.clock, m_ports.scheduler, m_ports.motion, m_ports.announcer},
        start,
        L,
        [this](QPainter &painter, const QRectF &frame) {
            paintLandscape(painter, frame, progress(), drawingScheme(this));
        },
        BreathGuide::pause(),
        this);
    m_breathScene = scene;
    connect(scene, &BreathScene::opened, this, &PauseScene::openBreath);
    connect(scene, &BreathScene::finished, this, &PauseScene::finishBreath);
    scene->setGeometry(rect());
    scene->show();
    scene->raise();
    update();

    // If `opened` has not come by then, the breath is given up and the buttons return. m_closing
    // is tested because m_open is false again during the closing, which would otherwise look like
    // a breath that never opened.
    m_ports.scheduler->after(kOpenWatchdog, this, [this, generation] {
        if (generation == m_breathGeneration && m_breath && !m_open && !m_closing)
            endBreath();
    });
}

void PauseScene::primaryAction()
{
    // During a first breath this reaches startBreath, which returns at its guard; during a
    // repeated one neither branch acts. So Return never resumes in the middle of a breath.
    if (!m_breathed)
        startBreath();
    else if (!m_breath)
        m_blocker.resume();
}

void PauseScene::openBreath()
{
    if (!m_breath || m_open || !m_breathScene)
        return;
    // Set before the column fades; from here on finishBreath is accepted and the watchdog has
    // nothing to do.
    m_open = true;
    m_breathScene->setOpen(true, reduceMotion() ? kReducedDuration : kOpenDuration);
    fadeColumn(0, kColumnOut, 0);
    update();
}

void PauseScene::finishBreath()
{
    if (!m_breath || !m_open)
        return;
    // Set ahead of refresh, so the new texts and buttons are laid out before the column fades back
    // in.
    m_breathed = true;
    m_open = false;
    m_closing = true;
    refresh();
    const double duration = reduceMotion() ? kReducedDuration : kCloseDuration;
    if (m_breathScene)
        m_breathScene->setOpen(false, duration);
    fadeColumn(1, kColumnIn, reduceMotion() ? 0 : kColumnInDelay);
    update();
    // The closing is over when this timer says so, whatever became of the animation.
    const std::uint64_t generation = m_breathGeneration;
    // m_breath stays set until this fires, which blocks a new breath during the closing. The
    // generation test drops the call if the breath has ended in the meantime.
    m_ports.scheduler->after(duration, this, [this, generation] {
        if (generation == m_breathGeneration && m_breath)
            endBreath();
    });
}

void PauseScene::endBreath()
{
    // Makes the pending watchdog and closing timers of this breath stale, also when a new breath
    // has started before they fire.
    ++m_breathGeneration;
    m_breath.reset();
    m_closing = false;
    m_open = false;
    if (m_breathScene)
        m_breathScene->deleteLater();
    // Cleared at once although the scene is deleted later, so refresh and relayout below no longer
    // reach it.
    m_breathScene = nullptr;
    m_column->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // An abandoned breath never faded the column in again.
    if (!m_columnFade || m_columnFade->endValue().toDouble() < 1)
        fadeColumn(1, 0, 0);
    // m_breath is reset by now, so the repaint draws the landscape here again.
    refresh();
    update();
    focusHeading();
    // Emitted last, when state, texts and focus are settled for whoever listens.
    Q_EMIT breathEnded();
}

void PauseScene::fadeColumn(double to, double duration, double delay)
{
    // The old fade is stopped and deleted first. Deleting it also cancels a delayed start, because
    // the timer below uses the animation as its context.
    if (m_columnFade)
        m_columnFade->stop();
    delete m_columnFade;
    m_columnFade = nullptr;
    // Written as a negation so that NaN also takes the immediate path, like zero and negative
    // durations.
    if (!(duration > 0)) {
        m_columnOpacity->setOpacity(to);
        return;
    }
    m_columnFade = new QPropertyAnimation(m_columnOpacity, "opacity", this);
    // Read now, not after the delay. If Escape stops the fade-out at 0.4, the column waits at 0.4
    // and then rises to 1 from there.
    m_columnFade->setStartValue(m_columnOpacity->opacity());
    m_columnFade->setEndValue(to);
    m_columnFade->setDuration(int(duration * 1000));
    m_columnFade->setEasingCurve(to > 0 ? Tween::easeInOut() : Tween::easeOut());
    if (delay > 0) {
        QPropertyAnimation *fade = m_columnFade;
        QTimer::singleShot(int(delay * 1000), fade, [fade] { fade->start(); });
    } else {
        m_columnFade->start();
    }
}

} // namespace ombrel
