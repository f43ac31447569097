#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace ombrel {

// One line of plain text that shrinks its font, down to a least fraction of its size, before it
// is cut with an ellipsis.
class FitLabel : public QWidget
{
    Q_OBJECT
public:
    FitLabel(const QString &text, const QFont &font, qreal leastScale, QWidget *parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The font the text is drawn with at the current width.
    [[nodiscard]] QFont fittedFont() const;

    QString m_text;
    QFont m_font;
    qreal m_leastScale;
};

} // namespace ombrel
