// A job written straight into its file, with the pieces that bundling gathers from it.
#pragma once

#include "bundling/line_build.h"
#include "bundling/pieces.h"
#include "core/sec_type.h"
#include "kit/shop.h"
#include "platform/db/connection.h"
#include "platform/db/database_file.h"
#include "schema/job.h"

namespace korvel {

// Owns one scratch job and the pieces read from it. Tests add lines, then call Build(), which
// fills the BundlingLine table and loads pieces; until then pieces is empty.
class BundlingJobTest : public ShopTest {
protected:
    using Fields = std::vector<std::pair<ColumnName, Value>>;

    BundlingJobTest() {
        Insert("JobHeader", {{"JobNumber", "1234"}, {"Project Name", "Mill"}});
        Insert("PipeGroup", {{"PipeCode", "PD4021"}, {"SortOrder", 1}});
    }

    // The ID is read back after the insert; a row without an ID column gives 0.
    int Insert(const QString& table, const Fields& fields) {
        Row row = job.NewRow(table);
        for (const auto& [column, value] : fields)
            row.Set(column, value);
        job.Insert(table, row);
        return row.Has("ID") ? row[Line::ID] : 0;
    }
    /// A piece of pipe with its tag list; the label sorts as it reads.
    int AddLine(SecType type, const QString& label, int qty, const QString& tags = {}, const Fields& more = {}) {
        Fields fields = {{"SecType", type},
                         {"Label", label},
                         {"SortedLabel", label},
                         {"SortOrder", ++order_},
                         {"Qty", qty},
                         {"PipeID", 1},
                         {"PipeCode", "PD4021"},
                         {"SizeP", "1.2"},
                         {"Size1", "1.2"},
                         {"Inches", 120},
                         {"Feet", 10},
                         {"BundlingInfo", tags},
                         {"LineID", "L" + label},
                         {"Welds", type == SecType::WeldedPiece}};
        // Appended last because Insert sets the fields in order and a later value replaces an
        // earlier one: {"Inches", 3} wins over the 120 above.
        fields.insert(fields.end(), more.begin(), more.end());
        return Insert("Line", fields);
    }

    BuildResult Build() {
        job.Execute("UPDATE Line SET OldID=ID");
        BuildResult result = BuildBundlingLines(db, job, {});
        // Loaded whatever the result says, so after a build that did nothing pieces shows the rows
        // the table already had.
        pieces.Load(job);
        return result;
    }
    /// "label:tag:initials" of each piece, in BundlingLine's order.
    QStringList Tags() const {
        QStringList texts;
        for (const Row& row : pieces.All())
            texts << row.Trimmed(BundlingLine::Label) + ':' + row.Trimmed(BundlingLine::BundlingTag) + ':' +
                         row.Trimmed(BundlingLine::BinLoc);
        return texts;
    }
    QString ListOf(int line) { return job.Scalar("SELECT BundlingInfo FROM Line WHERE ID=?", {line}).ToText(); }
    // Gives positions in pieces.All(), not IDs, which is what SetTag takes.
    std::vector<int> Everything() {
        return pieces.Select(SectionFilter(BundlingSection::All, {}), false, GridOrder::Label);
    }

    // NewJob() runs while the members are set up, so the file exists before the connection opens
    // it and before the constructor inserts rows.
    Connection job{NewJob()};
    BundlingPieces pieces;

private:
    QString NewJob() {
        const QString path = folder.Path("Mill.job");
        // Opened read-only, since every test starts from this shipped database and works in its
        // own copy.
        Connection empty(ShippedFolder() + "JobInit.mdb", OpenMode::ReadOnly);
        CopyDatabase(empty, path);
        return path;
    }
    // Raised before use: the first line gets SortOrder 1, the next 2.
    int order_ = 0;
};

}  // namespace korvel
