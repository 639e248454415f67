#include "platform/db/peer_database.h"

#include "platform/db/errors.h"

namespace korvel {
namespace {

class FilePeer final : public PeerDatabase {
public:
    FilePeer(const QString& path, OpenMode mode) : file_(path, mode) {}

    Rows Query(const QString& sql, const Params& params) override { return file_.Query(sql, params); }
    int Execute(const QString& sql, const Params& params) override { return file_.Execute(sql, params); }
    Row NewRow(const QString& table) override { return file_.NewRow(table); }
    void Transact(const std::function<void()>& work) override {
        Transaction transaction(file_);
        work();
        transaction.Commit();
    }

private:
    QString Quoted(const QString& name) const override { return QuoteName(name); }

    Connection file_;
};

// Null is written out, since a server wants to be told the type of a bound one.
QString Bind(const Value& value, Params& params) {
    if (value.IsNull())
        return "NULL";
    params.push_back(value);
    return "?";
}

}  // namespace

std::unique_ptr<PeerDatabase> PeerDatabase::OpenFile(const QString& path, OpenMode mode) {
    return std::make_unique<FilePeer>(path, mode);
}

bool PeerDatabase::HasColumn(const QString& table, ColumnName column) {
    try {
        return NewRow(table).Has(column);
    } catch (const SqlError&) {
        return false;
    }
}

void PeerDatabase::Insert(const QString& table, const Row& row) {
    QStringList names;
    QStringList marks;
    Params params;
    for (int index = 0; index < row.Columns()->Count(); ++index) {
        if (row.IsAssigned(index)) {
            names << Quoted(row.Columns()->Columns()[index].name);
            marks << Bind(row.At(index), params);
        }
    }
    Execute("INSERT INTO " + table + " (" + names.join(", ") + ") VALUES (" + marks.join(", ") + ')', params);
}

void PeerDatabase::Update(const QString& table, const Row& row, const Row& stored, const std::vector<ColumnName>& key) {
    const Layout& layout = *row.Columns();
    QStringList changes;
    Params params;
    for (int index = 0; index < layout.Count(); ++index) {
        if (row.IsAssigned(index))
            changes << Quoted(layout.Columns()[index].name) + '=' + Bind(row.At(index), params);
    }
    QStringList conditions;
    for (const ColumnName column : key) {
        if (const int index = layout.Find(column); index >= 0)
            conditions << Quoted(layout.Columns()[index].name) + (stored.IsNull(column) ? " IS " : "=") +
                              Bind(stored.Get(column), params);
    }
    if (Execute("UPDATE " + table + " SET " + changes.join(", ") + " WHERE " + conditions.join(" AND "), params) != 1)
        throw RowGoneError("The entry in " + table + " was changed or removed by someone else.");
}

void PeerDatabase::Raise(const QString& table, const QString& column, const QString& condition, const Params& params) {
    const QString update = "UPDATE " + table + " SET " + column + '=';
    const QString rows = " WHERE " + (condition.isEmpty() ? "1=1" : condition);
    Execute(update + '0' + rows + " AND " + column + " IS NULL", params);
    Execute(update + column + "+1" + rows, params);
}

}  // namespace korvel
