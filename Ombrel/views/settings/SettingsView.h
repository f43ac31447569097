#pragma once

#include "Date.h"
#include "model/Destination.h"
#include "views/ViewServices.h"

#include <QWidget>

class QMessageBox;
class QScrollArea;

namespace ombrel {

class AppModel;
class SegmentedChoice;

// The Settings page: the pane picker over the pane the model selects, in a scrolling form on
// the page background. The pane's widget is made anew each time it is shown. The page also
// holds what the Data pane's delete-history controls have chosen and the confirmation that
// acts on it; those live as long as the page, which the dashboard makes anew each time it shows
// Settings (see SettingsPage).
class SettingsView : public QWidget
{
    Q_OBJECT
public:
    // What the delete-history controls have chosen: all history, or the days from `start`
    // through `end` (both the moment the page was made, at first).
    struct DeleteChoice
    {
        bool all = false;
        Date start = 0;
        Date end = 0;
    };

    explicit SettingsView(AppModel &model, ViewServices services = {}, QWidget *parent = nullptr);

    [[nodiscard]] DeleteChoice &deleteChoice() { return m_delete; }
    [[nodiscard]] const DeleteChoice &deleteChoice() const { return m_delete; }
    // The confirmation is on screen.
    [[nodiscard]] bool confirmDelete() const { return m_confirmDelete; }
    // Asks for confirmation of the chosen deletion.
    void requestDelete();
    // Hands the chosen days (or all history) to the model.
    void deleteSelectedHistory();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPane();
    void setPane(QWidget *pane);
    [[nodiscard]] QWidget *makePane(SettingsPane pane);
    void confirmationClosed();

    AppModel &m_model;
    ViewServices m_services;
    DeleteChoice m_delete;
    bool m_confirmDelete = false;
    bool m_deleteChosen = false;
    SegmentedChoice *m_picker = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_pane = nullptr;
    SettingsPane m_shown = SettingsPane::focus;
    QMessageBox *m_confirmation = nullptr;
};

// What the dashboard shows for Settings: a new SettingsView each time the dashboard turns to
// Settings, dropped again when it turns away, so that the page's own choices start afresh.
class SettingsPage : public QWidget
{
    Q_OBJECT
public:
    explicit SettingsPage(AppModel &model, ViewServices services = {}, QWidget *parent = nullptr);

private:
    void follow();

    AppModel &m_model;
    ViewServices m_services;
    // The page while Settings is shown, else none.
    SettingsView *m_view = nullptr;
};

} // namespace ombrel
