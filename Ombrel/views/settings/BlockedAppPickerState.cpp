/*
 * Works out what the picker's grid lists and what a tap makes of the selection, as functions that
 * keep no state and return new values. Identifiers are compared and toggled through a temporary
 * BlockList, so the picker follows the same rules as the stored list. visibleEntries yields one
 * flat list, which groups then splits for display.
 */
#include "views/settings/BlockedAppPickerState.h"

#include "BlockList.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ombrel::PickerState {

namespace {

// Decomposed, without the marks that ride on a letter, case-folded.
QString folded(const QString &text)
{
    // KD form splits "é" into "e" plus a combining accent that the loop drops, so "Café" ends up
    // as "cafe". Surrogate halves are not marks and pass through intact.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            out.append(c);
    }
    return out.toCaseFolded();
}

} // namespace

bool matches(const QString &text, const QString &search)
{
    if (search.isEmpty())
        return true;
    return folded(text).contains(folded(search));
}

bool isChosen(const std::vector<BlockedApp> &selection, const std::string &id)
{
    return BlockList{false, selection}.app(id).has_value();
}

std::vector<AppCatalogEntry>
visibleEntries(const std::optional<std::vector<AppCatalogEntry>> &catalog,
               const std::vector<BlockedApp> &selection,
               const QString &search)
{
    if (!catalog)
        return {};
    const BlockList catalogued{false, [&] {
                                   std::vector<BlockedApp> apps;
                                   apps.reserve(catalog->size());
                                   for (const AppCatalogEntry &entry : *catalog)
                                       apps.push_back(entry.app);
                                   return apps;
                               }()};
    std::vector<AppCatalogEntry> entries;
    for (const BlockedApp &app : selection) {
        // A chosen application missing from the catalog still needs a cell, or it could not be
        // tapped out of the selection. With catalog A, B and selection C, A the list is C, A, B.
        if (!catalogued.app(app.id))
            entries.push_back({app, true});
    }
    entries.insert(entries.end(), catalog->begin(), catalog->end());
    // Filtering after the merge makes the search cover the added applications too.
    if (!search.isEmpty()) {
        std::erase_if(entries, [&](const AppCatalogEntry &entry) {
            return !matches(QString::fromStdString(entry.app.name), search);
        });
    }
    return entries;
}

Groups groups(const std::vector<AppCatalogEntry> &entries)
{
    Groups result;
    for (const AppCatalogEntry &entry : entries)
        (entry.distracting ? result.distracting : result.other).push_back(entry);
    return result;
}

std::vector<BlockedApp> toggled(const std::vector<BlockedApp> &selection, const BlockedApp &app)
{
    // The toggle changes this copy; the caller's selection stays as it was until the result is
    // written.
    BlockList list{false, selection};
    list.toggle(app);
    return list.apps;
}

QString searchPlaceholder(bool spanish)
{
    return spanish ? u"Buscar una app"_s : u"Find an app"_s;
}

QString countText(std::size_t count, bool spanish)
{
    if (count == 0)
        return {};
    const QString number = QString::number(count);
    // Only Spanish inflects here: 1 gives "1 elegida", 2 gives "2 elegidas".
    if (spanish)
        return number + (count == 1 ? u" elegida"_s : u" elegidas"_s);
    return number + u" chosen"_s;
}

QString distractingTitle(bool spanish)
{
    return spanish ? u"Suelen distraer"_s : u"Often distracting"_s;
}

QString otherTitle(bool spanish)
{
    return spanish ? u"Otras apps"_s : u"Other apps"_s;
}

QString emptyText(bool spanish)
{
    return spanish ? u"No hay ninguna app con ese nombre."_s : u"No app has that name."_s;
}

} // namespace ombrel::PickerState
