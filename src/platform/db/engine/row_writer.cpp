/*
 * Inserts, updates and deletes single records by SQLite's _rowid_, and shifts the numbers in a
 * column. Insert and Update first get a plan, which pairs the row's columns with the table's, by
 * name or by the column they were read from, and keeps the statements made for it. Update then
 * narrows the assigned columns to those that differ from the stored row, and checks these against
 * the file when others have written. Prepared statements come from one cache that all of these
 * share.
 */
#include "platform/db/engine/row_writer.h"

#include <sqlite3.h>

#include <deque>

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/sqlite_file.h"
#include "platform/db/engine/table_layouts.h"
#include "platform/db/sql/tokens.h"

namespace korvel {
namespace {

using sql::NativeName;

// Bounds the plans, the statements and each plan's updates. A full cache is emptied whole before
// the next entry goes in.
constexpr int kMostKept = 128;

// Compares the table's column with where the row's column came from, so one that a query renamed
// is still found. The first match wins; -1 means none.
int IndexByOrigin(const Layout& layout, const ColumnInfo& column) {
    const auto found = std::ranges::find_if(layout.Columns(), [&](const ColumnInfo& own) {
        return own.source == column.name && own.table == column.table;
    });
    return found == layout.Columns().end() ? -1 : static_cast<int>(found - layout.Columns().begin());
}

bool IsSameValue(const Value& a, const Value& b) {
    return a.Type() == b.Type() && a == b;
}

const QString& TableName(const Layout& table) {
    return table.Columns().front().table;
}

}  // namespace

RowWriter::Plan& RowWriter::PlanFor(const QString& table, const Row& row, Match match) {
    const LayoutPtr tableLayout = layouts_.Of(table);
    const Layout& own = *row.Columns();
    // The key holds the layouts' addresses, not their contents: two layouts with equal columns get
    // a plan each.
    const auto key = std::tuple(&own, tableLayout.get(), match);
    if (const auto known = plans_.find(key); known != plans_.end())
        return known->second;

    Plan plan{row.Columns(), tableLayout};
    plan.holdsTableColumns = std::ranges::count(own.Columns(), TableName(*tableLayout), &ColumnInfo::table) > 0;
    for (const ColumnInfo& column : tableLayout->Columns()) {
        const int index = match == Match::ByName ? own.Find(column.name) : IndexByOrigin(own, column);
        if (index < 0)
            continue;
        const ColumnInfo& held = own.Columns()[index];
        // The key stays out of the pairings, so no SET list can contain it; Insert binds it as
        // _rowid_ instead.
        if (column.isKey)
            plan.keyIndex = index;
        else
            plan.pairings.push_back({index, &column, held.type != column.type || held.size != column.size});
    }
    if (plans_.size() >= kMostKept)
        plans_.clear();
    return plans_[key] = std::move(plan);
}

// Callers share ownership of the statement, so one that a plan still holds outlives the emptying
// of this cache.
std::shared_ptr<Statement> RowWriter::Prepared(const QString& native) {
    if (auto known = statements_.value(native))
        return known;
    if (statements_.size() >= kMostKept)
        statements_.clear();
    return *statements_.insert(native, std::make_shared<Statement>(file_, native));
}

RowWriter::Inserted RowWriter::Insert(const QString& table, const Row& row, Match match) {
    Plan& plan = PlanFor(table, row, match);
    if (!plan.insert) {
        QString names = "_rowid_";
        for (const Pairing& pairing : plan.pairings)
            names += ", " + NativeName(pairing.column->name);
        // Two pairings, a and b, give three places: (_rowid_, a, b) VALUES (?, ?, ?).
        plan.insert = Prepared("INSERT INTO " + NativeName(table) + " (" + names + ") VALUES (?" +
                               QString(", ?").repeated(plan.pairings.size()) + ')');
    }
    // A key that is missing, unassigned, zero or negative is bound as null, and SQLite then picks
    // the number itself.
    const std::int64_t given =
        plan.keyIndex >= 0 && row.IsAssigned(plan.keyIndex) ? row.At(plan.keyIndex).ToInt64() : 0;
    // A deque does not move its elements as it grows, so the values already bound stay where they
    // are until the statement has run. It is declared before the run and so outlives it.
    std::deque<Value> fitted;
    Statement::Run run(*plan.insert);
    run.Bind(given > 0 ? Value(given) : Value());
    for (const Pairing& pairing : plan.pairings) {
        const Value& value = row.At(pairing.index);
        run.Bind(pairing.needsFitting ? fitted.emplace_back(pairing.column->Fit(value)) : value);
    }
    run.Finish();
    return {sqlite3_last_insert_rowid(file_.Handle()), plan.keyIndex};
}

// Insert leaves the row untouched; this gives it the new number. The assigned marks are cleared
// last, so that the key set here does not count as a change.
void RowWriter::Inserted::Mark(Row& row) const {
    if (keyIndex >= 0)
        row.SetAt(keyIndex, record);
    row.SetRecord(record);
    row.ClearAssigned();
}

// A row matched by name is identified by its key column, if it has one. Otherwise it needs a
// record number and at least one column of this table.
std::int64_t RowWriter::RecordOf(const Plan& plan, const Row& row, Match match) const {
    if (match == Match::ByName && plan.keyIndex >= 0)
        return row.At(plan.keyIndex).ToInt64();
    if (!row.Record() || !plan.holdsTableColumns)
        throw AboutFile<DatabaseError>(
            "Insufficient key column information for updating " + TableName(*plan.tableLayout) + ": ", file_.Path());
    return *row.Record();
}

void RowWriter::Update(const QString& table, Row& row, Match match, const Row* stored, bool othersWrote) {
    Plan& plan = PlanFor(table, row, match);
    const std::int64_t record = RecordOf(plan, row, match);
    if (plan.keyIndex >= 0 && row.At(plan.keyIndex).ToInt64() != record)
        throw AboutFile<DatabaseError>("The key of a row of " + table + " cannot be changed: ", file_.Path());

    // These are positions in the plan's pairings, not in the row, and run parallel to `values`.
    std::vector<int> assigned;
    std::vector<Value> values;
    for (std::size_t i = 0; i < plan.pairings.size(); ++i) {
        const Pairing& pairing = plan.pairings[i];
        if (!row.IsAssigned(pairing.index))
            continue;
        Value value = pairing.column->Fit(row.At(pairing.index));
        // A check sets most columns of a row again at every post, and mostly to what they hold.
        if (stored && IsSameValue(stored->At(pairing.index), value))
            continue;
        assigned.push_back(static_cast<int>(i));
        values.push_back(std::move(value));
    }
    if (!values.empty()) {
        // Only the columns about to be written are checked, so another user's changes to the rest
        // of the row stand without complaint.
        if (stored && othersWrote)
            RequireUnchanged(plan, table, record, *stored, assigned, values);
        // The record goes in last, for the WHERE: with a and c assigned, the places are a, c,
        // _rowid_. It must come after the check above, which reads `values` by the positions in
        // `assigned`.
        values.emplace_back(record);
        Statement::Run run(*UpdateOf(plan, table, assigned));
        for (const Value& value : values)
            run.Bind(value);
        // SQLite counts a matched row as changed even if its values stay the same, so zero means
        // that the record is gone.
        if (run.Finish() == 0)
            throw AboutFile<RowGoneError>("Row cannot be located for updating; it was deleted from " + table + ": ",
                                          file_.Path());
    }
    row.ClearAssigned();
}

/// Two users may edit one job, each from the rows as he read them. What the other has stored since is told, and kept;
/// the file is read inside the transaction of the write, so that nobody can store anything in between.
void RowWriter::RequireUnchanged(const Plan& plan, const QString& table, std::int64_t record, const Row& stored,
                                 const std::vector<int>& assigned, const std::vector<Value>& values) {
    QStringList names;
    for (const int pairing : assigned)
        names << NativeName(plan.pairings[pairing].column->name);
    const auto statement = Prepared("SELECT " + names.join(", ") + " FROM " + NativeName(table) + " WHERE _rowid_ = ?");
    const Value key(record);
    Statement::Run run(*statement);
    run.Bind(key);
    if (!run.Step())
        throw AboutFile<RowGoneError>("Row cannot be located for updating; it was deleted from " + table + ": ",
                                      file_.Path());
    for (std::size_t i = 0; i < assigned.size(); ++i) {
        const Pairing& pairing = plan.pairings[assigned[i]];
        const ColumnInfo& column = *pairing.column;
        const Value now = run.Read(static_cast<int>(i), column.type);
        const Value& read = stored.At(pairing.index);
        // As the column holds it: a value assigned as a text, or too long for it, was stored fitted.
        const auto fitted = [&](const Value& value) {
            try {
                return column.Fit(value);
            } catch (const ConversionError&) {
                return value;
            }
        };
        // Three cases pass: the file holds what was read, it does so once both are fitted, or the
        // other user stored the very value now being written. With 7 read and 9 in the file,
        // writing 9 passes and writing 8 throws.
        if (IsSameValue(now, read) || IsSameValue(fitted(now), fitted(read)) || IsSameValue(fitted(now), values[i]))
            continue;
        throw AboutFile<ChangedElsewhereError>(
            "Another user has changed this row of " + table + " since it was read: " + column.name + " now holds " +
                (now.IsNull() ? QString("nothing") : now.ToText()) + ". Nothing was written over it: ",
            file_.Path());
    }
}

// The caller has fitted the new numbers to the column, so the statement is spared the dialect's checks of every row.
void RowWriter::Shift(const QString& table, const QString& column, int from, int step) {
    // Step 2 from 5 turns 5 into 7 and leaves 4 alone. Both names go in with one `arg` call, so a
    // percent sign in a name is not taken for a place.
    const auto statement =
        Prepared(QString("UPDATE %1 SET %2 = %2 + ? WHERE %2 >= ?").arg(NativeName(table), NativeName(column)));
    const Value params[] = {step, from};
    Statement::Run run(*statement);
    for (const Value& value : params)
        run.Bind(value);
    run.Finish();
}

// SQLite changes this number when another connection commits, not for this connection's own
// writes. Only readings from the same connection can be compared.
std::int64_t RowWriter::DataVersion() {
    Statement::Run run(*Prepared("PRAGMA data_version"));
    run.Step();
    return run.Read(0).ToInt64();
}

// A command posts the same columns of many rows, and writing out the statement each time cost more than running it.
const std::shared_ptr<Statement>& RowWriter::UpdateOf(Plan& plan, const QString& table,
                                                      const std::vector<int>& assigned) {
    // Keyed by the pairings assigned, so a repeated set of columns finds its statement without its
    // text being built.
    if (const auto known = plan.updates.find(assigned); known != plan.updates.end())
        return known->second;
    QStringList assignments;
    for (const int pairing : assigned)
        assignments << NativeName(plan.pairings[pairing].column->name) + " = ?";
    if (plan.updates.size() >= kMostKept)
        plan.updates.clear();
    return plan.updates[assigned] =
               Prepared("UPDATE " + NativeName(table) + " SET " + assignments.join(", ") + " WHERE _rowid_ = ?");
}

// A record that is already gone is no error here: the count of deleted rows is not looked at.
void RowWriter::Delete(const QString& table, std::int64_t record) {
    const auto statement = Prepared("DELETE FROM " + NativeName(table) + " WHERE _rowid_ = ?");
    Statement::Run run(*statement);
    run.Bind(record);
    run.Finish();
}

}  // namespace korvel
