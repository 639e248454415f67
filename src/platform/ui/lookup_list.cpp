/*
 * Keeps the entries in order, with a hash from each folded key to its position. Each way of
 * filling the list clears it and then goes through `Add`, which keeps the two in step. Lookups by
 * key use the hash, while lookups by text walk the entries and compare the first column.
 */
#include "platform/ui/lookup_list.h"

#include "platform/db/data_set.h"

namespace korvel {
namespace {

// Makes " Oak" and "OAK" the same key, for storing and for finding alike.
QString Folded(const Value& key) {
    return key.ToText().trimmed().toCaseFolded();
}

}  // namespace

LookupList::LookupList(ColumnName key, std::vector<LookupColumn> columns) : key_(key), columns_(std::move(columns)) {
    if (columns_.empty())
        columns_.push_back({key});
}

void LookupList::SetRows(const Rows& rows) {
    Clear();
    for (const Row& row : rows)
        Add(row);
}

void LookupList::SetRows(std::span<const Row* const> rows) {
    Clear();
    for (const Row* row : rows)
        Add(*row);
}

void LookupList::SetRows(const DataSet& dataSet) {
    Clear();
    for (int position = 0; position < dataSet.RecordCount(); ++position)
        Add(dataSet.RowAt(position));
}

void LookupList::SetItems(const QStringList& items) {
    Clear();
    for (const QString& item : items)
        Add(item, {item});
}

void LookupList::Clear() {
    entries_.clear();
    byKey_.clear();
}

void LookupList::Add(const Row& row) {
    QStringList texts;
    for (const LookupColumn& column : columns_)
        texts << row.Trimmed(column.field);
    Add(row.Get(key_), texts);
}

void LookupList::Add(const Value& key, const QStringList& texts) {
    // Of several entries with the same key the first is found, though all are listed. `Count()` is
    // the position of the new entry only until it is appended below.
    if (const QString folded = Folded(key); !byKey_.contains(folded))
        byKey_.insert(folded, Count());
    entries_.push_back({key, texts});
}

QString LookupList::Caption(int column) const {
    const LookupColumn& shown = columns_.at(column);
    return shown.caption.isEmpty() ? shown.field.Name() : shown.caption;
}

int LookupList::IndexOfKey(const Value& key) const {
    return byKey_.value(Folded(key), -1);
}

int LookupList::IndexOfText(const QString& text) const {
    for (int index = 0; index < Count(); ++index) {
        if (TextAt(index).compare(text, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

int LookupList::Search(const QString& typed) const {
    // An exact match wins over an earlier entry that merely begins so: with "Oak Red" and "Oak",
    // typing "oak" gives 1, not 0. An empty text gives an entry with empty text if there is one,
    // else the first entry, as every text begins with it.
    if (const int exact = IndexOfText(typed); exact >= 0)
        return exact;
    for (int index = 0; index < Count(); ++index) {
        if (TextAt(index).startsWith(typed, Qt::CaseInsensitive))
            return index;
    }
    return -1;
}

QString LookupList::TextOf(const Value& key) const {
    const int index = IndexOfKey(key);
    return index < 0 ? key.ToText() : TextAt(index);
}

LookupListPtr MakeLookupList(ColumnName key, std::vector<LookupColumn> columns, const Rows& rows) {
    auto list = std::make_shared<LookupList>(key, std::move(columns));
    list->SetRows(rows);
    return list;
}

LookupListPtr MakeLookupList(const QStringList& items) {
    auto list = std::make_shared<LookupList>("Item");
    list->SetItems(items);
    return list;
}

}  // namespace korvel
