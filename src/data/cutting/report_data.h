// The work data of one section of the labels, tallies, cut lists or fabrication report.
#pragma once

#include "data/cutting/work_rows.h"
#include "data/ordering/orderings.h"

namespace korvel {

class Connection;

struct ReportRequest {
    OrderingType type = OrderingType::LabelWeld;
    RowFilter sectionFilter = {};  ///< Of the job's lines, with any extra condition.
    /// A condition in SQL that every line the section filter keeps meets, so that the job's other lines are never
    /// read: a job of 20,000 lines has a few thousand welded pieces. Empty reads every line.
    QString sectionCondition = {};
    RowFilter resultFilter = {};  ///< Of the finished rows.
    bool optimize = false;
    bool weldSectionsFirst = false;
    bool colorGrouping = false;
    bool entryOrder = false;
    bool weldAndMainTogether = false;
    bool tallying = false;
    bool groupLikeItems = false;
    bool onePiecePerLine = false;
    bool copyCustomerPipeCode = false;  ///< For bundling, which shows the shop's own code.
};

struct ReportData {
    Rows rows;  ///< In printing order. OldID is the job's line.
    int pieces = 0;
    bool optimizedOutput = false;
    bool stopped = false;  ///< The program is ending; there are no rows.
};

ReportData PrepareReportData(const TModDB& db, Connection& job, const ReportRequest& request);
/// Only the rows, and never with the customer's pipe code replaced.
Rows PrepareTempStorage(const TModDB& db, Connection& job, ReportRequest request);

/// Pipe typed in by its abbreviation is ordered in whole stock lengths, unless the options count it as loose.
bool IsFullLengthPipe(const Context& context, const Row& line);
/// Gives such a line or piece the stock length of its pipe at the branch, and takes the pipe's size, code and finish
/// from its own size, abbreviation and finish.
void GiveFullLength(const TModDB& db, Row& row, int branch);

/// Each run of pieces of one line becomes its last row, with their quantity.
void GroupLikeItems(const Context& context, Rows& work, bool optimized);
/// Numbers SortOrder by pipe and size. The rows stay where they are: see `ArrangeRows`.
void ResortBySize(const TModDB& db, Rows& work, OrderingType type);

}  // namespace korvel
