#pragma once

#include "UsageRow.h"

#include <QWidget>

#include <vector>

class QLabel;
class QVBoxLayout;

namespace ombrel {

class AppIconProvider;

enum class UsageKind { apps, websites, categories };

// One usage row: the identity (an app's icon and name, or a coloured dot and the name), the
// duration, and a 2-pixel bar scaled to the list's largest row.
class UsageRowView : public QWidget
{
    Q_OBJECT

public:
    UsageRowView(UsageKind kind, AppIconProvider *icons, QWidget *parent = nullptr);

    // Answers whether anything shown changed.
    bool setRow(const UsageRow &row, double fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QColor barColor() const;

    UsageKind m_kind;
    AppIconProvider *m_icons;
    UsageRow m_row;
    double m_fraction = -1;
    QWidget *m_identity = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_duration;
};

// A titled list of usage rows, largest first, at most twelve of them.
class UsageList : public QWidget
{
    Q_OBJECT

public:
    UsageList(const QString &title,
              UsageKind kind,
              AppIconProvider *icons = nullptr,
              QWidget *parent = nullptr);

    // Updates rows in place; rows whose id and figures are unchanged are not touched.
    void setRows(const std::vector<UsageRow> &rows);

private:
    UsageKind m_kind;
    AppIconProvider *m_icons;
    QLabel *m_empty;
    QVBoxLayout *m_layout;
    std::vector<UsageRowView *> m_rows;
};

} // namespace ombrel
