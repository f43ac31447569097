#pragma once

#include "views/TimerCardState.h"

#include <QWidget>

class QLabel;
class QLineEdit;

namespace ombrel {

class AppModel;

// The one thing the user is about to work on: a field that edits the model's task before a focus
// session (Return starts it), the task as text during one, nothing otherwise. Holds no copy of
// the task: every keystroke goes to the model, and the model's text comes back only when it
// differs, so two lines on one model mirror each other without moving the cursor.
class TaskLine : public QWidget
{
    Q_OBJECT

public:
    TaskLine(AppModel &model, bool compact, QWidget *parent = nullptr);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The task, at most two lines of it at the line's width.
    void showTask();

    AppModel &m_model;
    QWidget *m_editor;
    QLineEdit *m_field;
    QLabel *m_display;
    TaskLineState::Form m_form = TaskLineState::Form::nothing;
};

} // namespace ombrel
