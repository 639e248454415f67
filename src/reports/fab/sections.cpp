#include "reports/fab/sections.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/section_filters.h"
#include "data/cutting/label_data.h"
#include "data/cutting/report_data.h"
#include "data/line_queries.h"
#include "data/mod_db.h"
#include "platform/db/connection.h"
#include "schema/job.h"

namespace korvel {
namespace {

constexpr char kEntryOrder[] = "PipeMaxLength, PipeSortOrder, SortOrder, ID";

bool InPass(const Row& line, bool split, bool nearEnd) {
    if (!split)
        return true;
    return nearEnd ? line[Line::BadNCOutlets] || line[Line::AddFitToID] != 0 : !line[Line::BadNCOutlets];
}

class Gathering {
public:
    Gathering(const TModDB& db, Connection& job, const SectionChoices& choices)
        : db_(db),
          report_(db.context.report),
          job_(job),
          choices_(choices),
          ordering_(CutListOrdering::Of(db)),
          split_(HasNearEndPass(db, job, choices)) {}

    std::vector<SectionPass> Run() {
        if (choices_.lines)
            AddPasses(FabSection::LineCutList);
        if (choices_.mainsNonWelded)
            AddMains();
        if (choices_.weldsAndMains)
            AddPasses(FabSection::MainCutList);
        return std::move(passes_);
    }

private:
    void AddPasses(FabSection section) {
        for (const bool nearEnd : {false, true}) {
            if (nearEnd && !split_)
                break;
            Rows rows = section == FabSection::LineCutList ? LineRows(nearEnd) : WeldMainRows(nearEnd);
            if (!rows.empty())
                passes_.push_back({section, nearEnd, std::move(rows)});
        }
        // The main sections say that they have nothing, on a page of their own.
        if (section == FabSection::MainCutList && (passes_.empty() || passes_.back().section != section))
            passes_.push_back({section, false, {}});
    }

    /// In the fabrication report's own order of welds and mains.
    void AddMains() {
        const SectionSettings settings = SectionSettingsOf(db_);
        const auto kind = [settings](const Row& line) {
            return SecType4Filter(line, FabbedNipples::Exclude, settings);
        };
        const bool optimize = report_.fabReportOptimizeWelds && db_.context.roles.HasRole();
        Rows rows = PrepareTempStorage(db_, job_,
                                       {.type = OrderingType::ReportWeld,
                                        .sectionFilter = kind,
                                        .resultFilter = kind,
                                        .optimize = optimize,
                                        .colorGrouping = !report_.colorFabIgnoreWeld,
                                        .entryOrder = report_.entryOrderOverride,
                                        .weldAndMainTogether = choices_.combineFabWeldMain,
                                        .groupLikeItems = true});
        passes_.push_back({FabSection::MainNonWelded, false, std::move(rows)});
    }

    Rows LineRows(bool nearEnd) const {
        const auto wanted = [&](const Row& line) { return SecTypePipe(line) && InPass(line, split_, nearEnd); };
        if (ordering_.optimizeLines && !report_.entryOrderOverride) {
            Rows copies = PrepareLabelsData(db_, job_, {}).rows;
            ArrangeRows(copies, wanted, "OptSortOrder");
            GroupLikeItems(db_.context, copies, true);
            return copies;
        }
        const QString order = report_.entryOrderOverride
                                  ? QString(kEntryOrder)
                                  : db_.Ordering().OrderByClause(ordering_.lineType, ordering_.optimizeLines);
        Rows rows = job_.Query("SELECT * FROM Line ORDER BY " + order);
        std::erase_if(rows, [&](const Row& line) { return !wanted(line); });
        return rows;
    }

    Rows WeldMainRows(bool nearEnd) const {
        const SectionSettings settings = SectionSettingsOf(db_);
        const auto kind = [settings](const Row& line) {
            return SecType3Or4Filter(line, FabbedNipples::Exclude, settings);
        };
        return PrepareTempStorage(
            db_, job_,
            {.type = ordering_.weldType,
             .sectionFilter = [&](const Row& line) { return kind(line) && InPass(line, split_, nearEnd); },
             .resultFilter = kind,
             .optimize = ordering_.optimizeWelds,
             .weldSectionsFirst = true,
             .colorGrouping = !ordering_.ignoreWeldColor,
             .entryOrder = report_.entryOrderOverride,
             .weldAndMainTogether = choices_.combineWeldMain,
             .groupLikeItems = true});
    }

    const TModDB& db_;
    const ReportOptions& report_;
    Connection& job_;
    const SectionChoices& choices_;
    const CutListOrdering ordering_;
    const bool split_;
    std::vector<SectionPass> passes_;
};

}  // namespace

CutListOrdering CutListOrdering::Of(const TModDB& db) {
    const ReportOptions& report = db.context.report;
    // Only those who answer for the shop's cutting may have it optimised.
    const bool mayOptimize = db.context.roles.HasRole();
    CutListOrdering ordering;
    if (report.lineCutListLabelOrdering) {
        ordering.lineType = OrderingType::LabelLine;
        ordering.optimizeLines = report.labelOptimize;
    } else {
        ordering.optimizeLines = report.reportOptimize;
    }
    if (report.cutListLabelOrdering) {
        ordering.weldType = OrderingType::LabelWeld;
        ordering.optimizeWelds = report.fabOptimizeWelds;
        ordering.ignoreWeldColor = report.colorTallyIgnoreWeld;
    } else {
        ordering.optimizeWelds = report.fabReportOptimizeWelds;
        ordering.ignoreWeldColor = report.colorFabIgnoreWeld;
    }
    ordering.optimizeLines &= mayOptimize;
    ordering.optimizeWelds &= mayOptimize;
    return ordering;
}

bool HasNearEndPass(const TModDB& db, Connection& job, const SectionChoices& choices) {
    return db.context.job.minWeld6 && (choices.weldsAndMains || choices.combineWeldMain) &&
           !db.context.report.entryOrderOverride &&
           job.QueryFirst("SELECT ID FROM Line WHERE Welds AND BadNCOutlets").has_value();
}

std::vector<SectionPass> GatherSections(const TModDB& db, Connection& job, const SectionChoices& choices) {
    return Gathering(db, job, choices).Run();
}

bool RecordsPages(const SectionChoices& choices) {
    return choices.mainsNonWelded;
}

void WritePageMarks(Connection& job, const std::map<int, int>& pages) {
    Transaction transaction(job);
    job.Execute("UPDATE Line SET FabPage=0");
    for (const auto& [line, page] : pages)
        job.Execute("UPDATE Line SET FabPage=? WHERE ID=?", {page, line});
    job.Execute("UPDATE FabReport SET Tracked=?", {!pages.empty()});
    transaction.Commit();
}

void ResetReportMarks(Connection& job, bool clearPages) {
    Transaction transaction(job);
    job.Execute(clearPages ? "UPDATE Line SET OldID=ID, Labeled=False, FabPage=0"
                           : "UPDATE Line SET OldID=ID, Labeled=False");
    if (clearPages)
        job.Execute("UPDATE FabReport SET Tracked=False");
    transaction.Commit();
}

}  // namespace korvel
