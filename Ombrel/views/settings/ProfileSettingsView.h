#pragma once

#include "FocusProfile.h"
#include "views/settings/FocusProfileEditor.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace ombrel {

class AppModel;

// The choice of a profile for the next session: a mark (filled when selected), the name as
// plain text over the summary of its durations. Read as "Use <name> for next session", checked
// when selected.
class ProfileUseButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit ProfileUseButton(QWidget *parent = nullptr);

    void setProfile(const FocusProfile &profile, bool selected);
    // The name it shows; the summary is its accessible description.
    [[nodiscard]] const QString &name() const { return m_name; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void nextCheckState() override {}

private:
    QString m_name;
    QString m_summary;
};

// The saved focus profiles in the Focus settings: one row per profile to choose it, edit it,
// duplicate or delete it; "Create profile"; the inline editor of the draft; the caption. It
// never writes the preferences itself: choosing, saving and deleting go through the model.
class ProfileSettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit ProfileSettingsView(AppModel &model, QWidget *parent = nullptr);
    ~ProfileSettingsView() override;

    void refresh();

    // The row actions.
    void use(const Uuid &id);
    void edit(const FocusProfile &profile);
    void duplicate(const FocusProfile &profile);
    void requestDelete(const FocusProfile &profile);
    void create();
    // The editor's and the dialog's actions.
    void save(const FocusProfile &profile);
    void cancelEdit();
    void confirmDelete();
    void dismissDelete();

    [[nodiscard]] const std::optional<FocusProfile> &draft() const { return m_draft; }
    [[nodiscard]] const std::optional<FocusProfile> &deleting() const { return m_deleting; }

Q_SIGNALS:
    void deleteDialogOpened();

private:
    // One row of the list.
    struct Row
    {
        Uuid id;
        QWidget *widget = nullptr;
        ProfileUseButton *use = nullptr;
        QPushButton *edit = nullptr;
        QToolButton *more = nullptr;
    };

    void showDraft();
    void rebuildRows();

    AppModel &m_model;
    std::optional<FocusProfile> m_draft;
    std::optional<FocusProfile> m_deleting;
    QVBoxLayout *m_layout;
    QLabel *m_empty;
    QWidget *m_rowsBox;
    QVBoxLayout *m_rowsLayout;
    QPushButton *m_create;
    QPointer<FocusProfileEditor> m_editor;
    QLabel *m_caption;
    QPointer<QMessageBox> m_dialog;
    std::vector<Row> m_rows;
    std::vector<FocusProfile> m_shownProfiles;
};

} // namespace ombrel
