#pragma once

class QWidget;

namespace ombrel {

class AppModel;
struct ViewServices;

// The parts of the settings panes that views of their own fill. Each is made anew whenever its
// pane is shown, and belongs to `parent`.

// The Focus pane's "Block apps" section: its header and the blocking settings.
[[nodiscard]] QWidget *
makeBlockingSection(AppModel &model, const ViewServices &services, QWidget *parent);
// The Focus pane's "Profiles" section: its header and the profile list.
[[nodiscard]] QWidget *
makeProfilesSection(AppModel &model, const ViewServices &services, QWidget *parent);
// The whole "Apps & sites" pane: the rules editor.
[[nodiscard]] QWidget *makeAppsPane(AppModel &model, const ViewServices &services, QWidget *parent);
// The Data pane's "Across devices" section: the account. The pane disables it in preview.
[[nodiscard]] QWidget *
makeAccountSection(AppModel &model, const ViewServices &services, QWidget *parent);

} // namespace ombrel
