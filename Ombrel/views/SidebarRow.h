#pragma once

#include "model/Destination.h"

#include <QAbstractButton>

namespace ombrel {

// One destination of the dashboard's sidebar: its symbol and title on a rounded selection. The
// selected row is announced as "selected". Up and Down ask the sidebar to move; Left and Right
// do nothing.
class SidebarRow : public QAbstractButton
{
    Q_OBJECT
public:
    SidebarRow(Destination destination, QWidget *parent = nullptr);
    [[nodiscard]] Destination destination() const { return m_destination; }
    void setSelected(bool selected);
    [[nodiscard]] QSize sizeHint() const override;

Q_SIGNALS:
    // The row took the keyboard focus.
    void focusEntered();
    // Up or Down was pressed on the row.
    void moveRequested(bool up);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    Destination m_destination;
    bool m_selected = false;
};

} // namespace ombrel
