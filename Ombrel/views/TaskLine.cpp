/*
 * Shows the model's task as an editable field, as text of at most two lines, or not at all, as
 * TaskLineState::form decides. Typing and Return go straight to the model, while refresh() brings
 * the model's text and form back to the widgets and has to be called after the model changes. The
 * shortened text depends on the width, so resizing works it out again. The field's underline is
 * painted by this widget, not by the field.
 */
#include "views/TaskLine.h"

#include "BrandTheme.h"
#include "LanguagePick.h"
#include "kit/Hairline.h"
#include "kit/ViewKit.h"
#include "model/AppModel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ombrel {

namespace {

// Room below the field's text, over which the underline lies.
constexpr int kUnderPadding = 8;

} // namespace

// The field and the label use the same font, so the task keeps its size when one replaces the
// other.
TaskLine::TaskLine(AppModel &model, bool compact, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_editor(new QWidget(this))
    , m_field(new QLineEdit(m_editor))
    , m_display(ViewKit::plainLabel(BrandTheme::serif(compact ? 17 : 23), this))
{
    setObjectName(u"taskLine"_s);
    const QFont font = BrandTheme::serif(compact ? 17 : 23);
    m_field->setObjectName(u"taskField"_s);
    m_field->setFont(font);
    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setPlaceholderText(localized(u"¿Qué vas a hacer?"_s, u"What will you work on?"_s));
    QPalette palette = m_field->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    m_field->setPalette(palette);
    auto *editorLayout = new QVBoxLayout(m_editor);
    editorLayout->setContentsMargins(0, 0, 0, kUnderPadding);
    editorLayout->addWidget(m_field);

    m_display->setObjectName(u"taskDisplay"_s);
    // At most two lines, cut with an ellipsis (see showTask); the label is as high as they are.
    m_display->setMinimumWidth(1);
    // Ignored makes the layout disregard the text's own width, so a long task is shortened instead
    // of widening the card.
    m_display->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_editor);
    layout->addWidget(m_display);

    // textEdited fires for the user's typing only, not for setText, so refresh() can fill the
    // field without writing back to the model.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_model.setTask(text);
    });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        m_model.startSession(SessionKind::focus);
    });
    refresh();
}

void TaskLine::refresh()
{
    const QString &task = m_model.task();
    m_form = TaskLineState::form(m_model.timer(), task);
    if (m_field->text() != task) {
        // Only a change made elsewhere (the other copy, the trim at the start) lands here.
        const int cursor = m_field->cursorPosition();
        // setText moves the cursor to the end, so its old place is put back, limited to the new
        // length: a cursor at 7 in a text cut to 5 characters lands at 5.
        m_field->setText(task);
        m_field->setCursorPosition(std::min<int>(cursor, static_cast<int>(task.size())));
    }
    if (m_form == TaskLineState::Form::display) {
        showTask();
        // The accessible name holds the whole task even when the label shows a shortened one.
        const QString label = TaskLineState::accessibleText(task);
        if (m_display->accessibleName() != label)
            m_display->setAccessibleName(label);
    }
    ViewKit::setShown(m_editor, m_form == TaskLineState::Form::edit);
    ViewKit::setShown(m_display, m_form == TaskLineState::Form::display);
    ViewKit::setShown(this, m_form != TaskLineState::Form::nothing);
}

// The line's own width can stand for the label's because the layout has no margins.
void TaskLine::showTask()
{
    ViewKit::setTextIfChanged(m_display,
                              ViewKit::elidedLines(m_model.task(), m_display->font(), width(), 2));
}

void TaskLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_form == TaskLineState::Form::display)
        showTask();
}

void TaskLine::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_form != TaskLineState::Form::edit)
        return;
    QPainter painter(this);
    // QRect::right() is the last column inside, so one is added to get the end: an editor 200 wide
    // from 0 has right() 199 and a line to 200.
    const QRect editor = m_editor->geometry();
    paintHairline(painter,
                  Qt::Horizontal,
                  editor.bottom(),
                  editor.left(),
                  editor.right() + 1,
                  OmbrelTheme::line().resolve(this));
}

} // namespace ombrel
