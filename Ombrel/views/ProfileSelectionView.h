#pragma once

#include "views/TimerCardState.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QHBoxLayout;
class QPushButton;
class QScrollArea;

namespace ombrel {

class AppModel;

// One choice of the profile row: the name (plain text, elided to `maximumTextWidth`), a check
// mark when selected, on a rounded chip.
class ProfileChipButton : public QAbstractButton
{
    Q_OBJECT

public:
    ProfileChipButton(const ProfileChooser::Chip &chip, bool compact, QWidget *parent = nullptr);

    void setChip(const ProfileChooser::Chip &chip);
    [[nodiscard]] const ProfileChooser::Chip &chip() const { return m_chip; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // The name as drawn, after eliding.
    [[nodiscard]] QString shownName() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    [[nodiscard]] QFont nameFont() const;

    ProfileChooser::Chip m_chip;
    bool m_compact;
};

// The chooser of the next session's profile: "Custom" and one chip per saved profile, in a row
// that scrolls sideways without bars; the full form adds the "Profile" header with "Edit
// profiles".
class ProfileSelectionView : public QWidget
{
    Q_OBJECT

public:
    ProfileSelectionView(AppModel &model, bool compact, QWidget *parent = nullptr);

    void refresh();

private:
    AppModel &m_model;
    bool m_compact;
    QPushButton *m_edit = nullptr;
    QScrollArea *m_scroll;
    QWidget *m_row;
    QHBoxLayout *m_rowLayout;
    std::vector<ProfileChipButton *> m_chips;
};

} // namespace ombrel
