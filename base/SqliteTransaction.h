#pragma once

namespace ombrel {

class SqliteDatabase;

// A write transaction that holds the database's write lock from the start. Unless commit()
// succeeded, it is rolled back when the object goes, so a failure anywhere inside leaves the
// database as it was.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase &db);
    ~SqliteTransaction();

    SqliteTransaction(const SqliteTransaction &) = delete;
    SqliteTransaction &operator=(const SqliteTransaction &) = delete;

    // Makes every change durable; throws (and the destructor rolls back) when it cannot.
    void commit();

private:
    SqliteDatabase &m_db;
    bool m_done = false;
};

} // namespace ombrel
