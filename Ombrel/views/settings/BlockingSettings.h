#pragma once

#include "views/ViewServices.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QLabel;
class QPushButton;

namespace ombrel {

class AppModel;
class BlockedAppPicker;
class BlockedIcons;

// The sheet over the settings in which the applications to pause are chosen: a title, the
// picker bound to the stored list (every tap is saved at once) and "Done", which Return also
// presses. 520 by 520.
class BlockingSheet : public QDialog
{
    Q_OBJECT

public:
    BlockingSheet(AppModel &model, const ViewServices &services, QWidget *parent);

    static constexpr int kSide = 520;

    [[nodiscard]] static QString titleText();
    [[nodiscard]] static QString doneText();

private:
    AppModel &m_model;
    BlockedAppPicker *m_picker;
    QPushButton *m_done;
};

// The pausing of applications in the Focus settings: the switch, the chosen applications'
// icons with "Choose apps…", and the explanation. Turning the switch on with no application
// chosen opens the sheet at once.
class BlockingSettings : public QWidget
{
    Q_OBJECT

public:
    explicit BlockingSettings(AppModel &model,
                              const ViewServices &services = {},
                              QWidget *parent = nullptr);

    void refresh();
    // Opens the sheet, unless it is open already.
    void choose();

Q_SIGNALS:
    // The sheet has opened.
    void sheetOpened();

private:
    void toggled(bool on);

    AppModel &m_model;
    ViewServices m_services;
    QAbstractButton *m_toggle;
    QLabel *m_none;
    BlockedIcons *m_icons;
    QPushButton *m_choose;
    QLabel *m_explanation;
    QPointer<BlockingSheet> m_sheet;
};

} // namespace ombrel
