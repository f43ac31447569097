#include "SqliteTransaction.h"

#include "SqliteDatabase.h"

namespace ombrel {

SqliteTransaction::SqliteTransaction(SqliteDatabase &db)
    : m_db(db)
{
    // IMMEDIATE takes the write lock now, so the transaction cannot fail half way for want of it.
    m_db.execute("BEGIN IMMEDIATE");
}

SqliteTransaction::~SqliteTransaction()
{
    // The engine may already have rolled back by itself (a full disk, an I/O error); a second
    // ROLLBACK would only fail.
    if (!m_done && m_db.inTransaction()) {
        try {
            m_db.execute("ROLLBACK");
        } catch (...) {
            // Nothing more can be done here; the connection rolls back when it is closed.
        }
    }
}

void SqliteTransaction::commit()
{
    m_db.execute("COMMIT");
    m_done = true;
}

} // namespace ombrel
