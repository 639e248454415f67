/*
 * Keeps the rows of a query in memory with a cursor and edits them one row at a time, with the
 * rows, the position, the pending edit and the observers held in one `Snapshot`. An edit starts in
 * `Edit` or `Append`, gathers values through `Set` and is written by `Post`, which runs the two
 * handlers around the write. Cursor moves to another row call `Post` first, whereas `Reopen`,
 * `Append` and `Shift` go through `FinishEditing`, which throws if the edit is still open
 * afterwards. Reads by position fall back to a blank row when there is no such row.
 */
#include "platform/db/data_set.h"

#include "platform/db/engine/file_errors.h"
#include "platform/db/engine/snapshot.h"
#include "platform/system/scoped.h"

namespace korvel {

DataSet::DataSet(Connection& connection, const QString& sql, const Params& params, const QString& editTable)
    : snapshot_(std::make_shared<Snapshot>(connection, *connection.engine_, editTable)) {
    snapshot_->Open(sql, params);
}

// A pending edit is not posted here. The quiet depth is cleared first so that observers hear of
// the closing even if notices are being held back.
DataSet::~DataSet() {
    snapshot_->quietDepth = 0;
    snapshot_->Notify([](DataSetObserver& observer) { observer.OnClosing(); });
}

Connection& DataSet::Database() const {
    return snapshot_->connection;
}

const QString& DataSet::CommandText() const {
    return snapshot_->contents.sql;
}

const LayoutPtr& DataSet::Columns() const {
    return snapshot_->contents.layout;
}

bool DataSet::IsStale() const {
    return snapshot_->IsStale();
}

void DataSet::Requery() {
    Reopen(CommandText(), snapshot_->contents.params);
}

void DataSet::Reopen(const QString& sql, const Params& params) {
    FinishEditing();
    snapshot_->Open(sql, params);
}

int DataSet::RecordCount() const {
    return snapshot_->contents.rows.Count();
}

bool DataSet::Bof() const {
    return snapshot_->bof;
}

bool DataSet::Eof() const {
    return snapshot_->eof;
}

void DataSet::First() {
    Post();
    snapshot_->MoveTo(0);
    snapshot_->bof = true;
}

void DataSet::Last() {
    Post();
    snapshot_->MoveTo(RecordCount() - 1);
    snapshot_->eof = true;
}

// The position is read after `Post`, since a handler may have changed it. With 3 rows and the
// cursor on 2, `next` is 3, which is no row, so `Eof` becomes true. An empty dataset goes from -1
// to 0, and 0 >= 0 sets `Eof` too.
void DataSet::Next() {
    Post();
    const int next = Position() + 1;
    snapshot_->MoveTo(next);
    snapshot_->eof = next >= RecordCount();
}

void DataSet::Prior() {
    Post();
    const int prior = Position() - 1;
    snapshot_->MoveTo(prior);
    snapshot_->bof = prior < 0;
}

int DataSet::Position() const {
    return snapshot_->contents.position;
}

void DataSet::MoveTo(int position) {
    if (position != Position())
        Post();
    snapshot_->MoveTo(position);
}

RowId DataSet::CurrentId() const {
    return IdAt(Position());
}

// An unknown id answers false and leaves a pending edit unposted. The entry is looked up again
// after `Post`, because the handlers may have changed the rows.
bool DataSet::GoTo(RowId id) {
    if (id != CurrentId() && RowById(id))
        Post();
    const auto entry = snapshot_->contents.rows.ById(id);
    if (entry)
        snapshot_->MoveTo(snapshot_->contents.rows.PositionOf(*entry));
    return entry != nullptr;
}

bool DataSet::Locate(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) {
    return LocateKey(columns, key);
}

bool DataSet::Locate(ColumnName column, const Value& key) {
    return LocateKey({&column, 1}, {&key, 1});
}

bool DataSet::Locate(const std::vector<ColumnName>& columns, const std::vector<Value>& key) {
    return LocateKey(columns, key);
}

bool DataSet::LocateKey(std::span<const ColumnName> columns, std::span<const Value> key) {
    const std::vector<Value> sought(key.begin(), key.end());  // It may lie in the row about to be posted.
    // Posting comes before the search, so the row just edited is matched by its new values. The
    // edit is posted even when nothing matches.
    Post();
    SnapshotRows& rows = snapshot_->contents.rows;
    const auto matches = rows.Find(*Columns(), columns, sought);
    if (!matches.empty())
        snapshot_->MoveTo(rows.PositionOf(*matches.front()));
    return !matches.empty();
}

const Row& DataSet::RowAt(int position) const {
    const auto* entry = snapshot_->contents.rows.At(position);
    return entry ? entry->row : snapshot_->contents.blank;
}

RowId DataSet::IdAt(int position) const {
    const auto* entry = snapshot_->contents.rows.At(position);
    return entry ? entry->id : 0;
}

const Row* DataSet::RowById(RowId id) const {
    const auto entry = snapshot_->contents.rows.ById(id);
    return entry ? &entry->row : nullptr;
}

const Row* DataSet::Find(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) const {
    const auto matches = snapshot_->contents.rows.Find(*Columns(), columns, key);
    return matches.empty() ? nullptr : &matches.front()->row;
}

std::vector<RowId> DataSet::FindAll(std::initializer_list<ColumnName> columns, std::initializer_list<Value> key) const {
    std::vector<RowId> ids;
    for (const auto* entry : snapshot_->contents.rows.Find(*Columns(), columns, key))
        ids.push_back(entry->id);
    return ids;
}

const Row& DataSet::Current() const {
    return RowAt(Position());
}

const Row& DataSet::Stored() const {
    const auto* entry = snapshot_->Current();
    return entry ? entry->Stored() : snapshot_->contents.blank;
}

DataSet::State DataSet::GetState() const {
    if (!snapshot_->pending)
        return State::Browse;
    return snapshot_->pending->isNew ? State::Insert : State::Edit;
}

// `Append` ends by calling this method again, which relies on `BeginAppend` leaving a row in the
// list and an edit pending; otherwise the two would call each other without end.
Row& DataSet::Edit() {
    if (IsEmpty())
        return Append();
    if (!IsEditing())
        snapshot_->BeginEdit();
    return snapshot_->pending->row;
}

Row& DataSet::Append() {
    FinishEditing();
    snapshot_->BeginAppend();
    return Edit();
}

void DataSet::Set(ColumnName column, const Value& value) {
    Edit().Set(column, value);
    snapshot_->NotifyChanged(CurrentId());
}

// While `beforePost` runs, `posting` makes a nested call return at once, so a handler that reaches
// `Post` again does not start a second write. `Scoped` resets the flag even when the handler
// throws, and the edit then stays pending.
void DataSet::Post() {
    if (!IsEditing() || snapshot_->posting)
        return;
    if (beforePost) {
        const Scoped posting(snapshot_->posting, true);
        const auto entry = snapshot_->pending;
        if (!beforePost(entry->row))
            Cancel();
    }
    // The handler may have cancelled the edit itself, or answered false just above; either way
    // nothing is left to write and `afterPost` does not run.
    if (!IsEditing())
        return;
    snapshot_->WritePending();
    if (afterPost)
        afterPost();
}

// `Post` returns early inside `beforePost`, so the edit is still open here. Throwing stops a
// handler from requerying or appending while its own row is half posted.
void DataSet::FinishEditing() {
    Post();
    if (IsEditing())
        throw AboutFile<DatabaseError>("A row is still being posted: ", Database().Path());
}

void DataSet::Reconnect(Connection& connection) {
    auto fresh = std::make_shared<Snapshot>(connection, *connection.engine_, snapshot_->EditTable());
    fresh->observers = snapshot_->observers;
    // The query and its parameters live in the old snapshot, so they are copied out before it is
    // replaced. The observers are handed over before `Open`, so they are already in place when the
    // rows are read.
    const QString sql = snapshot_->contents.sql;
    const Params params = snapshot_->contents.params;
    snapshot_ = std::move(fresh);
    snapshot_->Open(sql, params);
}

void DataSet::Cancel() {
    if (IsEditing())
        snapshot_->CancelPending();
}

// A row still being appended is only cancelled, as it has not been written to the table yet. A
// pending edit of an existing row is not posted first.
void DataSet::Delete() {
    if (GetState() == State::Insert)
        Cancel();
    else if (!IsEmpty())
        snapshot_->DeleteCurrent();
}

void DataSet::Update(RowId id, const std::function<void(Row&)>& change) {
    const auto entry = snapshot_->contents.rows.ById(id);
    if (!entry)
        throw AboutFile<RowGoneError>("Row cannot be located for updating; it is no longer listed: ",
                                      Database().Path());
    snapshot_->Update(entry, change);
}

void DataSet::Shift(ColumnName column, int from, int step) {
    // The pending number must be in the table before the statement runs, or it would miss the
    // shift. With `from` 3 and `step` 1, the numbers 2, 3, 4 become 2, 4, 5.
    FinishEditing();
    snapshot_->Shift(column, from, step);
}

int DataSet::Reread(const QString& sql, const Params& params) {
    return snapshot_->Reread(sql, params);
}

void DataSet::Forget(RowId id) {
    if (const auto entry = snapshot_->contents.rows.ById(id))
        snapshot_->Forget(entry);
}

void DataSet::AddObserver(DataSetObserver* observer) {
    snapshot_->observers.push_back(observer);
}

// Removes each entry for this observer, so one that was added twice is gone after one call.
void DataSet::RemoveObserver(DataSetObserver* observer) {
    std::erase(snapshot_->observers, observer);
}

DataSet::Quiet::Quiet(DataSet& dataSet) : dataSet_(dataSet) {
    ++dataSet_.snapshot_->quietDepth;
}

DataSet::Quiet::~Quiet() {
    Snapshot& snapshot = *dataSet_.snapshot_;
    // Only the outermost `Quiet` reports: when two are nested, the inner one takes the depth from
    // 2 to 1 and says nothing. The flag is cleared as it is read, and without a missed notice
    // there is no reset.
    if (--snapshot.quietDepth == 0 && std::exchange(snapshot.missedNotices, false))
        snapshot.NotifyReset();
}

}  // namespace korvel
