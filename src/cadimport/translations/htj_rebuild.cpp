/*
 * Brings the rows of a source database into the target table, adding new ones and refreshing those
 * already there. RebuildHtjTable reads the source, opens a transaction, empties the table when
 * starting from scratch, and hands each source row to the Walk method for its kind. Those methods
 * find or append a target row, fill it, post it and keep the counts that HtjRebuildSummary words.
 * With a master file given, fittings and hangers are always appended and take their assigned
 * values from the master's rows.
 */
#include "cadimport/translations/htj_rebuild.h"

#include "cadimport/translations/htj_rules.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/part_names.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "platform/db/errors.h"
#include "schema/catalogue.h"

namespace korvel {
namespace {

constexpr int kAltPartLength = 18;
constexpr int kCataloguePartLength = 6;

// What differs between the sources: the table's name, the file masks, the query, and the column
// whose value is passed to the progress callback.
struct SourceSpec {
    const char* table;
    const char* mask;
    const char* sql;
    const char* key;
};

const SourceSpec& SpecOf(HtjSource source) {
    // Indexed by the enum's value, so the rows must stand in the order of HtjSource.
    static const SourceSpec specs[] = {
        {"FitTable", "fi*.mdb;??fi*.mdb", "SELECT Class, PN, Nomenclature FROM FitTable ORDER BY Class, PN", "PN"},
        {"PipeType", "pi*.mdb;??pi*.mdb", "SELECT PipeType, Nomenclature, PN FROM PipeType ORDER BY PN", "PipeType"},
        {"Main", "PN*.mdb;??PN*.mdb", "SELECT PN, Nomenclature, AltPN FROM Main ORDER BY PN", "PN"},
        {"NameTable", "AS*.mdb;??AS*.mdb",
         "SELECT assmnumber, name FROM NameTable WHERE hanger = \"Y\" ORDER BY assmnumber", "assmnumber"},
    };
    return specs[static_cast<int>(source)];
}

QString WithoutQuotes(QString text) {
    // Takes out the curly closing mark as well as the straight one: 2" ELBOW becomes 2 ELBOW.
    return text.remove(QChar(0x201D)).remove('"');
}

/// The walk over the source, with the master's rows for a custom file.
class Walk {
public:
    Walk(const TModDB& db, DataSet& target, const HtjRebuild& rebuild) : db_(db), target_(target), rebuild_(rebuild) {
        if (rebuild.masterPath.isEmpty())
            return;
        // The master is read once and its rows are kept, so the connection can close with the
        // constructor. The sort order matters, since MasterRow returns the first match.
        Connection master(rebuild.masterPath, OpenMode::ReadOnly);
        masterRows_ = rebuild.source == HtjSource::Hangers ? master.Query("SELECT * FROM Hanger ORDER BY Assmnumber")
                                                           : master.Query("SELECT * FROM Abbr ORDER BY HLFabbr");
    }

    void Fitting(const Row& source) {
        const QString cls = source.Trimmed("Class"), nomenclature = source.Trimmed("Nomenclature"),
                      part = source.Trimmed("PN");
        // A successful search also makes the row current, which is what Edit below works on. For a
        // custom file there is no search, so each fitting with a nomenclature gets a new row.
        const bool found = !Custom() && LocateFitting(cls, nomenclature, part);
        if (nomenclature.isEmpty())
            return;
        Row& row = found ? target_.Edit() : Append({{"PartMask", part}, {"Finish", rebuild_.defaultFinish}});
        if (found && row.Trimmed("HLFabbr") != nomenclature)
            ++counts.changed;
        row.Set("Class", cls);
        row.Set("Nomenclature", nomenclature);
        SetHlfAbbr(row);
        if (Custom()) {
            // A fitting without a part number is no match for the master's rows without one.
            const Row* byPart =
                part.isEmpty() ? nullptr : MasterRow([&](const Row& m) { return m.Trimmed("PartMask") == part; });
            // The part number decides first. When it finds no master row, or one whose abbr is
            // empty, class and nomenclature together are tried instead; with no match there
            // either, the row keeps its default finish.
            const Row* assigned = byPart && !byPart->Trimmed("abbr").isEmpty() ? byPart : MasterRow([&](const Row& m) {
                return m.Trimmed("Class") == cls && m.Trimmed("Nomenclature") == nomenclature;
            });
            if (assigned) {
                row.Set("abbr", assigned->Trimmed("abbr"));
                row.Set("Finish", assigned->Trimmed("Finish"));
            }
        }
        target_.Post();
    }

    // The pipe type is the key, with or without a master file. A row already there has only its
    // nomenclature refreshed, so its finish and other values survive the rebuild.
    void Pipe(const Row& source) {
        const QString type = source.Trimmed("PipeType"), nomenclature = source.Trimmed("Nomenclature");
        const bool found = target_.Locate("HLFabbr", type);
        if (nomenclature.isEmpty())
            return;
        Row& row = found ? target_.Edit() : Append({{"HLFabbr", type}, {"Finish", rebuild_.defaultFinish}});
        // Compared before the new value is set, or no difference would ever show. A change of case
        // alone counts as a change.
        if (found && row.Trimmed("Nomenclature").compare(nomenclature, Qt::CaseSensitive) != 0)
            ++counts.changed;
        row.Set("Nomenclature", nomenclature);
        target_.Post();
    }

    void Part(const Row& source) {
        const QString part = source.Trimmed("PN"), nomenclature = source.Trimmed("Nomenclature");
        const bool found = target_.Locate("PartNo", part);
        if (nomenclature.isEmpty())
            return;
        const QString description = WithoutQuotes(nomenclature);
        Row& row = found ? target_.Edit() : Append({{"PartNo", part}, {"Finish", rebuild_.defaultFinish}});
        // Compared with the stripped text, because that is what gets stored; against the raw one,
        // a description with quotation marks would count as changed on every rebuild.
        if (found && row.Trimmed("StkDesc") != description)
            ++counts.changed;
        row.Set("StkDesc", description);
        const QString alternate = source.Get("AltPN").ToText().left(kAltPartLength).trimmed();
        // Only a row without an Abbr is given an item, so an assignment already made is never
        // overwritten.
        if (row.Trimmed("Abbr").isEmpty() && !alternate.isEmpty())
            AssignItem(row, alternate);
        target_.Post();
    }

    void Hanger(const Row& source) {
        const QString number = source.Trimmed("assmnumber"), name = source.Trimmed("name");
        const bool found = !Custom() && LocateHanger(number, name);
        if (number.isEmpty())
            return;
        // Every hanger found again counts, whether or not anything differs; the summary calls
        // these duplicates.
        if (found)
            ++counts.changed;
        Row& row = found ? target_.Edit() : Append({{"Assmnumber", number}, {"Name", name}});
        if (Custom()) {
            // Matched by name alone, with case. A master row without an assembly number gives
            // nothing.
            if (const Row* assigned = MasterRow([&](const Row& m) { return m.Trimmed("Name") == row.Trimmed("Name"); });
                assigned && !assigned->Trimmed("Assmnumber").isEmpty()) {
                row.Set("Abbr", assigned->Trimmed("Abbr"));
                row.Set("Desc", assigned->Trimmed("Desc"));
            }
        }
        // Comes after the master's values, so that it works on the row as filled.
        DTJHangerBeforePost(db_, row);
        target_.Post();
    }

    /// The descriptions lose their quotation marks once more, over the whole table.
    void StripPartQuotes() {
        for (int position = 0; position < target_.RecordCount(); ++position) {
            target_.MoveTo(position);
            // Rows that the source did not mention are reached here too. The test first means that
            // only rows holding a mark are edited and posted.
            if (target_.Current().Get("StkDesc").ToText().contains('"')) {
                target_.Edit().Set("StkDesc", target_.Current().Get("StkDesc").ToText().remove('"'));
                target_.Post();
            }
        }
    }

    HtjRebuildCounts counts;

private:
    bool Custom() const { return !rebuild_.masterPath.isEmpty(); }

    // Counts the row and leaves it open for further values; the caller must post it.
    Row& Append(std::initializer_list<std::pair<ColumnName, QString>> values) {
        ++counts.added;
        Row& row = target_.Append();
        for (const auto& [column, value] : values)
            row.Set(column, value);
        return row;
    }

    /// A class or part number left empty is none, whether the row holds an empty text or nothing at all.
    bool LocateFitting(const QString& cls, const QString& nomenclature, const QString& part) {
        // Searched by nomenclature alone, with the other two compared here, ignoring case, since
        // Trimmed gives the same empty text for both kinds of emptiness.
        for (const RowId id : target_.FindAll({"Nomenclature"}, {nomenclature})) {
            const Row& row = *target_.RowById(id);
            if (row.Trimmed("Class").compare(cls, Qt::CaseInsensitive) == 0 &&
                row.Trimmed("PartMask").compare(part, Qt::CaseInsensitive) == 0)
                return target_.GoTo(id);
        }
        return false;
    }

    /// A name left empty is none, whether the row holds an empty text or nothing at all.
    bool LocateHanger(const QString& number, const QString& name) {
        for (const RowId id : target_.FindAll({"Assmnumber"}, {number})) {
            if (target_.RowById(id)->Trimmed("Name").compare(name, Qt::CaseInsensitive) == 0)
                return target_.GoTo(id);
        }
        return false;
    }

    // The pointer leads into masterRows_, which is filled only in the constructor, so it stays
    // good as long as the Walk does.
    const Row* MasterRow(const std::function<bool(const Row&)>& matches) const {
        const auto found = std::ranges::find_if(masterRows_, matches);
        return found == masterRows_.end() ? nullptr : &*found;
    }

    void AssignItem(Row& row, const QString& alternate) {
        const Catalogue& tables = db_.Tables();
        const Row* item = nullptr;
        // Six characters with a digit in front are tried as a part number first: "123456" is
        // looked up that way and then, if not found, by name, while "A12345" goes straight to the
        // name.
        if (alternate.size() == kCataloguePartLength && alternate.front().isDigit())
            item = tables.Find(cat::Matl::kTable, cat::Matl::PartNo, alternate);
        if (!item)
            item = tables.Find(cat::Matl::kTable, cat::Matl::BrennicPartName, alternate);
        // Without a match the row keeps its empty Abbr, so the next rebuild tries again.
        if (!item)
            return;
        // The item's finish takes the place of the default one that a new row was given.
        for (const ColumnName column : {ColumnName("Abbr"), ColumnName("Size1"), ColumnName("Size2"),
                                        ColumnName("Size3"), ColumnName("Size4"), ColumnName("Finish")})
            row.Set(column, item->Trimmed(column));
    }

    const TModDB& db_;
    DataSet& target_;
    const HtjRebuild& rebuild_;
    Rows masterRows_;
};

}  // namespace

Rows ReadHtjSource(const HtjRebuild& rebuild) {
    try {
        Connection file(rebuild.sourcePath, OpenMode::ReadOnly);
        return file.Query(SpecOf(rebuild.source).sql);
    } catch (const Error& error) {
        // Failing to open the file and failing to query it both end up as this one type, so a
        // caller can tell trouble with the source from trouble with the target.
        throw HtjSourceError(error.what());
    }
}

QString HtjSourceTable(HtjSource source) {
    return SpecOf(source).table;
}

QString HtjSourceMask(HtjSource source) {
    return SpecOf(source).mask;
}

QString HtjRebuildSummary(const HtjRebuild& rebuild, const HtjRebuildCounts& counts) {
    if (rebuild.FromScratch())
        return QString::number(counts.added) + " items added to new table";
    // For a pipe rebuild the text reads like "3 Added, 2 Changed out of 40 Total", where 40 is the
    // number of rows in the target, not in the source.
    const bool duplicates = rebuild.source == HtjSource::Fittings || rebuild.source == HtjSource::Hangers;
    return QString::number(counts.added) + " Added, " + QString::number(counts.changed) +
           (duplicates ? " Duplicates out of " : " Changed out of ") + QString::number(counts.total) + " Total";
}

HtjRebuildCounts RebuildHtjTable(const TModDB& db, DataSet& target, const HtjRebuild& rebuild,
                                 const std::function<void(const QString&)>& progress) {
    // The source is read before the other overload starts, so one that can't be read throws before
    // the target is touched.
    return RebuildHtjTable(db, target, rebuild, ReadHtjSource(rebuild), progress);
}

HtjRebuildCounts RebuildHtjTable(const TModDB& db, DataSet& target, const HtjRebuild& rebuild, const Rows& sourceRows,
                                 const std::function<void(const QString&)>& progress) {
    // The grid repaints once, after the walk.
    const DataSet::Quiet quiet(target);
    Transaction transaction(target.Database());
    // Built before the table is emptied, because its constructor opens the master and may fail.
    Walk walk(db, target, rebuild);
    if (rebuild.FromScratch()) {
        // The deletion goes straight to the database, past the data set. Without the requery after
        // it, the searches could still find the deleted rows.
        target.Database().Execute(rebuild.source == HtjSource::Hangers ? "DELETE FROM Hanger" : "DELETE FROM Abbr");
        target.Requery();
    }
    const char* key = SpecOf(rebuild.source).key;
    for (const Row& source : sourceRows) {
        // Called before the row is handled, so rows that are then skipped for an empty
        // nomenclature or number are reported as well.
        if (progress)
            progress(source.Trimmed(key));
        switch (rebuild.source) {
            case HtjSource::Fittings: walk.Fitting(source); break;
            case HtjSource::Pipes: walk.Pipe(source); break;
            case HtjSource::Parts: walk.Part(source); break;
            case HtjSource::Hangers: walk.Hanger(source); break;
        }
    }
    if (rebuild.source == HtjSource::Parts)
        walk.StripPartQuotes();
    // Emptying, filling and the last stripping of quotation marks share this one commit, so none
    // of them is kept without the others.
    transaction.Commit();
    // Taken after the walk, so it covers the rows that were there before as well as the added
    // ones.
    walk.counts.total = target.RecordCount();
    if (!target.IsEmpty())
        target.First();
    return walk.counts;
}

}  // namespace korvel
