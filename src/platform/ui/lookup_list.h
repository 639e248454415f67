// The entries that a drop-down list offers: a key to store, and texts in one or more columns to show.
#pragma once

#include <QHash>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/db/row.h"

namespace korvel {

class DataSet;

struct LookupColumn {
    ColumnName field;
    QString caption = {};  ///< The field's name when empty. A list of one column has no header.
};

/// Shared by every editor that offers it. It keeps its own copy of the texts, so the rows may go away.
/// The first column is what an editor shows and searches; searches ignore case.
class LookupList {
public:
    /// Without `columns` the key is the only one.
    explicit LookupList(ColumnName key, std::vector<LookupColumn> columns = {});

    void SetRows(const Rows& rows);
    void SetRows(std::span<const Row* const> rows);
    void SetRows(const DataSet& dataSet);
    /// For a list of one column.
    void SetItems(const QStringList& items);
    void Clear();
    void Add(const Row& row);
    void Add(const Value& key, const QStringList& texts);

    int Count() const { return static_cast<int>(entries_.size()); }
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    QString Caption(int column) const;
    const Value& KeyAt(int index) const { return entries_.at(index).key; }
    QString TextAt(int index, int column = 0) const { return entries_.at(index).texts.value(column); }

    /// These give -1 when there is no such entry.
    int IndexOfKey(const Value& key) const;
    int IndexOfText(const QString& text) const;
    /// The entry that reads exactly `typed`, or else the first that begins with it.
    int Search(const QString& typed) const;
    /// What an editor shows for a stored value: its entry's text, or the value itself when the list lacks it.
    QString TextOf(const Value& key) const;

private:
    struct Entry {
        Value key;
        QStringList texts;
    };

    ColumnName key_;
    std::vector<LookupColumn> columns_;
    std::vector<Entry> entries_;
    QHash<QString, int> byKey_;
};
using LookupListPtr = std::shared_ptr<LookupList>;

/// `MakeLookupList(Pipe::Abbr, {{Pipe::Abbr}, {Pipe::Desc, "Description"}}, pipes)`
LookupListPtr MakeLookupList(ColumnName key, std::vector<LookupColumn> columns = {}, const Rows& rows = {});
LookupListPtr MakeLookupList(const QStringList& items);

struct LookupOptions {
    int visibleRows = 12;
    bool freeText = false;  ///< Takes a text that is not in the list; otherwise such a key is refused.
    bool upperCase = false;
    bool filtering = true;    ///< While typing, the list shows only the entries that begin so.
    bool postAtOnce = false;  ///< A picked entry goes to the row at once, not when the editor is left.
};

}  // namespace korvel
