#include "platform/InstalledApplications.h"

namespace ombrel::platform {

InstalledApplicationIndex::InstalledApplicationIndex(std::vector<InstalledApplication> applications)
    : m_entries(std::move(applications))
{
    for (qsizetype position = 0; position < qsizetype(m_entries.size()); ++position) {
        const QString &id = m_entries[std::size_t(position)].id;
        if (!m_byId.contains(id))
            m_byId.insert(id, position);
        const QString folded = id.toCaseFolded();
        if (!m_byFoldedId.contains(folded))
            m_byFoldedId.insert(folded, position);
    }
}

const InstalledApplication *InstalledApplicationIndex::byId(const QString &id) const
{
    if (const auto exact = m_byId.constFind(id); exact != m_byId.constEnd())
        return &m_entries[std::size_t(*exact)];
    const auto folded = m_byFoldedId.constFind(id.toCaseFolded());
    return folded == m_byFoldedId.constEnd() ? nullptr : &m_entries[std::size_t(*folded)];
}

} // namespace ombrel::platform
