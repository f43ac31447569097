/*
 * Provides the building blocks of a settings page: a column of titled sections, each a painted box
 * of rows, with captions, labelled rows and a segmented button choice to put in them. Layouts hold
 * the order, and Qt's parent ownership frees the widgets. The segmented choice keeps its state in
 * a button group whose ids are the option indexes, and it separates user clicks, which are
 * announced, from values set by code, which are not.
 */
#include "views/settings/SettingsForm.h"

#include "OmbrelTheme.h"
#include "kit/ViewKit.h"
#include "views/OmbrelStyle.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ombrel {

using namespace Qt::StringLiterals;

namespace {

// The rounded box of a section, drawn in the colours of the scheme it is drawn in.
class SectionBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(OmbrelTheme::line().resolve(this), 1));
        painter.setBrush(OmbrelTheme::surface().resolve(this));
        // The half-pixel inset centres the 1-pixel line on whole pixels, keeping it sharp and
        // inside the widget.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
};

} // namespace

FormSection::FormSection(const QString &header, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    QLabel *title = ViewKit::plainLabel(ViewKit::bodyFont(QFont::DemiBold), this);
    title->setObjectName(u"sectionHeader"_s);
    title->setText(header);
    // A hidden title takes no place in the layout, so a section without a header starts directly
    // with its box.
    title->setVisible(!header.isEmpty());
    ViewKit::setForeground(title, OmbrelTheme::ink());
    column->addWidget(title);
    m_box = new SectionBox(this);
    m_box->setObjectName(u"sectionBox"_s);
    m_rows = new QVBoxLayout(m_box);
    m_rows->setContentsMargins(14, 12, 14, 12);
    m_rows->setSpacing(10);
    column->addWidget(m_box);
    setAccessibleName(header);
}

void FormSection::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

void FormSection::addRow(QLayout *row)
{
    m_rows->addLayout(row);
}

SettingsForm::SettingsForm(QWidget *parent)
    : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(32, 4, 32, 28);
    m_column->setSpacing(22);
    // The stretch must stay the last item, as addSection counts on it: the first section goes in
    // at 0 (count 1), the second at 1 (count 2).
    m_column->addStretch(1);
}

FormSection *SettingsForm::addSection(const QString &header)
{
    auto *section = new FormSection(header, this);
    addSection(section);
    return section;
}

void SettingsForm::addSection(QWidget *section)
{
    // Makes the form the owner, whatever parent the section was created with.
    section->setParent(this);
    // Before the closing stretch.
    m_column->insertWidget(m_column->count() - 1, section);
}

QLabel *formCaption(const QString &text, QWidget *parent)
{
    QLabel *label = ViewKit::plainLabel(ViewKit::captionFont(), parent);
    label->setText(text);
    label->setWordWrap(true);
    ViewKit::setForeground(label, OmbrelTheme::muted());
    return label;
}

QLayout *labelledRow(const QString &text, QWidget *control, QWidget *parent)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *label = ViewKit::plainLabel(ViewKit::bodyFont(), parent);
    label->setText(text);
    // Ties the label to its control, which also lets assistive tools name the control by the
    // label.
    label->setBuddy(control);
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(control, 1, Qt::AlignVCenter);
    return row;
}

SegmentedChoice::SegmentedChoice(const QString &accessibleName,
                                 const QStringList &options,
                                 QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(accessibleName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    // The loop index becomes both the button's id and its place in the row. Three options are
    // drawn as first, middle and last; two as first and last.
    for (int i = 0; i < options.size(); ++i) {
        // "&" would mark a shortcut letter.
        auto *button = new QPushButton(QString(options[i]).replace(u"&"_s, u"&&"_s), this);
        button->setAccessibleName(options[i]);
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Drawn as one rounded row.
        button->setProperty(OmbrelStyle::kSegmentProperty,
                            i == 0                    ? u"first"_s
                            : i == options.size() - 1 ? u"last"_s
                                                      : u"middle"_s);
        // Spaces and ampersands are dropped to give a plain lookup name: "Day & night" becomes
        // "segmentDaynight".
        button->setObjectName(u"segment"_s + QString(options[i]).remove(u' ').remove(u'&'));
        row->addWidget(button, 1);
        m_group->addButton(button, i);
    }
    // idClicked comes from clicks, not from setChecked, so setCurrent does not raise chosen.
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { Q_EMIT chosen(id); });
}

// An index without a button leaves the checked option as it was. The group, being exclusive,
// unchecks the previous button itself.
void SegmentedChoice::setCurrent(int index)
{
    const QSignalBlocker blocker(m_group);
    QAbstractButton *button = m_group->button(index);
    if (button && !button->isChecked())
        button->setChecked(true);
    // Descriptions are renewed only here, so after a click the owner has to call setCurrent for
    // them to follow the new choice.
    for (QAbstractButton *b : m_group->buttons())
        b->setAccessibleDescription(b->isChecked() ? u"selected"_s : QString());
}

// Gives -1 while nothing is checked, which is the state after construction until setCurrent or a
// click.
int SegmentedChoice::current() const
{
    return m_group->checkedId();
}

// Null when no option has this index.
QAbstractButton *SegmentedChoice::button(int index) const
{
    return m_group->button(index);
}

int SegmentedChoice::count() const
{
    return static_cast<int>(m_group->buttons().size());
}

} // namespace ombrel
