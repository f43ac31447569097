#pragma once

#include "views/ViewServices.h"
#include "views/settings/SettingsForm.h"

class QAbstractButton;
class QDateEdit;
class QPushButton;
class QToolButton;

namespace ombrel {

class AppModel;
class SettingsBinder;
class SettingsView;

// The Data pane: the account section, the local history with its export, the deletion of
// history (all, or a range of days, confirmed on the page) and the version line. The deletion's
// choices are the page's, so they outlast the pane.
class DataPane : public SettingsForm
{
    Q_OBJECT
public:
    DataPane(AppModel &model,
             const ViewServices &services,
             SettingsView &page,
             QWidget *parent = nullptr);

private:
    void pickFrom(const QDate &date);
    void pickThrough(const QDate &date);
    void redraw();

    AppModel &m_model;
    SettingsView &m_page;
    SettingsBinder *m_binder = nullptr;
    QWidget *m_account = nullptr;
    QPushButton *m_export = nullptr;
    QToolButton *m_disclosure = nullptr;
    QWidget *m_deleteControls = nullptr;
    QAbstractButton *m_all = nullptr;
    QWidget *m_dates = nullptr;
    QDateEdit *m_from = nullptr;
    QDateEdit *m_through = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace ombrel
