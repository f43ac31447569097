#pragma once

#include "FocusAid.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <vector>

namespace ombrel {

// The line symbols of the rhythm setup, painted at the device's own resolution.
enum class SetupSymbol { pencil, hand, wind, timer, shoeprints, check, circle, chevronLeft };

[[nodiscard]] SetupSymbol aidSymbol(FocusAid aid);
// Paints `symbol` into `box` in `color` (strokes about 1/12 of the box).
// The check symbol's mark is drawn in `knockout` (the colour behind it).
void paintSetupSymbol(QPainter &painter,
                      SetupSymbol symbol,
                      const QRectF &box,
                      const QColor &color,
                      const QColor &knockout = Qt::white);

// A toggle row of the aids page: symbol, title over subtitle, and a check circle; a rule along
// its bottom unless it is the last row. The whole row is the hit area.
class SetupAidRow : public QAbstractButton
{
    Q_OBJECT
public:
    SetupAidRow(FocusAid aid,
                const QString &title,
                const QString &subtitle,
                bool lastRow,
                QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QRectF textRect(qreal width) const;

    FocusAid m_aid;
    QString m_subtitle;
    bool m_lastRow;
};

// A choice row of the privacy page: a check circle or an empty circle, the title, and a rule
// along its bottom.
class SetupChoiceRow : public QAbstractButton
{
    Q_OBJECT
public:
    SetupChoiceRow(const QString &title, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A segmented picker of whole numbers: one segment per option, the chosen one filled with the
// accent. Left and right move the choice; a click picks a segment.
class SetupSegments : public QWidget
{
    Q_OBJECT
public:
    struct Option
    {
        int value;
        QString text;
    };
    SetupSegments(const QString &accessibleName,
                  std::vector<Option> options,
                  int selected,
                  QWidget *parent = nullptr);

    void setSelected(int value);
    // The segment under a point, or -1.
    [[nodiscard]] int segmentAt(QPoint point) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

Q_SIGNALS:
    void picked(int value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    [[nodiscard]] int indexOf(int value) const;
    [[nodiscard]] QRectF segmentRect(int index) const;
    void choose(int index);

    std::vector<Option> m_options;
    int m_selected;
};

// The setup's big button: the label (with an optional leading symbol) in onAccent on an accent
// capsule, full width and at least 48 high. Dimmed while disabled.
class SetupCapsuleButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SetupCapsuleButton(QWidget *parent = nullptr);

    void setLeadingSymbol(bool wind);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_wind = false;
};

// A plain text button of the setup (Later, Cancel, Continue without it): muted text, no frame,
// at least 44 high, focus ring when focused.
class SetupTextButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SetupTextButton(const QString &text, bool muted, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_muted;
};

// The back chevron of the top bar, 36 × 44, its symbol at the leading edge.
class SetupBackButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit SetupBackButton(const QString &accessibleName, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override { return {36, 44}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ombrel
