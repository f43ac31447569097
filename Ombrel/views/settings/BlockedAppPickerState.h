#pragma once

#include "BlockedApp.h"
#include "LanguagePick.h"
#include "services/AppCatalog.h"

#include <QString>

#include <optional>
#include <vector>

namespace ombrel::PickerState {

// Whether `text` contains `search` ignoring letter case and diacritics ("cafe" is found in
// "Café"); an empty search matches all, while a single space is searched for as it is.
[[nodiscard]] bool matches(const QString &text, const QString &search);

// Whether the selection holds an application with this identifier, letter case ignored.
[[nodiscard]] bool isChosen(const std::vector<BlockedApp> &selection, const std::string &id);

// What the grid lists: nothing before the catalog is loaded; otherwise the chosen applications
// the catalog lacks (as often distracting, in selection order), then the catalog as it came,
// filtered by name when there is a search.
[[nodiscard]] std::vector<AppCatalogEntry>
visibleEntries(const std::optional<std::vector<AppCatalogEntry>> &catalog,
               const std::vector<BlockedApp> &selection,
               const QString &search);

// The two groups of the shown list, each in its order.
struct Groups
{
    std::vector<AppCatalogEntry> distracting;
    std::vector<AppCatalogEntry> other;
};
[[nodiscard]] Groups groups(const std::vector<AppCatalogEntry> &entries);

// The selection after a tap on `app`: added at the end when not chosen, else every entry with
// its identifier removed.
[[nodiscard]] std::vector<BlockedApp> toggled(const std::vector<BlockedApp> &selection,
                                              const BlockedApp &app);

// The texts, by default in the process's language.
[[nodiscard]] QString searchPlaceholder(bool spanish = prefersSpanish());
// "3 chosen", "1 elegida"; empty for none.
[[nodiscard]] QString countText(std::size_t count, bool spanish = prefersSpanish());
[[nodiscard]] QString distractingTitle(bool spanish = prefersSpanish());
[[nodiscard]] QString otherTitle(bool spanish = prefersSpanish());
[[nodiscard]] QString emptyText(bool spanish = prefersSpanish());

} // namespace ombrel::PickerState
