#pragma once

#include <QString>
#include <QWidget>

class QToolButton;

namespace ombrel {

// A titled group whose content shows only once it is opened; closed at first.
class DisclosureSection : public QWidget
{
    Q_OBJECT

public:
    DisclosureSection(const QString &title, QWidget *content, QWidget *parent = nullptr);

    [[nodiscard]] bool isExpanded() const;
    void setExpanded(bool expanded);
    [[nodiscard]] QWidget *content() const { return m_content; }

private:
    QToolButton *m_toggle;
    QWidget *m_content;
};

} // namespace ombrel
