#pragma once

#include <QLabel>
#include <QLayout>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;
class QButtonGroup;
class QVBoxLayout;

namespace ombrel {

// One section of a settings form: a plain header (none when empty) over a rounded box on the
// surface colour that holds the section's rows, one under the other.
class FormSection : public QWidget
{
    Q_OBJECT
public:
    explicit FormSection(const QString &header, QWidget *parent = nullptr);

    // The box the rows go into.
    [[nodiscard]] QWidget *box() const { return m_box; }
    void addRow(QWidget *row);
    void addRow(QLayout *row);

private:
    QWidget *m_box = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

// A form's column of sections, with the page's margins.
class SettingsForm : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsForm(QWidget *parent = nullptr);
    FormSection *addSection(const QString &header);
    // Puts a section made elsewhere in the column (the form takes it).
    void addSection(QWidget *section);

private:
    QVBoxLayout *m_column = nullptr;
};

// A caption under a control: the caption font in the muted colour, wrapped.
[[nodiscard]] QLabel *formCaption(const QString &text, QWidget *parent);

// A row of a text label on the leading side and `control` after it.
[[nodiscard]] QLayout *labelledRow(const QString &text, QWidget *control, QWidget *parent);

// A segmented choice: one checkable button per option, exactly one checked.
class SegmentedChoice : public QWidget
{
    Q_OBJECT
public:
    SegmentedChoice(const QString &accessibleName,
                    const QStringList &options,
                    QWidget *parent = nullptr);

    // Checks the option at `index` without announcing it.
    void setCurrent(int index);
    [[nodiscard]] int current() const;
    [[nodiscard]] QAbstractButton *button(int index) const;
    [[nodiscard]] int count() const;

Q_SIGNALS:
    // The user chose the option at `index`.
    void chosen(int index);

private:
    QButtonGroup *m_group = nullptr;
};

} // namespace ombrel
