/*
 * Turns the lines of a job into one BundlingLine row per piece, and carries tags and weights
 * between the two tables. BuildBundlingLines first renumbers the lines' pipe order, then runs a
 * Build, whose gathering steps fill one shared list of pieces and one running piece number before
 * Store sorts and writes them. Tags make a round trip: a build hands the entries of
 * Line.BundlingInfo out to the pieces, and SaveTagsToLines joins the pieces' tags into that column
 * again. In a piece the same column holds the group text instead, so the list must be read from
 * the line before the piece is changed. LineID is what later ties a piece to its line, for tags
 * and weights alike.
 */
#include "bundling/line_build.h"

#include <map>
#include <set>

#include "bundling/tag_lists.h"
#include "core/bundling_tags.h"
#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/run_flags.h"
#include "core/site_settings.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/cutting/label_data.h"
#include "data/cutting/report_data.h"
#include "data/line_queries.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"

namespace korvel {
namespace {

constexpr char kCopyFailed[] = "There was a problem deleting Orphans in the Bin Location table.\r\nPlease try again.";

// A piece in BundlingLine's columns: those that the piece has, but the key, and the defaults of the others. The
// row is made with all its values at once, since a large job has many thousand pieces of some 170 columns each.
class PieceColumns {
public:
    // The layout is the target table's; the pieces' own layouts are met one by one in Of.
    explicit PieceColumns(LayoutPtr layout) : layout_(std::move(layout)) {}

    Row Of(const Row& piece) {
        // This reference points into sources_, which may move its elements when a new layout is
        // added, so it holds only until the next call of SourcesIn.
        const std::vector<int>& sources = SourcesIn(piece.Columns());
        const std::vector<ColumnInfo>& columns = layout_->Columns();
        std::vector<Value> values;
        values.reserve(columns.size());
        for (std::size_t index = 0; index < columns.size(); ++index) {
            const ColumnInfo& column = columns[index];
            // A negative source index means that the piece lacks the column. The key takes its
            // default even when the piece has one, because that ID belongs to the row the piece
            // was copied from.
            values.push_back(sources[index] >= 0 && !column.isKey ? column.Fit(piece.At(sources[index]))
                                                                  : column.defaultValue);
        }
        return Row(layout_, std::move(values));
    }

private:
    // The pieces come from a few kinds of rows, each with columns of its own.
    const std::vector<int>& SourcesIn(const LayoutPtr& source) {
        // Layouts are compared by pointer, so rows that share one layout object have their columns
        // matched by name once, and a short linear search finds them after that.
        for (const auto& [layout, sources] : sources_)
            if (layout == source)
                return sources;
        return sources_.emplace_back(source, layout_->IndexesIn(*source)).second;
    }

    LayoutPtr layout_;
    std::vector<std::pair<LayoutPtr, std::vector<int>>> sources_;
};

struct PieceCount {
    const char* kind;
    ColumnName sent;
};

class Build {
public:
    // JobHeader is read once, here; when it has no row, an empty Row stands in, so that the
    // members using header_ need no check of their own.
    Build(const TModDB& db, Connection& job, const BuildRequest& request)
        : db_(db),
          context_(db.context),
          job_(job),
          request_(request),
          ordering_(db.Ordering()),
          settings_(SectionSettingsOf(db)),
          header_(job.QueryFirst("SELECT * FROM JobHeader").value_or(Row())) {}

    // The order of the steps matters: each continues the piece numbers of the one before, and the
    // hangers and assemblies must be read after the welds and mains. An Error while gathering ends
    // the run before Store, so BundlingLine is not touched.
    BuildResult Run() {
        context_.progress.SetStatus("Determining Label Order", 1);
        // Set outside Store's transaction, so it stands while the pieces are gathered; Store
        // clears it together with writing the new rows.
        job_.Execute("UPDATE System SET BundlingInProgress=True");
        try {
            GatherLines();
            GatherNipples();
            GatherWeldsAndMains();
            GatherHangersAndAssemblies();
        } catch (const Error&) {
            TimedInfo(context_.prompts,
                      "There was a problem loading data from the job:\r\n" + request_.jobName +
                          "\r\n\r\nPlease send it for review to:\r\n" + context_.site.supportEmail,
                      "Problem reading file");
            return {.unreadable = true};
        }
        context_.progress.SetStatus({}, 2);
        context_.progress.SetStatus({}, 3);
        context_.progress.SetStatus("Presenting", 1);
        return Store();
    }

private:
    using Finish = std::function<void(Row&)>;

    // SortedLabel comes last, to settle the order of lines that the user's ordering leaves equal.
    QString LineOrder() const { return ordering_.OrderByClause(OrderingType::LabelLine, false) + ", SortedLabel"; }

    // The job's lines in `order` that each filter takes, read once for all of them: a large job's Line table is
    // read whole, and most of its lines go to other sections.
    std::vector<Rows> SelectLines(const QString& order, const std::vector<RowFilter>& filters) {
        // The result has one list for each filter, in the filters' order. A line that two filters
        // take is copied into both lists.
        std::vector<Rows> taken(filters.size());
        job_.QueryEach("SELECT * FROM Line ORDER BY " + order, {}, [&](Row line) {
            for (std::size_t kind = 0; kind < filters.size(); ++kind)
                if (filters[kind](line))
                    taken[kind].push_back(line);
        });
        return taken;
    }

    // The scheduler was sent a count of these pieces, and the user is to be told when the job's differs.
    bool ComparesPieceCount(const QString& sentColumn) const {
        return request_.comparePieceCounts && header_.Has(sentColumn);
    }

    void ComparePieceCount(const QString& kind, const QString& sentColumn, int pieces) {
        if (!ComparesPieceCount(sentColumn))
            return;
        // A sent count of 0 or less is taken as nothing sent and gives no message. With 40 sent,
        // 42 pieces are reported and 40 are not.
        const int sent = header_.Get(sentColumn).ToInt();
        if (sent > 0 && sent != pieces)
            TimedMessageSeconds(context_.prompts,
                                kind + " Pieces in job of " + QString::number(pieces) + "\r\n" +
                                    "Do not match pieces sent to ZazAdizi of " + QString::number(sent) +
                                    "\r\n\r\nDone Totals in ZazAdizi will likely be off if you make changes.",
                                "Resending by Korvel should be performed", 15);
    }

    // Lines are counted by quantity, as AddPieces will split them: two lines with Qty 3 and 5 give
    // 8.
    static int QtyTotal(const Rows& lines) {
        int total = 0;
        for (const Row& line : lines)
            total += line[Line::Qty];
        return total;
    }

    bool IsFullLength(const Row& line) const { return IsFullLengthPipe(context_, line); }

    // A pipe entered by its abbreviation ships as a whole length of that pipe.
    void GiveFullLength(Row& piece) const {
        // The code must be copied before the call below, so that PipeCode_Cust keeps the one the
        // piece came with whatever the call writes into the piece.
        piece.Set(Line::PipeCode_Cust, piece.Get(Line::PipeCode));
        korvel::GiveFullLength(db_, piece, context_.job.currentBranchIndex);
    }

    // Each of the line's pieces becomes a row, taking the next tag of the line's list.
    void AddPieces(const Row& line, const QString& group, const Finish& finish) {
        // Read from the line and not from the copy, whose BundlingInfo is overwritten with the
        // group below.
        BundlingTags tags(line[Line::BundlingInfo]);
        // With pieceNumber_ at 10, a line of Qty 3 becomes three rows of Qty 1 with OptSortOrder
        // 11, 12 and 13. A line of Qty 0 gives none.
        for (int piece = 0; piece < line[Line::Qty]; ++piece) {
            // Stopping here leaves pieces_ incomplete. Store looks at the same flag before it
            // commits, so a partial list does not replace the table.
            if (context_.flags.exitRequested)
                return;
            Row copy = line;
            copy.Set(Line::OldID, line[Line::ID]);
            copy.Set(Line::BundlingTag, tags.NextBundlingTag());
            // Read after the tag was taken, so that the bin location is the one kept with that
            // tag.
            copy.Set(Line::BinLoc, tags.BundlingInfoExtra());
            copy.Set(Line::OptSortOrder, ++pieceNumber_);
            copy.Set(Line::BundlingInfo, group);
            copy.Set(Line::Qty, 1);
            // Runs last, so a section's own changes see the fields set above and win over them.
            if (finish)
                finish(copy);
            pieces_.push_back(std::move(copy));
        }
        // Tested once for each line, after its pieces: a line that takes the number from 19 to 22
        // shows nothing.
        if (pieceNumber_ % 20 == 0)
            context_.progress.SetStatus(
                "Gathering data record: " + QString::number(pieceNumber_) + "  Label:" + line.Trimmed(Line::Label), 3);
    }

    void GatherLines() {
        context_.progress.SetStatus("Lines", 2);
        // Fabricated nipples belong here and not to the nipples, whose filters refuse them;
        // without this a nipple would be bundled twice or not at all.
        const auto isLine = [](const Row& line) {
            return (SecTypePipe(line) || line[Line::IsFabbedNipple]) && line[Line::AddFitToID] == 0;
        };
        const Rows lines = std::move(SelectLines(LineOrder(), {isLine}).front());
        // Counted from the lines before any packing, so the comparison does not depend on whether
        // the optimiser is used.
        ComparePieceCount("Line", "LinePieces", QtyTotal(lines));
        const Finish fullLength = [&](Row& piece) {
            if (IsFullLength(piece))
                GiveFullLength(piece);
        };
        if (request_.useOptimize && context_.report.labelOptimize) {
            LabelData data = LineOptSortOrder(db_, job_, {.type = OrderingType::LabelLine, .bundlingTags = true});
            for (Row& piece : data.rows) {
                // pieceNumber_ stays the same throughout this loop and serves as the base: a row
                // that the optimiser placed fifth gets base + 5.
                piece.Set(Line::OptSortOrder, pieceNumber_ + piece[Line::OptSortOrder]);
                piece.Set(Line::BundlingInfo, kGroupLines);
                piece.Set(Line::PipeCode_Cust, piece.Get(Line::PipeCode));
                piece.Set(Line::Qty, 1);
                fullLength(piece);
                pieces_.push_back(std::move(piece));
            }
            // The rows were moved out singly, which leaves the vector's size as it was. After 40
            // packed pieces from a base of 0, the first nipple below gets 41.
            pieceNumber_ += static_cast<int>(data.rows.size());
            // The optimiser packs cut pipe only: the fabricated nipples follow its pieces.
            for (const Row& line : lines)
                if (!SecTypePipe(line))
                    AddPieces(line, kGroupLines, fullLength);
            return;
        }
        for (const Row& line : lines)
            AddPieces(line, kGroupLines, fullLength);
    }

    void GatherNipples() {
        context_.progress.SetStatus("Nipples", 2);
        const QString order = ordering_.OrderByClause(OrderingType::LabelNipple, false) + ", SortedLabel";
        const QStringList nippleAbbrs = db_.Material().NippleAbbrs();
        const bool abbrLoose = context_.report.nippleAbbrLoose;
        // Wider than isNipple: it does not ask for a SizeP and, with the loose setting, also takes
        // lines by their abbreviation. A type 2 or 12 line of Qty 4 with an empty SizeP can thus
        // add 4 to the compared count and no piece to the build.
        const auto counted = [&](const Row& line) {
            return (SecType2Or12(line) || (abbrLoose && AbbrFilter(line, true, nippleAbbrs))) &&
                   !line[Line::IsFabbedNipple] && line[Line::AddFitToID] == 0;
        };
        const auto isNipple = [](const Row& line) {
            return SecType2Or12(line) && !line.Trimmed(Line::SizeP).isEmpty() && !line[Line::IsFabbedNipple] &&
                   line[Line::AddFitToID] == 0;
        };
        const bool compares = ComparesPieceCount("NipplePieces");
        // isNipple must stay first and counted last, since the code below takes them by front()
        // and back(). The second filter is left out when no count will be compared.
        std::vector<Rows> lines =
            SelectLines(order, compares ? std::vector<RowFilter>{isNipple, counted} : std::vector<RowFilter>{isNipple});
        if (compares)
            ComparePieceCount("Nipple", "NipplePieces", QtyTotal(lines.back()));
        for (const Row& line : lines.front())
            AddPieces(line, kGroupNipples, [&](Row& piece) {
                piece.Set(Line::PipeCode_Cust, piece.Get(Line::PipeCode));
                if (IsFullLength(piece))
                    GiveFullLength(piece);
            });
    }

    void GatherWeldsAndMains() {
        context_.progress.SetStatus("Welds and Mains", 2);
        // A copy, which the filter captures by value, so the request carries its own settings and
        // refers to nothing in this object.
        const SectionSettings settings = settings_;
        ReportRequest report{
            .type = OrderingType::LabelWeld,
            .sectionFilter =
                [settings](const Row& line) { return SecType3Or4Filter(line, FabbedNipples::Exclude, settings); },
            .optimize = request_.useOptimize && context_.report.fabOptimizeWelds,
            .weldSectionsFirst = true,
            .colorGrouping = ordering_.OrderingChecked(OrderingTypeName(OrderingType::LabelWeld) + "OrderColor"),
            .copyCustomerPipeCode = true,
        };
        ReportData data = PrepareReportData(db_, job_, report);
        ComparePieceCount("Welded and NonWelded", "WeldedCombinedPieces", data.pieces);
        for (Row& piece : data.rows) {
            // Only the number is set here. BundlingInfo stays as PrepareReportData gave it, and
            // Store sorts by it, so that value decides where these pieces fall among the other
            // groups.
            piece.Set(Line::OptSortOrder, ++pieceNumber_);
            pieces_.push_back(std::move(piece));
        }
    }

    // Both sections are taken from the lines in the same order, after the welds and mains have marked them.
    void GatherHangersAndAssemblies() {
        context_.progress.SetStatus("Hangers", 2);
        // One reading of the table serves both sections: index 0 holds the hangers and index 1 the
        // assemblies, as the filters are listed.
        const std::vector<Rows> lines = SelectLines(
            LineOrder(), {[&](const Row& line) { return SecType6Or7Filter(line, settings_); }, HangerAssemblyFilter});
        ComparePieceCount("Hanger", "HangerPieces", QtyTotal(lines[0]));
        AddHangerPieces(lines[0], kGroupHangers);
        context_.progress.SetStatus("Assembly", 2);
        AddHangerPieces(lines[1], kGroupAssemblies);
    }

    void AddHangerPieces(const Rows& lines, const QString& group) {
        for (const Row& line : lines)
            AddPieces(line, group, [](Row& piece) {
                // PipeCode must go into PipeCode_Cust before Abbr replaces it; in the other order
                // the pipe code would be lost.
                piece.Set(Line::SizeP, piece.Get(Line::Size1));
                piece.Set(Line::PipeCode_Cust, piece.Get(Line::PipeCode));
                piece.Set(Line::PipeCode, piece.Get(Line::Abbr));
            });
    }

    // The last tag given, in the job's entry order. Only the tagged pieces are put in that order, which on a job's
    // first build is none of them.
    QString LastTag() {
        // The view points at rows in pieces_, so this has to run before Store empties them. With
        // no tagged piece the result is an empty string.
        const RowView tagged = SelectRows(
            pieces_, [](const Row& piece) { return !piece.Trimmed(Line::BundlingTag).isEmpty(); },
            "PipeSortOrder, PipeSizeSort, SortOrder, SortedLabel");
        return tagged.empty() ? QString() : tagged.back()->Trimmed(Line::BundlingTag);
    }

    BuildResult Store() {
        // The line and nipple filters have refused such rows already; this holds for what the
        // other sections bring as well. It must come before the views below, which point into
        // pieces_ and would be upset by rows moving.
        std::erase_if(pieces_, [](const Row& piece) { return piece[Line::AddFitToID] >= 1; });
        const QString lastTag = LastTag();
        // The group comes first and the running number second, so the pieces stay in the order
        // they were gathered within each group. The groups compare as text, which puts "99" after
        // "7".
        const RowView order = SelectRows(pieces_, {}, "BundlingInfo, OptSortOrder, SortedLabel");
        context_.progress.SetStatus(" of " + QString::number(order.size()) + " records.", 2);
        PieceColumns columns(job_.TableLayout("BundlingLine"));
        try {
            Transaction transaction(job_);
            job_.Execute("DELETE FROM BundlingLine");
            // Each row is stored as soon as it is made, and let go with its piece, while both are still in the
            // cache: the rows of a large job's pieces are many times its size.
            int stored = 0;
            for (Row* piece : order) {
                // The piece is left as an empty Row, so nothing after this may read pieces_ for
                // its values.
                Row row = columns.Of(std::exchange(*piece, Row()));
                context_.progress.SetStatus(QString::number(++stored));
                row.Set(BundlingLine::Qty, 1);
                row.Set(BundlingLine::LabelSelectQty, 1);
                // A piece that already has a tag counts as sent, one without does not. Assemblies
                // are passed over and keep the value that Of gave them.
                if (row[BundlingLine::SecType] != SecType::Assembly)
                    row.Set(BundlingLine::SentToZazAdizi, !row.Trimmed(BundlingLine::BundlingTag).isEmpty());
                job_.Insert("BundlingLine", row);
            }
            // Leaving without Commit discards the deletion and every row inserted so far.
            if (context_.flags.exitRequested)
                return {};
            // In the same transaction as the rows, so the job cannot be marked up to date while
            // BundlingLine still holds the old pieces.
            job_.Execute("UPDATE System SET CkBundling=False, BundlingInProgress=False");
            transaction.Commit();
        } catch (const ConversionError&) {
            // A piece that does not fit BundlingLine's columns is the program's fault, not the file's: the error filter
            // tells it, and the table is left as it was.
            throw;
        } catch (const std::exception&) {
            ShowInfo(context_.prompts, kCopyFailed, "Problem");
            return {};
        }
        return {true, lastTag};
    }

    // References to the caller's objects: a Build must not outlive them, and BuildBundlingLines
    // uses it only as a temporary.
    const TModDB& db_;
    const Context& context_;
    Connection& job_;
    const BuildRequest& request_;
    const Orderings ordering_;
    const SectionSettings settings_;
    const Row header_;
    // The pieces of all sections in the order gathered. Store works through pointers to these
    // rows, so nothing may be added or removed once its views are made.
    Rows pieces_;
    // The last number given. It runs on from section to section and is not reset.
    int pieceNumber_ = 0;
};

}  // namespace

// An empty table is enough, and CkBundling is then not read. A job whose build yields no pieces is
// therefore stale at every call.
bool BundlingLinesStale(Connection& job) {
    return job.Scalar("SELECT COUNT(*) FROM BundlingLine").ToInt() == 0 ||
           job.Scalar("SELECT CkBundling FROM System").ToBool();
}

BuildResult BuildBundlingLines(const TModDB& db, Connection& job, const BuildRequest& request) {
    const ProgressScope notice(db.context.progress, "Gathering Bundling");
    // Must come before the build, since LastTag sorts by the PipeSortOrder that the pieces copy
    // from their lines. It commits on its own, so the new numbers stay even when the build does
    // not succeed.
    RenumberPipeSortOrder(job);
    return Build(db, job, request).Run();
}

int RegisterBundlingUser(Connection& job, const QString& user) {
    if (!job.HasTable("BundlingUsers"))
        throw Error("Korvel version needs to be updated");
    if (const std::optional<Row> row = job.QueryFirst("SELECT ID FROM BundlingUsers WHERE User=?", {user}))
        return (*row)[BundlingUsers::ID];
    Row row = job.NewRow("BundlingUsers");
    row.Set(BundlingUsers::User, user);
    job.Insert("BundlingUsers", row);
    // Read only after Insert, which gives the new row its ID.
    return row[BundlingUsers::ID];
}

int BundlingUserCount(Connection& job) {
    return job.Scalar("SELECT COUNT(*) FROM BundlingUsers").ToInt();
}

bool CopyWeightsToBundling(Connection& job, BundlingPieces& pieces, bool force, Progress& progress) {
    Rows& rows = pieces.All();
    // A single piece with a weight above 0 is enough to leave all of them alone unless forced.
    const bool weighed = std::ranges::any_of(rows, [](const Row& row) { return row[BundlingLine::Weight] > 0; });
    double total = 0;
    if (!weighed || force) {
        const ProgressScope notice(progress, "Adding weights");
        progress.SetStatus("of " + QString::number(rows.size()) + " entries.", 2);
        // Keyed by the trimmed LineID, and looked up with the piece's trimmed LineID, so padding
        // in either table does not part a piece from its line.
        std::map<QString, double> weights;
        for (const Row& line : job.Query("SELECT LineID, Weight FROM Line"))
            weights[line.Trimmed(Line::LineID)] = line[Line::Weight];
        for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
            progress.SetStatus(QString::number(index + 1));
            const auto weight = weights.find(rows[index].Trimmed(BundlingLine::LineID));
            // A piece whose line is gone keeps the weight it has.
            if (weight == weights.end())
                continue;
            // Only pieces whose weight changes are marked, so a forced run over unchanged weights
            // marks none.
            if (rows[index][BundlingLine::Weight] != weight->second) {
                rows[index].Set(BundlingLine::Weight, weight->second);
                pieces.MarkForWriting(index);
            }
        }
        pieces.Write(job);
    }
    // Summed after the copying, so new weights count in the answer.
    for (const Row& row : rows)
        total += row[BundlingLine::Weight];
    // Three pieces of 0.03 add up to 0.09 and count as no weight; one piece of 12.5 is enough.
    return total > 0.1;
}

// Gives each line the SortOrder of its pipe group. With group 8 at SortOrder 2, a line of PipeID 8
// that has PipeSortOrder 1 is set to 2.
void RenumberPipeSortOrder(Connection& job) {
    std::map<int, int> groupOrder;
    for (const Row& group : job.Query("SELECT ID, SortOrder FROM PipeGroup ORDER BY SortOrder, ID"))
        groupOrder[group[PipeGroup::ID]] = group[PipeGroup::SortOrder];
    // The lines are held in memory, so the updates below do not disturb the order in which they
    // are visited.
    const Rows lines = job.Query("SELECT ID, PipeID, PipeSortOrder FROM Line ORDER BY PipeSortOrder, ID");
    if (lines.empty())
        return;
    Transaction transaction(job);
    // The first line's group has its own place too, which is not 1 once the groups before it were deleted.
    int group = lines.front()[Line::PipeID];
    const auto firstGroup = groupOrder.find(group);
    // A first group that has no PipeGroup row is numbered 1.
    int number = firstGroup != groupOrder.end() ? firstGroup->second : 1;
    for (const Row& line : lines) {
        if (line[Line::PipeID] != group) {
            group = line[Line::PipeID];
            number = groupOrder[group];
        }
        // Lines that already have the right number are not written, so a job in order costs only
        // the two queries.
        if (line[Line::PipeSortOrder] != number)
            job.Execute("UPDATE Line SET PipeSortOrder=? WHERE ID=?", {number, line[Line::ID]});
    }
    transaction.Commit();
}

namespace {

/// The lines of `ids`, whole, so that a section can judge them by any of their columns; a few hundred at a time.
Rows WholeLines(Connection& job, const Params& ids) {
    // Keeps the number of parameters in one statement bounded: 1200 IDs are read as 500, 500 and
    // 200.
    constexpr std::size_t kLinesAtATime = 500;
    Rows lines;
    for (std::size_t first = 0; first < ids.size(); first += kLinesAtATime) {
        const std::size_t count = std::min(kLinesAtATime, ids.size() - first);
        const Params batch(ids.begin() + static_cast<std::ptrdiff_t>(first),
                           ids.begin() + static_cast<std::ptrdiff_t>(first + count));
        // One placeholder for each ID: a batch of 3 gives "IN (?,?,?)". The loop's condition keeps
        // the batch at 1 or more, so the repeat count is never negative, and an empty `ids` runs
        // no query.
        Rows some = job.Query(
            "SELECT * FROM Line WHERE ID IN (?" + QString(",?").repeated(static_cast<qsizetype>(count) - 1) + ")",
            batch);
        std::ranges::move(some, std::back_inserter(lines));
    }
    return lines;
}

}  // namespace

void SaveTagsToLines(Connection& job, const Rows& pieces, const RowFilter& section, Progress& progress) {
    const ProgressScope notice(progress, "Saving Bundling");
    // A line belongs to the section by its pieces, as the window shows them: a pipe entered by its abbreviation
    // has a size only as a piece. Only a line without pieces is taken by its own values.
    struct Tagged {
        QString tag;
        // Points into the caller's `pieces`, which stay unchanged for the whole call.
        const Row* piece;
    };
    std::vector<Tagged> ordered;
    // The LineIDs of pieces that the section does not take. Their lines are left alone below,
    // unless another piece of the same line is in the section.
    std::set<QString> elsewhere;
    for (const Row& piece : pieces)
        if (section(piece))
            ordered.push_back({piece.Trimmed(BundlingLine::BundlingTag), &piece});
        else
            elsewhere.insert(piece.Trimmed(BundlingLine::LineID));
    // Tags compare as text, so "B10" comes before "B2", and pieces with equal tags keep the order
    // they came in. This order is the one in which tags join each line's list.
    std::ranges::stable_sort(ordered, {}, &Tagged::tag);
    std::map<QString, QString> lists;
    const QString count = QString::number(ordered.size());
    int number = 0;
    for (const auto& [tag, piece] : ordered) {
        progress.SetStatus("Saving Tag: " + tag, 2);
        progress.SetStatus(QString::number(++number) + " of " + count, 3);
        // The first piece of a line starts its list empty, so the result is built from the pieces
        // alone and the line's former list is not added to.
        QString& list = lists[piece->Trimmed(BundlingLine::LineID)];
        list = AddTagToList(list, tag, piece->Trimmed(BundlingLine::BinLoc));
    }
    Transaction transaction(job);
    const auto save = [&](const Row& line, const QString& wanted) {
        if (line[Line::BundlingInfo] != wanted)
            job.Execute("UPDATE Line SET BundlingInfo=? WHERE ID=?", {wanted, line[Line::ID]});
    };
    // Most lines have pieces, and need only their tag lists read; the others are read whole for the section.
    Params unpieced;
    // A line is settled by the first case that fits: a piece in the section gives it the new list,
    // a piece only elsewhere leaves it as it is, and no piece at all puts it aside for the section
    // to judge.
    for (const Row& line : job.Query("SELECT ID, LineID, BundlingInfo FROM Line")) {
        const QString lineId = line.Trimmed(Line::LineID);
        if (const auto list = lists.find(lineId); list != lists.end())
            save(line, list->second);
        else if (!elsewhere.contains(lineId))
            unpieced.push_back(line.Get(Line::ID));
    }
    // These lines have no piece left to hold a tag, so the ones the section takes lose their old
    // list; otherwise the next build would hand those tags out again.
    for (const Row& line : WholeLines(job, unpieced))
        if (section(line))
            save(line, {});
    transaction.Commit();
}

}  // namespace korvel
