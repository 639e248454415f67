#include "labels/ui/tally_report.h"

#include <QDate>
#include <QLocale>

#include "core/context.h"
#include "core/folders.h"
#include "core/job_numbers.h"
#include "core/output_state.h"
#include "core/outside_databases.h"
#include "core/program_info.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "core/sizes.h"
#include "core/time_logs.h"
#include "core/ui/user_bitmap.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/outlet_description.h"
#include "data/catalogue/outlet_lookups.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/worktable/material_passes.h"
#include "labels/tally/job_schedule.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/clock.h"
#include "platform/system/progress.h"
#include "platform/system/scoped.h"
#include "schema/job.h"
#include "tessellib/dates.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr double kFontSize = 12;
constexpr char kFontName[] = "Arial";
constexpr int kRowSet = 2;
/// The stick count of a hanger group that is no rod.
constexpr int kNotRod = -999;
/// A row this near the top of the page is the first on it.
constexpr double kPageTop = 1.2;
const QColor kBlue(Qt::blue);

bool IsPipeSection(TallyKind kind) {
    return kind == TallyKind::LinePipe || kind == TallyKind::WeldPipe || kind == TallyKind::WeldMainPipe ||
           kind == TallyKind::MainPipe;
}

bool IsWeldOrMain(TallyKind kind) {
    return kind == TallyKind::WeldPipe || kind == TallyKind::WeldMainPipe || kind == TallyKind::MainPipe;
}

bool IsNippleSection(TallyKind kind) {
    return kind == TallyKind::Nipples || kind == TallyKind::NipplesGxG;
}

bool IsBagging(TallyKind kind) {
    return kind == TallyKind::NippleBagging || kind == TallyKind::NippleGxGBagging;
}

bool IsHangerSection(TallyKind kind) {
    return kind == TallyKind::Hangers || kind == TallyKind::HangerRod || kind == TallyKind::HangerMatl ||
           kind == TallyKind::HangerMaster;
}

/// A fitting that is added onto a piece is counted with the piece, except where fittings are what is listed.
bool SkipsAddedFittings(TallyKind kind) {
    return IsPipeSection(kind) || IsNippleSection(kind) || IsBagging(kind) || kind == TallyKind::Vorlet ||
           kind == TallyKind::Assembly;
}

/// Upper case, as the colour codes are compared.
bool SameColor(const QString& a, const QString& b) {
    return a.toUpper() == b.toUpper();
}

}  // namespace

class TallyReport::Pages {
public:
    Pages(const TModDB& db, Connection& job, TallySetup setup, std::vector<ScrapGroup>& scrap)
        : db_(db),
          context_(db.context),
          report_(db.context.report),
          job_(job),
          setup_(std::move(setup)),
          settings_(setup_.settings),
          data_(db, job, settings_),
          scrap_(scrap),
          header_(job.QueryFirst("SELECT * FROM JobHeader").value_or(job.NewRow("JobHeader"))),
          other_(job.QueryFirst("SELECT * FROM JobOther").value_or(job.NewRow("JobOther"))) {
        projectName_ = header_.Trimmed(JobHeader::Project_Name);
        jobNumber_ = JobNumberWithHybrid(header_, other_);
        timeFooter_ = db.Branches().BranchTallyFooter(header_.Trimmed(JobHeader::Warehouse));
        titleShift_ = context_.output.outputSpanish ? 1.5 : 0;
        pipeCodeField_ = Line::PipeCode;
        if (setup_.labelOrder) {
            labelSections_ = LabelOrderSections(db, job, *setup_.labelOrder);
            section_ = 0;
            return;
        }
        lastTrace_ = context_.clock.Now();
        Trace("PrintTallys start ");
        sections_ = Passes();
        if (!sections_.empty())
            Open(0);
    }

    void Print(Report& report) {
        if (setup_.labelOrder)
            return PrintLabelOrder(report);
        if (section_ < 0)
            return;
        if (kind_ == TallyKind::Schedule)
            PrintSchedule(report);
        else
            PrintRows(report);
        for (int next = section_ + 1; next < static_cast<int>(sections_.size()); ++next) {
            const bool noRoom = report.y + 6 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom;
            const Pass& pass = sections_[static_cast<std::size_t>(next)];
            const bool carried = std::exchange(pendingNewPage_, false);
            Trace("Completed " + SectionWord(kind_) + " section  ");
            Open(next);
            if (kind_ == TallyKind::Schedule) {
                if (noRoom || pass.newPage) {
                    report.NewPage();
                } else {
                    report.NewLine();
                    Heading(report);
                }
                PrintSchedule(report);
                continue;
            }
            if (rows_.empty()) {
                // A hanger or assembly section that has nothing hands its new page on to the next one.
                pendingNewPage_ = (IsHangerSection(kind_) || kind_ == TallyKind::Assembly) && (pass.newPage || carried);
                continue;
            }
            const bool ownPage = kind_ == TallyKind::HangerMatl || kind_ == TallyKind::HangerMaster;
            if (noRoom || pass.newPage || pass.optimizedPass || carried || ownPage) {
                report.NewPage();
            } else if (kind_ != TallyKind::Assembly) {
                report.NewLine();
                Heading(report);
            }
            if (kind_ == TallyKind::HangerRod) {
                report.ClearTabs();
                report.NewLine();
                report.Print(QString(24, ' ') + Word("Rod Lengths") + "  (" + Word("Qty is number of pieces") + ")");
                report.NewLine(2);
                RestoreRowSet(report);
            }
            PrintRows(report);
        }
        Trace("Completed " + SectionWord(kind_) + " section  ");
        // The weights follow everything else, the schedule's job total included.
        if (setup_.weights)
            PrintWeights(report);
        context_.progress.SetStatus("  Preparing report");
    }

    void PrintWeights(Report& report) {
        context_.progress.SetStatus("  Processing Weights");
        weights_ = setup_.weights();
        if (!weights_.failure.isEmpty()) {
            missing_ << "Weights: " + weights_.failure;
            return;
        }
        weightPages_ = true;
        if (setup_.weightsNewPage) {
            report.NewPage();
        } else {
            report.NewLine();
            weights_.title(report);
        }
        weights_.print(report);
        context_.progress.SetStatus({}, 3);
    }

    void Header(Report& report) {
        if (weightPages_) {
            context_.progress.SetStatus("Processing Weight Tally report");
            return weights_.header(report);
        }
        if (section_ < 0)
            return;
        JobBlock(report);
        if (setup_.labelOrder)
            LabelOrderHeading(report);
        else
            Heading(report);
    }

    bool LabelOrder() const { return setup_.labelOrder.has_value(); }

    /// Each stage of the run, with the milliseconds since the one before.
    void Trace(const QString& text) {
        const QDateTime now = context_.clock.Now();
        WriteTimeLog(context_, LogTime(context_) + "  " + text + QString::number(lastTrace_.msecsTo(now)) + " msec");
        lastTrace_ = now;
    }

    void Footer(Report& report) {
        if (weightPages_)
            return weights_.footer(report);
        if (timeFooter_) {
            report.y = report.PageHeight() - report.margins.bottom + 0.25;
            report.PrintAt(report.margins.left,
                           "START TIME ___________________________   STOP TIME ___________________________");
        }
        report.SetTabs({{5.5}});
        const QString signOff = pageInspected_ ? "   * ________ " + Word("Inspected") : QString();
        pageInspected_ = false;
        report.SetFont(kFontName, 6);
        report.PrintFooter(Word("Page") + " " + QString::number(report.PageNumber()));
        report.SetFont(kFontName, kFontSize);
        report.Print(signOff);
        report.SetFont(kFontName, 6);
        report.PrintAt(7.4, context_.program.appTitle + " " + context_.program.FullVersion());
        report.SetFont(kFontName, kFontSize);
        report.PrintAt((report.margins.left + report.PageWidth() - report.margins.right) / 2,
                       header_.Trimmed(JobHeader::CompanyName), Justify::Center);
    }

private:
    struct Pass {
        TallyKind kind;
        bool newPage = false;
        bool optimizedPass = false;  ///< The second of "both optimised and not".
    };

    std::vector<Pass> Passes() const {
        std::vector<Pass> passes;
        for (const TallyChoice& choice : setup_.kinds) {
            passes.push_back({choice.kind, choice.newPage && !passes.empty()});
            const bool optimizable = choice.kind == TallyKind::LinePipe || IsWeldOrMain(choice.kind);
            if (setup_.bothOptimizedAndNot && optimizable)
                passes.push_back({choice.kind, true, true});
        }
        return passes;
    }

    // ---- Sections --------------------------------------------------------------------------------------------

    void Open(int index) {
        const Pass& pass = sections_[static_cast<std::size_t>(index)];
        section_ = index;
        kind_ = pass.kind;
        if (setup_.bothOptimizedAndNot) {
            if (kind_ == TallyKind::LinePipe)
                settings_.labelOptimize = pass.optimizedPass;
            else if (IsWeldOrMain(kind_))
                settings_.fabOptimizeWelds = pass.optimizedPass;
        }
        context_.progress.SetStatus(ProcessingText(kind_));
        data_.Use(settings_);
        rowsByOldId_.reset();
        try {
            rows_ = data_.Gather(kind_);
        } catch (const DatabaseError& error) {
            // The other sections still print; the user is told which one is missing.
            rows_.clear();
            missing_ << ProcessingText(kind_).mid(QString("Processing ").size()) + ": " + MessageOf(error);
        }
        ResetRowState();
        if (!rows_.empty())
            PrimeBuffers(rows_.front());
    }

    void ResetRowState() {
        groupKey_ = "FIRST";
        groupColor_ = "xx";
        prevListNoFinish_ = "xx";
        groupSize_ = "-1";
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupFullLengths_ = 0;
        groupInches_ = 0;
        stickInches_ = 0;
        itemLineCount_ = 0;
        prevListNo_ = "xx";
        prevAbbr_.clear();
        prevPartName_.clear();
        prevSizeText_.clear();
    }

    void PrimeBuffers(const Row& first) {
        if (IsNippleSection(kind_))
            groupGrooved_ = first[Line::IsGrvNip];
        if (IsWeldOrMain(kind_)) {
            tallyPieces_ = first[Line::TallyPcs];
            currentLabelOptId_ = first[Line::LabelOptID];
        }
    }

    bool Optimized() const {
        return kind_ == TallyKind::LinePipe ? settings_.labelOptimize : settings_.fabOptimizeWelds;
    }
    bool ColorGrouping() const {
        if (kind_ == TallyKind::LinePipe || kind_ == TallyKind::LineFittings || kind_ == TallyKind::Vorlet)
            return settings_.colorGroupLines;
        if (IsNippleSection(kind_) || kind_ == TallyKind::NippleFittings)
            return settings_.colorGroupNipples;
        return settings_.colorGroupWelds;
    }

    void PrintRows(Report& report) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            if (i > 0 && SkipsAddedFittings(kind_) && rows_[i][Line::AddFitToID] != 0)
                continue;
            next_ = i + 1 < rows_.size() ? &rows_[i + 1] : nullptr;
            RowPrologue(report);
            PrintRow(report, rows_[i]);
        }
        next_ = nullptr;
        PrintLastGroup(report);
        if (kind_ == TallyKind::LinePipe || kind_ == TallyKind::LineFittings)
            pageInspected_ = true;
    }

    void RowPrologue(Report& report) {
        const int lines = settings_.colorGroupLines ? 2 : 1;
        if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        RestoreRowSet(report);
    }

    static void RestoreRowSet(Report& report) {
        report.RestoreFont(kRowSet);
        report.RestoreTabs(kRowSet);
    }

    void PrintRow(Report& report, const Row& row) {
        switch (kind_) {
            case TallyKind::LinePipe: return BranchlineRow(report, row);
            case TallyKind::WeldPipe:
            case TallyKind::WeldMainPipe:
            case TallyKind::MainPipe: return WeldMainRow(report, row);
            case TallyKind::Nipples:
            case TallyKind::NipplesGxG: return NippleRow(report, row);
            case TallyKind::LineFittings:
            case TallyKind::NippleFittings:
            case TallyKind::Vorlet: return ListNumberRow(report, row);
            case TallyKind::WeldFittings:
            case TallyKind::MainFittings: return FittingRow(report, row);
            case TallyKind::WeldOutlets: return OutletRow(report, row);
            case TallyKind::NippleBagging:
            case TallyKind::NippleGxGBagging: return BaggingRow(report, row);
            case TallyKind::Hangers:
            case TallyKind::HangerRod:
            case TallyKind::HangerMatl:
            case TallyKind::Assembly: return HangerRow(report, row);
            case TallyKind::HangerMaster: return MasterBlock(report, row);
            case TallyKind::Plastic: return PlasticRow(report, row);
            case TallyKind::Schedule: return;
        }
    }

    void PrintLastGroup(Report& report) {
        switch (kind_) {
            case TallyKind::LinePipe: return PipeGroupLine(report, PipeLine::Branchline);
            case TallyKind::WeldPipe:
            case TallyKind::WeldMainPipe: return PipeGroupLine(report, PipeLine::LastWeld);
            case TallyKind::MainPipe: return PipeGroupLine(report, PipeLine::LastMain);
            case TallyKind::Nipples:
            case TallyKind::NipplesGxG: return NippleLine(report);
            case TallyKind::LineFittings:
            case TallyKind::NippleFittings:
            case TallyKind::WeldFittings:
            case TallyKind::MainFittings:
            case TallyKind::WeldOutlets: return ItemLine(report);
            case TallyKind::Vorlet: return VorletLine(report);
            case TallyKind::NippleBagging:
            case TallyKind::NippleGxGBagging: return BaggingLine(report);
            case TallyKind::Hangers:
            case TallyKind::HangerRod:
            case TallyKind::HangerMatl:
            case TallyKind::Assembly:
            case TallyKind::HangerMaster: return HangerLine(report);
            case TallyKind::Plastic: return PlasticLine(report);
            case TallyKind::Schedule: return;
        }
    }

    // ---- Pipe rows -------------------------------------------------------------------------------------------

    QString CodeText(const Row& row) const { return row.Trimmed(pipeCodeField_); }

    float PieceLength(const Row& row) const {
        if (db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)))
            return row[Line::Inches];
        return FeetAndInches(row);
    }
    float FeetAndInches(const Row& row) const {
        return CloseNippleLength(row.Get(Line::Feet), VarToQuarterText(row.Get(Line::sInch), context_.fractionMode),
                                 context_.fractionMode);
    }
    double StockInches() const { return db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_) * 12; }

    void CountPieces(const Row& row) {
        const double stock = StockInches();
        for (int unit = 0; unit < row[Line::Qty]; ++unit) {
            const float length = PieceLength(row);
            ++groupPieces_;
            groupInches_ += length;
            stickInches_ += length;
            if (stock < stickInches_) {
                ++groupLengths_;
                stickInches_ = FeetAndInches(row);
            }
            if (report_.fullLengthPipeNoScrap && FeetAndInches(row) == static_cast<float>(stock))
                ++groupFullLengths_;
        }
    }

    void RefreshPipeKeys(const Row& row) {
        groupKey_ = row.Trimmed(Line::PipeFinish) + CodeText(row);
        groupFinishAbbr_ = row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr);
        groupPipeCode_ = row.Trimmed(Line::PipeCode);
        groupSize_ = row.Trimmed(Line::SizeP);
        groupPipeFinish_ = row.Trimmed(Line::PipeFinish);
        groupPipeCodeText_ = CodeText(row);
        groupColor_ = row.Trimmed(Line::ColorCode);
        groupEndOp_ = row.Trimmed(Line::EndOp);
    }

    void ColorLine(Report& report, const Row& row, bool leadingTab) {
        report.Print((leadingTab ? "\t" : "") + Word("Color") + ": " + Word(row.Trimmed(Line::ColorCode)));
        report.NewLine();
    }

    void PipeGroupHeader(Report& report, const Row& row) {
        const bool byColor = ColorGrouping();
        if (groupKey_ != "FIRST") {
            report.NewLine();
            if (byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))
                ColorLine(report, row, true);
        } else if (byColor) {
            ColorLine(report, row, true);
        }
        report.ResetTabs();
        Cell(report, Word(row.Trimmed(Line::PipeFinish)));
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(row.Trimmed(Line::PipeCode).left(8), settings_.branch));
    }

    bool ContinuesPipeGroup(const Row& row) const {
        if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ || row.Trimmed(Line::SizeP) != groupSize_)
            return false;
        if (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))
            return false;
        return !db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)) ||
               row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr) == groupFinishAbbr_;
    }

    void BranchlineRow(Report& report, const Row& row) {
        bool line = false;
        bool header = false;
        const bool added = row[Line::AddFitToID] != 0;
        if (!ContinuesPipeGroup(row)) {
            if (groupKey_ == "FIRST") {
                header = true;
                report.NewLine();
            } else if (db_.Parts().IsPipeAbbr(row.Trimmed(Line::Abbr)) &&
                       row.Trimmed(Line::Finish) + row.Trimmed(Line::Abbr) != groupFinishAbbr_) {
                header = line = true;
            } else if ((row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ ||
                        (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_))) &&
                       !added) {
                header = line = true;
            } else if (row.Trimmed(Line::SizeP) != groupSize_ && !added) {
                line = true;
            }
            if (added)
                header = line = false;
            if (header)
                tallyRackId_ = row[Line::LabelRackID];
            if (line)
                PipeGroupLine(report, PipeLine::Branchline);
            if (header)
                PipeGroupHeader(report, row);
            if (!added)
                RefreshPipeKeys(row);
        }
        if (row[Line::Inches] > 0.01 && !row.Trimmed(Line::SizeP).isEmpty()) {
            if (!added) {
                tallyPieces_ = row[Line::TallyPcs];
                currentLabelOptId_ = row[Line::LabelOptID];
            }
            CountPieces(row);
        }
    }

    void WeldMainRow(Report& report, const Row& row) {
        if (row[Line::Inches] <= 0.01 || row.Trimmed(Line::SizeP).isEmpty())
            return;
        const bool added = row[Line::AddFitToID] != 0;
        if (!ContinuesPipeGroup(row) || report.y < kPageTop) {
            bool line = false;
            bool header = false;
            if (groupKey_ == "FIRST") {
                header = true;
                report.NewLine();
            } else if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_) {
                header = line = true;
            } else if (ColorGrouping() && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)) {
                header = line = true;
            } else if (row.Trimmed(Line::SizeP) != groupSize_) {
                line = true;
            }
            if (added)
                header = line = false;
            // A group that goes on over the page says again what it is.
            if (!header && report.y < kPageTop)
                PipeGroupHeader(report, row);
            if (line)
                PipeGroupLine(report, PipeLine::WeldMain);
            if (header)
                PipeGroupHeader(report, row);
            RefreshPipeKeys(row);
        }
        if (added)
            return;
        if (settings_.fabOptimizeWelds && row[Line::LabelOptID] != currentLabelOptId_) {
            tallyPieces_ = row[Line::TallyPcs];
            currentLabelOptId_ = row[Line::LabelOptID];
        }
        CountPieces(row);
    }

    enum class PipeLine { Branchline, WeldMain, LastWeld, LastMain };

    void PipeGroupLine(Report& report, PipeLine which) {
        const bool optimized = which == PipeLine::Branchline ? settings_.labelOptimize : settings_.fabOptimizeWelds;
        const bool withScrap = optimized && settings_.withScrap;
        if (groupPieces_ == 0)
            return;
        // A group that the optimiser gave no sticks is counted as it was cut, rather than added to the next.
        if (withScrap && tallyPieces_ == 0)
            tallyPieces_ = groupLengths_;
        if (which == PipeLine::Branchline || which == PipeLine::WeldMain) {
            context_.progress.SetStatus((which == PipeLine::Branchline ? "Branchline tally reporting, item "
                                                                       : "Welds and Mains tally reporting, item ") +
                                            QString::number(++itemCount_),
                                        3);
        }
        report.ResetTabs();
        Cell(report, {});
        Cell(report, {});
        Cell(report, DecimalSizeToNominalBlank(groupSize_));
        Cell(report, QString::number(groupPieces_));
        Cell(report, LengthText(groupInches_));
        const double stockFeet = db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_);
        if (optimized) {
            if (which == PipeLine::Branchline && settings_.rackDividers)
                tallyPieces_ = groupLengths_;
            Cell(report, QString::number(tallyPieces_));
            if (withScrap) {
                const ScrapFigures scrap = ScrapOf(stockFeet, tallyPieces_, groupInches_);
                Cell(report, QString::number(scrap.feet));
                Cell(report, QString::number(scrap.percent));
                scrap_.push_back({.kind = which == PipeLine::Branchline ? ScrapKind::Line : ScrapKind::MainWeld,
                                  .pipeCode = groupPipeCode_,
                                  .pipeCodeText = groupPipeCodeText_,
                                  .sizeP = groupSize_,
                                  .finish = groupPipeFinish_,
                                  .pieces = groupPieces_,
                                  .inches = groupInches_,
                                  .lengths = tallyPieces_,
                                  .scrapFeet = scrap.feet,
                                  .scrapPercent = scrap.percent});
            }
            tallyPieces_ = 0;
        } else {
            Cell(report, QString::number(ApproximateLengths(stockFeet, which)));
        }
        report.NewLine();
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupFullLengths_ = 0;
        groupInches_ = 0;
        stickInches_ = 0;
    }

    int ApproximateLengths(double stockFeet, PipeLine which) const {
        const int fewest = std::min(groupPieces_, groupLengths_);
        // Special pipe without a stock length is counted by its pieces.
        if (stockFeet <= 0)
            return fewest;
        const float factor =
            std::max(1.0f, static_cast<float>(TextToFloatParsed(report_.exportFabScrap) / 100 + 1 - 0.001f));
        const float span = (groupPieces_ - 1) * report_.fabCutWidth + groupInches_;
        const bool noScrap = db_.Pipes().IsPipeNoScrap(groupPipeCodeText_);
        const bool spans = span / 12 > stockFeet && !noScrap;
        if (which == PipeLine::LastWeld) {
            if (!spans)
                return fewest;
            const int whole =
                static_cast<int>(CeilToTenth(static_cast<float>(groupInches_ / 12 * factor / stockFeet + 0.001)));
            return std::max(whole, groupLengths_);
        }
        const int approximate =
            static_cast<int>(CeilToTenth(static_cast<float>((groupInches_ - stockFeet * groupFullLengths_ * 12) / 12 *
                                                            factor / stockFeet)) +
                             0.001) +
            groupFullLengths_;
        const bool more =
            spans && approximate > groupLengths_ && (which != PipeLine::LastMain || approximate < groupPieces_);
        return more ? std::min(approximate, groupPieces_) : fewest;
    }

    // ---- Nipple rows -----------------------------------------------------------------------------------------

    void NippleRow(Report& report, const Row& row) {
        const QString color = row.Trimmed(Line::ColorCode);
        const bool byColor = ColorGrouping();
        const bool continues = row.Trimmed(Line::NippleFinishTally) == prevListNoFinish_ &&
                               row.Trimmed(Line::SizeN) == groupSize_ && row[Line::NippleInches] == groupInches_ &&
                               (!byColor || SameColor(color, groupColor_)) && groupKey_ != "FIRST" &&
                               report.y >= kPageTop;
        if (!continues) {
            bool line = false;
            bool header = false;
            if (groupKey_ == "FIRST")
                header = true;
            else if (!SameColor(color, groupColor_))
                header = line = true;
            else if (row.Trimmed(Line::SizeN) != groupSize_ ||
                     row.Trimmed(Line::NippleFinishTally) != prevListNoFinish_ || FeetAndInches(row) != groupInches_)
                line = true;
            if (row[Line::AddFitToID] != 0)
                header = line = false;
            if (!header && report.y < kPageTop && byColor) {
                if (groupKey_ == "FIRST") {
                    ColorLine(report, row, false);
                } else if (!SameColor(color, groupColor_)) {
                    report.NewLine();
                    ColorLine(report, row, false);
                }
            }
            if (line)
                NippleLine(report);
            if (header && byColor) {
                if (groupKey_ == "FIRST") {
                    ColorLine(report, row, false);
                } else if (!SameColor(color, groupColor_)) {
                    report.NewLine();
                    ColorLine(report, row, false);
                }
            }
            if (row[Line::IsGrvNip] != groupGrooved_) {
                report.NewLine();
                report.PrintAt(report.margins.left, Word("Grooved Nipples"));
                report.NewLine();
                RestoreRowSet(report);
            }
            if (row[Line::AddFitToID] == 0) {
                prevListNoFinish_ = row.Trimmed(Line::NippleFinishTally);
                groupInches_ = row[Line::NippleInches];
                groupKey_ = row.Trimmed(Line::PipeFinish);
                groupPipeCode_ = row.Trimmed(Line::PipeCode);
                groupSize_ = row.Trimmed(Line::SizeN);
                groupPipeFinish_ = row.Trimmed(Line::PipeFinish);
                groupPipeCodeText_ = CodeText(row);
                groupColor_ = color;
                groupEndOp_ = row.Trimmed(Line::EndOp);
                groupGrooved_ = row[Line::IsGrvNip];
                nippleAbbr_ = row.Trimmed(Line::Abbr);
                nippleListNo_ = row.Trimmed(Line::ListNo);
            }
        }
        if (row[Line::AddFitToID] == 0 && row[Line::Qty] > 0)
            groupPieces_ += row[Line::Qty];
    }

    void NippleLine(Report& report) {
        if (groupPieces_ == 0)
            return;
        context_.progress.SetStatus("Nipple tally reporting, item " + QString::number(++itemCount_), 3);
        report.ResetTabs();
        Cell(report, QString::number(groupPieces_));
        Cell(report, "_____");
        // The finished group's own nipple, not the one of the row that ended it.
        NippleRequest request{.abbr = nippleAbbr_,
                              .listNo = nippleListNo_,
                              .finish = prevListNoFinish_,
                              .size = groupSize_,
                              .inches = groupInches_,
                              .pipeCode = groupPipeCodeText_,
                              .importNip = header_[JobHeader::ImportNip],
                              .useSch80Nip = header_[JobHeader::UseSch80Nip],
                              .branch = settings_.branch,
                              .endOp = groupEndOp_};
        prevListNo_ = db_.Nipples().FindMatlForLine(request).listNo;
        const bool stocked = db_.Available().ListNoAvailableAtBranch(prevListNo_, settings_.branch);
        if (stocked) {
            Cell(report, db_.Parts().GetBrennicPartName(prevListNo_, settings_.branch));
        } else {
            report.font.color = kBlue;
            Cell(report, "Fabbed" + QString(db_.Pipes().IsPipeSch80(groupPipeCodeText_) ? " Sch 80" : ""));
        }
        report.font.color = Qt::black;
        QString size = DecimalSizeToNominalBlank(groupSize_);
        if (size.size() < 4)
            size = size.leftJustified(3);
        Cell(report, size + " x");
        Cell(report, InchesToFeetInchesText(groupInches_, context_.fractionMode));
        Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
        QString description = db_.Nipples().NippleDescription(prevListNo_);
        if (!stocked) {
            report.font.color = kBlue;
            description = Word("Fabricated");
        }
        DescriptionFont(report, true);
        Cell(report, description == "NIPPLE" ? QString() : description);
        DescriptionFont(report, false);
        report.font.color = Qt::black;
        BinCells(report);
        report.NewLine();
        groupPieces_ = 0;
    }

    // ---- Item rows -------------------------------------------------------------------------------------------

    QString ListNoFinish(const Row& row) const {
        return db_.Parts().GetListNoFinish(row.Trimmed(Line::ListNo), row.Trimmed(Line::Finish));
    }
    QString SizeText(const Row& row, bool withFourth = true) const {
        const QString fourth = row.Trimmed(Line::Size4);
        return ItemDescriptionShort(row.Get(Line::Size1), row.Get(Line::Size2), row.Get(Line::Size3),
                                    withFourth && fourth != "BULL" ? fourth : QString(), report_.fracOver1);
    }

    void ItemColorLine(Report& report, const Row& row, bool allowed) {
        if (!allowed || SameColor(row.Trimmed(Line::ColorCode), groupColor_))
            return;
        if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
            report.NewPage();
            return;
        }
        ColorLine(report, row, false);
        itemLineCount_ = 0;
    }

    void EndItemGroup(Report& report) {
        if (kind_ == TallyKind::Vorlet)
            VorletLine(report);
        else
            ItemLine(report);
        groupPieces_ = 0;
        groupLengths_ = 1;
    }

    // Branchline fittings, nipple fittings and Vorlets: a group for each list number.
    void ListNumberRow(Report& report, const Row& row) {
        const bool vorlet = kind_ == TallyKind::Vorlet;
        const QString listNo = row.Trimmed(vorlet ? Line::VorletListno : Line::ListNo);
        const bool colorOption = ColorGrouping() && (kind_ == TallyKind::NippleFittings || !settings_.binLocOrdering);
        if (listNo != prevListNo_ || (colorOption && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)))
            EndItemGroup(report);
        ItemColorLine(report, row, colorOption);
        groupPieces_ += std::max(row[Line::Qty], 0);
        prevPartName_ = row.Trimmed(Line::BrennicPartName);
        prevListNo_ = listNo;
        prevListNoFinish_ = ListNoFinish(row);
        prevAbbr_ = row.Trimmed(Line::Abbr);
        prevSizeText_ = SizeText(row, !vorlet);
        tallyRackId_ = row[Line::LabelRackID];
        groupColor_ = row.Trimmed(Line::ColorCode);
        if (vorlet) {
            prevDescription_ = db_.Parts().GetListNoDesc(prevListNo_);
            lastPipeSize_ = DecimalSizeToNominalBlank(row.Get(Line::Size1));
            groupInches_ = row[Line::Inches];
            prevListNoFinish_ = row.Trimmed(Line::PipeFinish);
        }
    }

    void FittingRow(Report& report, const Row& row) {
        const bool byColor = ColorGrouping();
        if (ListNoFinish(row) != prevListNoFinish_ || row.Trimmed(Line::Abbr) != prevAbbr_ ||
            row.Trimmed(Line::BrennicPartName) != prevPartName_ ||
            (byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_)))
            EndItemGroup(report);
        ItemColorLine(report, row, byColor);
        groupPieces_ += std::max(row[Line::Qty], 0);
        prevListNoFinish_ = ListNoFinish(row);
        prevAbbr_ = row.Trimmed(Line::Abbr);
        groupSize_ = row.Trimmed(Line::SizeP);
        prevSizeText_ = SizeText(row);
        prevDescription_ = kind_ == TallyKind::MainFittings
                               ? row.Trimmed(Line::Desc)
                               : db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch);
        prevPartName_ = row.Trimmed(Line::BrennicPartName);
        prevListNo_ = row.Trimmed(Line::ListNo);
        groupColor_ = row.Trimmed(Line::ColorCode);
        groupEndOp_ = row.Trimmed(Line::EndOp);
    }

    void OutletRow(Report& report, const Row& row) {
        const bool byColor = ColorGrouping();
        const QString outlet = row.Trimmed("Outlet");
        const QString finish = db_.Parts().GetListNoFinish(row.Trimmed("ListNo"), row.Trimmed("Finish"));
        if (finish != prevListNoFinish_ || outlet != prevAbbr_ || row.Trimmed("BrennicPartName") != prevPartName_ ||
            row.Trimmed("SizeO") != prevSizeText_ || row.Trimmed("SizeP") != groupSize_ ||
            (byColor && !SameColor(row.Trimmed("ColorCode"), groupColor_))) {
            EndItemGroup(report);
            itemLineCount_ = 0;
        }
        if (outlet != prevAbbr_ && !prevAbbr_.isEmpty()) {
            report.NewLine();
            itemLineCount_ = 0;
        }
        if (byColor && !SameColor(row.Trimmed("ColorCode"), groupColor_)) {
            itemLineCount_ = 0;
            if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
                report.NewPage();
            } else {
                report.Print(Word("Color") + ": " + Word(row.Trimmed("ColorCode")));
                report.NewLine();
            }
        }
        groupPieces_ += std::max(row.Get("Qty").ToInt(), 0);
        prevListNoFinish_ = finish;
        prevAbbr_ = outlet;
        groupSize_ = row.Trimmed("SizeP");
        // The group is kept by the outlet's own size, so that the next row compares with that.
        prevSizeText_ = row.Trimmed("SizeO");
        prevOutletSize_ = db_.WeldOutlets().OutletDescPart({outlet, groupSize_, prevSizeText_});
        prevDescription_ = GetWeldOutletDesc(db_, {outlet, groupSize_, prevSizeText_, row.Trimmed("Finish")});
        prevPartName_ = row.Trimmed("BrennicPartName");
        prevListNo_ = row.Trimmed("ListNo");
        groupColor_ = row.Trimmed("ColorCode");
    }

    // ---- Nipples in bags -------------------------------------------------------------------------------------

    QString NippleKey(const Row& row) const {
        return row.Trimmed(Line::NippleFinishTally) + row.Trimmed(Line::SizeN) +
               InchesToText(row[Line::NippleInches], context_.fractionMode);
    }

    void BaggingRow(Report& report, const Row& row) {
        const bool byColor = ColorGrouping();
        const bool added = row[Line::AddFitToID] != 0;
        const bool colorBreak = byColor && !SameColor(row.Trimmed(Line::ColorCode), groupColor_) && !added;
        if (row.Trimmed(Line::ListNo) != prevListNo_ || NippleKey(row) != prevNippleKey_ || colorBreak)
            EndGroup(report);
        if (!added)
            ItemColorLine(report, row, byColor);
        if (row[Line::IsGrvNip] != groupGrooved_) {
            report.NewLine();
            report.PrintAt(report.margins.left, Word("Grooved Nipples"));
            report.NewLine();
            RestoreRowSet(report);
        }
        if (added)
            return;
        groupPieces_ += std::max(row[Line::Qty], 0);
        prevPartName_ = row.Trimmed(Line::BrennicPartName);
        prevListNo_ = row.Trimmed(Line::ListNo);
        prevListNoFinish_ = ListNoFinish(row);
        prevAbbr_ = row.Trimmed(Line::Abbr);
        if (row.Trimmed(Line::EndOp) != db_.Material().nippleEndopGrvd) {
            prevSizeText_ = SizeText(row);
            groupSize4_ = row.Trimmed(Line::Size4);
        } else {
            prevSizeText_ = "Grooved Nipple";
            groupSize4_.clear();
        }
        groupColor_ = row.Trimmed(Line::ColorCode);
        prevNippleKey_ = NippleKey(row);
        prevNippleFinish_ = row.Trimmed(Line::NippleFinishTally);
        prevNippleSize_ = row.Trimmed(Line::SizeN);
        prevNippleLength_ = row[Line::NippleInches];
        groupGrooved_ = row[Line::IsGrvNip];
        if (row[Line::AddFitFromID] != 0)
            CombineWith(report, row);
    }

    // The fittings that go onto a nipple are listed under its bag, so that they are packed with it.
    void CombineWith(Report& report, const Row& nipple) {
        BaggingLine(report);
        std::set<int> visited;
        int next = nipple[Line::AddFitFromID];
        if (!rowsByOldId_)
            rowsByOldId_.emplace(rows_, std::vector<ColumnName>{Line::OldID});
        while (next != 0 && visited.insert(next).second) {
            const Row* fitting = rowsByOldId_->First({next});
            if (!fitting)
                break;
            next = (*fitting)[Line::AddFitFromID];
            const bool listed = (*fitting)[Line::FitMadeon] || (*fitting)[Line::FitWelded] ||
                                (*fitting)[Line::Assembly] || (*fitting)[Line::Hanger];
            if (!listed || (*fitting)[Line::PhantomAbbr] ||
                fitting->Trimmed(Line::Abbr) == db_.Material().noFittingAbbr)
                continue;
            CombineLine(report, *fitting);
        }
        prevNippleKey_ = "xx";
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupFullLengths_ = 0;
    }

    void CombineLine(Report& report, const Row& fitting) {
        report.ResetTabs();
        Cell(report, QString::number(fitting[Line::Qty]));
        Cell(report, "_____");
        Cell(report, {});
        report.SetFont(kFontName, kFontSize - 2);
        report.font.bold = true;
        report.Print("   " + Word("Combine with") + (fitting[Line::HandTight] ? "  " + Word("HAND TIGHT") : QString()));
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        const int ratio = fitting[Line::CombineRatio];
        Cell(report, ratio > 1 ? "  Qty=" + QString::number(ratio) : QString());
        Cell(report, {});
        Cell(report, SizeText(fitting));
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(fitting.Trimmed(Line::Abbr), settings_.branch));
        const QString abbr = fitting.Trimmed(Line::Abbr);
        report.Print(Word(ListNoFinish(fitting)).left(1));
        if (db_.Abbrs().IsBullAvail(db_.Abbrs().NormalizeAbbr(abbr, settings_.branch)))
            report.Print(" " + Word(fitting.Trimmed(Line::Size4) == "BULL" ? "BH" : "R"));
        report.NewLine();
    }

    void BaggingLine(Report& report) {
        if (groupPieces_ == 0)
            return;
        if (++itemLineCount_ > 5) {
            itemLineCount_ = 1;
            report.NewLine();
        }
        report.ResetTabs();
        Cell(report, QString::number(groupPieces_));
        Cell(report, "_____");
        Cell(report, Word(db_.Words().GetLabelFinish(prevNippleFinish_)));
        QString size = DecimalSizeToNominalBlank(DecimalSizeToNominalBlank(prevNippleSize_));
        if (size.size() < 4)
            size = size.leftJustified(3);
        Cell(report, size + " x");
        Cell(report, InchesToFeetInchesText(prevNippleLength_, context_.fractionMode));
        Cell(report, prevSizeText_);
        QString abbr = prevAbbr_;
        if (kind_ == TallyKind::NippleGxGBagging)
            abbr = db_.Material().nippleAbbrGrvAssigned;
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(abbr, settings_.branch));
        if (abbr != db_.Material().noFittingAbbr) {
            Cell(report, Word(prevListNoFinish_).left(1));
            if (db_.Abbrs().IsBullAvail(db_.Abbrs().NormalizeAbbr(abbr, settings_.branch)))
                Cell(report, " " + Word(groupSize4_ == "BULL" ? "BH" : "R"));
        }
        report.NewLine();
        if (next_ && next_->Trimmed(Line::NippleFinishTally) != prevNippleFinish_) {
            itemLineCount_ = 1;
            report.NewLine();
        }
        groupPieces_ = 0;
    }

    // ---- Hangers and assemblies ------------------------------------------------------------------------------

    void HangerRow(Report& report, const Row& row) {
        const bool rodLine = kind_ == TallyKind::HangerRod && row[Line::CutRod];
        if (row.Trimmed(Line::BrennicPartName) != prevPartName_ || rodLine)
            EndGroup(report);
        const int qty = std::max(row[Line::Qty], 0);
        const bool byLength = row.Get("Size2IsPipeLength").ToBool();
        switch (kind_) {
            case TallyKind::HangerMatl:
            case TallyKind::Assembly:
                groupPieces_ += CeilToInt(static_cast<float>(qty * (byLength ? row[Line::Inches] / 12 : 1.0)));
                groupInches_ += row[Line::Inches];
                break;
            case TallyKind::HangerRod:
                groupPieces_ += qty;
                if (!row[Line::ATRFtoATR])
                    groupInches_ += row[Line::Inches];
                break;
            default: groupPieces_ += qty; groupInches_ += row[Line::Inches];
        }
        prevPartName_ = row.Trimmed(Line::BrennicPartName);
        prevListNo_ = row.Trimmed(Line::ListNo);
        prevAbbr_ = row.Trimmed(Line::Abbr);
        prevPipeCode_ = row.Trimmed(Line::PipeCode);
        prevDescription_ = row.Trimmed(Line::Desc);
        if (kind_ == TallyKind::Hangers)
            tallyPieces_ = db_.Groups().IsRodAbbr(prevAbbr_) ? row[Line::TallyPcs] : kNotRod;
        else if (kind_ == TallyKind::Assembly)
            tallyPieces_ = row[Line::TallyPcs];
        else if (kind_ == TallyKind::HangerRod)
            RodTexts(row);
    }

    void RodTexts(const Row& row) {
        const bool stocked = row.Get("StockedRod").ToBool();
        const QString size2 = row.Trimmed(Line::Size2);
        prevRodText_ =
            stocked && !size2.contains('.') &&
                    static_cast<int>(TextToFloatParsed(size2)) * 12 == db_.ListNos().GetMatlSize2Int(prevListNo_)
                ? prevPartName_
                : QString();
        if (!stocked && row[Line::CutRod])
            prevRodText_ = "(From " + db_.Parts().GetListNoSize2(prevListNo_) + "\" rod)";
        if (row[Line::ATRFtoATR]) {
            prevAbbr_.chop(1);
            prevDescription_ =
                ItemDescriptionShort(row.Get(Line::Size1), row.Get(Line::Size2), {}, {}, report_.fracOver1) + "\" " +
                db_.Abbrs().GetAbbrDescSuffix(db_.Abbrs().NormalizeAbbr(prevAbbr_, settings_.branch), settings_.branch);
            const ItemKey rod{.abbr = prevAbbr_,
                              .size1 = row.Trimmed(Line::Size1),
                              .size2 = size2,
                              .finish = row.Trimmed(Line::Finish)};
            if (const Row* item = db_.Materials().LocateMatlBySizes(rod)) {
                prevListNo_ = db_.ListNos().MappedListNo(item->Trimmed(Line::ListNo), settings_.branch);
                prevRodText_ = item->Trimmed(Line::BrennicPartName);
            }
        }
    }

    void HangerLine(Report& report) {
        if (groupPieces_ == 0)
            return;
        if (++itemLineCount_ > 5) {
            itemLineCount_ = 1;
            report.NewLine();
            RestoreRowSet(report);
        }
        report.ResetTabs();
        switch (kind_) {
            case TallyKind::Hangers:
                Cell(report, tallyPieces_ == kNotRod ? QString() : QString::number(tallyPieces_));
                Cell(report, "_____");
                Cell(report, QString::number(groupPieces_) + "-0");
                Cell(report, {});
                Cell(report, prevPartName_);
                break;
            case TallyKind::HangerRod:
                Cell(report, QString::number(groupPieces_));
                Cell(report, "_____");
                Cell(report, prevRodText_);
                break;
            default:
                Cell(report, QString::number(groupPieces_) + (groupInches_ > 0 ? "-0" : ""));
                Cell(report, "_____");
                Cell(report, prevPartName_);
        }
        DescriptionFont(report, true);
        Cell(report, prevDescription_);
        DescriptionFont(report, false);
        BinCells(report);
        report.NewLine();
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupInches_ = 0;
        stickInches_ = 0;
    }

    // ---- Plastic protectors and hanger assemblies -------------------------------------------------------------

    void PlasticRow(Report& report, const Row& row) {
        if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        RestoreRowSet(report);
        const QString listNo = row.Trimmed(Line::ListNo);
        if (listNo != prevListNo_)
            EndGroup(report);
        groupPieces_ += std::max(row[Line::Qty], 0);
        prevPartName_ = row.Trimmed(Line::BrennicPartName);
        prevListNo_ = listNo;
        prevListNoFinish_ = ListNoFinish(row);
        prevAbbr_ = row.Trimmed(Line::Abbr);
        prevPipeCode_ = row.Trimmed(Line::PipeCode);
        prevSizeText_ = SizeText(row);
    }

    void PlasticLine(Report& report) {
        if (db_.Groups().IsPNGroupA(prevAbbr_))
            return;
        if (!StartItemLine(report))
            return;
        context_.progress.SetStatus("Plastic tally reporting, item " + QString::number(++itemCount_), 3);
        PartNameCell(report, "_____________", 15, 5.2);
        Cell(report, prevSizeText_);
        DescriptionFont(report, true);
        Cell(report, db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch));
        DescriptionFont(report, false);
        BinCells(report);
        report.NewLine();
        groupPieces_ = 0;
    }

    void MasterHeading(Report& report) {
        context_.progress.SetStatus("Processing Hanger Master Tally report");
        TitleTabs(report);
        Title(report, "Hanger Master Assembly Report", 3.2, false);
        report.NewLine();
        report.SetTabs({{4.0, Justify::Right}, {4.0, Justify::Center}});
        report.SaveTabs(kRowSet);
        report.y += 0.1;
        report.DrawLine(report.margins.left, report.y, 8.0, report.y);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowSet);
        report.NewLine();
        itemLineCount_ = 0;
    }

    // A picture of the hanger beside the parts that it is put together from.
    void MasterBlock(Report& report, const Row& row) {
        if (report.y + 6 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        RestoreRowSet(report);
        const QString assembly = row.Trimmed("MatlAbbr");
        int lines = settings_.colorGroupLines ? 2 : 1;
        bool printed = false;
        if (const auto picture = LoadUserBitmap(context_.folders, assembly)) {
            const QImage image = picture->pixmap(picture->availableSizes().value(0, QSize(64, 64))).toImage();
            // The same size on paper and in a PDF: the pages are drawn alike for both.
            constexpr double kDotsPerPixel = 12;
            report.DrawBitmap({4.2, report.y}, kDotsPerPixel, kDotsPerPixel, image);
            printed = true;
        }
        const auto parts = db_.Tables().FindAll("Assembly", {"MatlAbbr"}, {assembly});
        if (printed || !parts.empty()) {
            report.NewLine(2);
            report.PrintAt(report.margins.left, assembly);
            report.NewLine();
            report.PrintAt(report.margins.left, db_.Abbrs().GetAbbrDescSuffix(assembly, settings_.branch));
            report.NewLine();
            lines = 4;
            for (const Row* part : parts) {
                const QString abbr = part->Trimmed("Abbr");
                if (db_.Assemblies().GetAbbrPNGroupName(abbr) == db_.Material().endOpGroup)
                    continue;
                if (part->Get("AddViaRodCutRule").ToBool() && !part->Get("Size2IsRodLength").ToBool())
                    continue;
                report.PrintAt(report.margins.left, "    " + db_.Abbrs().GetAbbrDescSuffix(abbr, settings_.branch));
                report.NewLine();
                ++lines;
            }
        }
        while (lines++ < 16)
            report.NewLine();
    }

    void EndGroup(Report& report) {
        PrintLastGroup(report);
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupFullLengths_ = 0;
    }

    /// A long text in a smaller font, and the rest of the row a point smaller than the row's.
    static void ShrunkCell(Report& report, const QString& text, double size) {
        report.SetFont(kFontName, size);
        report.font.bold = true;
        Cell(report, text);
        report.SetFont(kFontName, kFontSize - 1);
        report.font.bold = true;
    }

    /// The part cell of an item row: a line to write on when there is no name, and a long name smaller.
    void PartNameCell(Report& report, const QString& blank = "________", int longest = 8, double perPoint = 2.7) {
        if (prevPartName_.isEmpty())
            Cell(report, blank);
        else if (prevPartName_.size() > longest)
            ShrunkCell(report, prevPartName_, kFontSize - static_cast<int>(prevPartName_.size() / perPoint));
        else
            Cell(report, prevPartName_);
    }

    bool StartItemLine(Report& report) {
        if (groupPieces_ == 0 || prevAbbr_ == db_.Material().noFittingAbbr)
            return false;
        if (++itemLineCount_ > 5) {
            itemLineCount_ = 1;
            report.NewLine();
            RestoreRowSet(report);
        }
        report.ResetTabs();
        Cell(report, QString::number(groupPieces_));
        Cell(report, "_____");
        return true;
    }

    void ItemLine(Report& report) {
        if (!StartItemLine(report))
            return;
        if (kind_ == TallyKind::LineFittings)
            context_.progress.SetStatus("Fitting tally reporting, item " + QString::number(++itemCount_), 3);
        PartNameCell(report);
        QString description = prevDescription_;
        if (kind_ == TallyKind::WeldOutlets) {
            Cell(report, DecimalSizeToNominalBlank(groupSize_));
            Cell(report, " x " + DecimalSizeToNominalBlank(prevOutletSize_));
        } else {
            Cell(report, prevSizeText_);
            if (kind_ == TallyKind::LineFittings || kind_ == TallyKind::NippleFittings)
                description = db_.Abbrs().GetAbbrDescSuffix(prevAbbr_, settings_.branch);
        }
        Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
        DescriptionFont(report, true);
        Cell(report, description);
        DescriptionFont(report, false);
        BinCells(report);
        report.NewLine();
        // A new finish starts a block of its own.
        if (next_ && prevListNoFinish_ != NextFinish()) {
            itemLineCount_ = 1;
            report.NewLine();
        }
        groupPieces_ = 0;
    }

    QString NextFinish() const {
        if (kind_ == TallyKind::WeldOutlets)
            return db_.Parts().GetListNoFinish(next_->Trimmed("ListNo"), next_->Trimmed("Finish"));
        return ListNoFinish(*next_);
    }

    void VorletLine(Report& report) {
        if (groupPieces_ == 0)
            return;
        context_.progress.SetStatus("Nipple tally reporting, item " + QString::number(++itemCount_), 3);
        report.ResetTabs();
        Cell(report, QString::number(groupPieces_));
        Cell(report, "_____");
        if (db_.Available().ListNoAvailableAtBranch(prevListNo_, settings_.branch)) {
            Cell(report, db_.Parts().GetBrennicPartName(prevListNo_, settings_.branch));
        } else {
            report.font.color = kBlue;
            Cell(report, "NonStock");
        }
        report.font.color = Qt::black;
        Cell(report, lastPipeSize_ + " x");
        Cell(report, InchesToFeetInchesText(groupInches_, context_.fractionMode));
        Cell(report, Word(db_.Words().GetLabelFinish(prevListNoFinish_)));
        Cell(report, prevDescription_);
        DescriptionFont(report, false);
        report.font.color = Qt::black;
        BinCells(report);
        report.NewLine();
        groupPieces_ = 0;
    }

    void BinCells(Report& report) {
        if (!report_.includeBinLocations)
            return;
        const auto bin = [&](const QString& text) {
            if (text.size() > 7)
                ShrunkCell(report, text, kFontSize - static_cast<int>(text.size() / 2));
            else
                Cell(report, text);
        };
        bin(db_.ListNos().GetBinLoc(prevListNo_));
        if (report_.binAltShow)
            bin(db_.ListNos().GetBinAltLoc(prevListNo_));
    }

    void DescriptionFont(Report& report, bool forDescription) const {
        const auto set = [&](double size) {
            report.SetFont(kFontName, size);
            report.font.bold = true;
        };
        if (forDescription) {
            if (descColumnWidth_ < 1.3)
                set(kFontSize - 4);
            else if (descColumnWidth_ < 2.0)
                set(kFontSize - 2);
        } else if (descColumnWidth_ < 2.0) {
            set(kFontSize);
        }
    }

    // ---- The job schedule ------------------------------------------------------------------------------------

    struct ScheduleHeadingText {
        ScheduleSection section;
        const char* text;
        double x;
    };

    void ScheduleSectionHeading(Report& report, ScheduleSection section) {
        static constexpr ScheduleHeadingText kHeadings[] = {
            {ScheduleSection::Line, "Fab for BranchLines", 3.4},
            {ScheduleSection::Nipples, "Fab for Nipples", 3.5},
            {ScheduleSection::Weld, "Fab for Welded Mains", 3.3},
            {ScheduleSection::Main, "Fab for Non Welded Mains", 3.2},
            {ScheduleSection::Outlets, "Weld Labor", 3.6},
            {ScheduleSection::Hanger, "Fab for Hangers & Assemblies", 3.4},
        };
        itemLineCount_ = 0;
        const auto* heading = std::ranges::find(kHeadings, section, &ScheduleHeadingText::section);
        if (heading == std::end(kHeadings))
            return;
        // A heading that does not fit is left to the next page's header.
        if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            return;
        RestoreRowSet(report);
        report.font.underline = true;
        report.PrintAt(heading->x, Word(heading->text));
        report.font.underline = false;
        report.NewLine();
    }

    void ScheduleRule(Report& report) {
        report.Print(QString(120, '-'));
        itemLineCount_ = 0;
        report.NewLine();
    }

    void OperationTotal(Report& report, int& total, const QString& text) {
        if (total <= 0)
            return;
        report.ResetTabs();
        Cell(report, QString::number(total));
        Cell(report, {});
        report.Print(QString(42, ' ') + text);
        itemLineCount_ = 10;
        report.NewLine();
        ScheduleRule(report);
        total = 0;
    }

    void ScheduleGroupLine(Report& report, const ScheduleGroup& group) {
        RowPrologue(report);
        const QString makeOn = db_.WeldOutlets().GetOperationTW("MAKEON", group.pipeCode);
        const QString bothEnds = db_.WeldOutlets().GetOperationTW("GBE", group.pipeCode);
        const bool anyTotal = makeOnTotal_ || grooveTotal_ || weldFabTotal_;
        if (group.abbr == makeOn && TextToFloatParsed(group.sizeText) <= 2) {
            if (!anyTotal)
                ScheduleRule(report);
            makeOnTotal_ += group.pieces;
        } else {
            OperationTotal(report, makeOnTotal_, Word("Total of Make Ons") + " 1-2");
        }
        if (group.abbr == bothEnds) {
            if (!(makeOnTotal_ || grooveTotal_ || weldFabTotal_))
                ScheduleRule(report);
            grooveTotal_ += group.pieces;
        } else {
            OperationTotal(report, grooveTotal_, Word("Total of Groove Both Ends fabrication"));
        }
        if (IsWeldedKind(db_, group.abbr)) {
            if (!(makeOnTotal_ || grooveTotal_ || weldFabTotal_))
                ScheduleRule(report);
            weldFabTotal_ += group.pieces;
        } else {
            OperationTotal(report, weldFabTotal_, Word("Total of Weld fabrication"));
        }
        RestoreRowSet(report);
        if (++itemLineCount_ > 5) {
            itemLineCount_ = 1;
            report.NewLine();
        }
        report.ResetTabs();
        Cell(report, QString::number(group.pieces));
        Cell(report, {});
        Cell(report, group.partName);
        Cell(report, group.description);
        Cell(report, LimitDecimals4(group.piecesPerHour));
        if (group.piecesPerHour != 0)
            Cell(report, HoursToHHMM(static_cast<float>(group.pieces / group.piecesPerHour)));
        report.NewLine();
    }

    static QString LimitDecimals4(double value) {
        QString text = QString::number(value, 'f', 4);
        while (text.contains('.') && (text.endsWith('0') || text.endsWith('.')))
            text.chop(1);
        return text;
    }

    void ScheduleTotal(Report& report, const QString& area, int men, double hours) {
        // One pending operation total closes the section's rows.
        if (makeOnTotal_ >= 1)
            OperationTotal(report, makeOnTotal_, Word("Total of Make Ons") + " 1-2");
        else if (grooveTotal_ > 0)
            OperationTotal(report, grooveTotal_, Word("Total of Groove Both Ends fabrication"));
        else if (weldFabTotal_ > 0)
            OperationTotal(report, weldFabTotal_, Word("Total of Weld fabrication"));
        RestoreRowSet(report);
        ThickRule(report, 0.15);
        if (report.y + 1 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewPage();
        report.ResetTabs();
        Cell(report, {});
        Cell(report, {});
        Cell(report, {});
        const QString who = men > 1 ? Word("men") : Word("man");
        report.PrintCell(QString(7, ' ') + QString::number(men) + " " + who + " " + Word("to complete") + " " +
                         HoursToHHMM(static_cast<float>(hours)) + " " + Word("hours") + " " + Word("requires") + ":");
        QString name = Word(area);
        if (area == "Nipple" && report_.schedCombineLinesNipples)
            name = Word("Line & Nipple");
        else if (area == "Non Welded" && report_.schedCombineWeldMains)
            name = Word("All Mains");
        Cell(report, name);
        Cell(report, HoursToHHMM(static_cast<float>(hours / men)));
        report.NewLine();
    }

    void ThickRule(Report& report, double above) {
        const ReportPen pen = report.pen;
        report.pen.width = 10;
        report.DrawLine(5.9, report.y - above, 8.0, report.y - above);
        report.pen = pen;
    }

    void PrintSchedule(Report& report) {
        const ScheduleListener listen{
            .sectionStarts = [&](ScheduleSection section) { ScheduleSectionHeading(report, section); },
            .group =
                [&](const ScheduleGroup& group) {
                    context_.progress.SetStatus("Creating Schedule report");
                    ScheduleGroupLine(report, group);
                },
            .sectionTotal = [&](const QString& area, int men,
                                double hours) { ScheduleTotal(report, area, men, hours); },
        };
        schedule_ = CountJobSchedule(db_, job_, settings_.branch, listen).figures;
        // The job's total closes the schedule, before anything that follows it.
        if (schedule_->jobHours <= 0.001)
            return;
        if (report.y + 2 / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom)
            report.NewLine();
        ThickRule(report, 0.16);
        report.ResetTabs();
        Cell(report, {});
        Cell(report, {});
        Cell(report, {});
        report.PrintCell(QString(17, ' ') + Word("Total hours to complete requires") + ":");
        Cell(report, "Job");
        Cell(report, HoursToHHMM(static_cast<float>(schedule_->jobHours)));
        report.NewLine();
    }

    void ScheduleHeading(Report& report) {
        context_.progress.SetStatus("Processing Schedule Tally report");
        TitleTabs(report);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        if (context_.outside.schedulerLocation.useSql)
            report.Print("PLC # " + VarToGroupedDigits(other_.Get(JobOther::PlcNumber)));
        Title(report, "Job Schedule Tally Report", 3.2, false);
        report.NewLine();
        const double P = 1;
        report.SetTabs({{0.4, Justify::Right},
                        {0.04, Justify::Right},
                        {1.1 + 0.5 * P},
                        {4.1 - 0.5 * P},
                        {1.1, Justify::Right},
                        {0.8, Justify::Right}});
        report.SaveTabs(kRowSet);
        report.y += 0.1;
        for (const QString& head :
             {Word("Qty"), QString(), Word("PartNo"), Word("Description"), Word("Oper/Hr"), Word("Hrs")})
            Cell(report, head);
        report.y += 0.05;
        report.DrawLine(report.margins.left, report.y, 8.0, report.y);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowSet);
        report.NewLine();
        descColumnWidth_ = 4.1 - 0.5 * P;
        itemLineCount_ = 0;
    }

    // ---- The labels as written -------------------------------------------------------------------------------

    void PrintLabelOrder(Report& report) {
        for (const LabelOrderSection& section : labelSections_) {
            word_ = section.word;
            ResetRowState();
            rows_ = section.open();
            if (rows_.empty())
                continue;
            if (section.nearEndPass) {
                nearEndPass_ = true;
                report.NewPage();
            }
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                next_ = i + 1 < rows_.size() ? &rows_[i + 1] : nullptr;
                RowPrologue(report);
                LabelOrderRow(report, rows_[i]);
            }
            next_ = nullptr;
            LabelOrderLine(report);
            LabelOrderTotals(report);
        }
    }

    void RefreshLabelKeys(const Row& row) {
        RefreshPipeKeys(row);
        groupSize_ = row.Trimmed(Line::SizeN);
        groupGrooved_ = row[Line::IsGrvNip];
    }

    void LabelOrderRow(Report& report, const Row& row) {
        const bool hangers = word_ == "Hangers" || word_ == "HangersByFoot";
        // A new rack ends the group at its own first piece.
        const bool newRack = settings_.rackDividers && word_ == "Lines" && row[Line::LabelRackID] != tallyRackId_;
        if (groupKey_ == "FIRST") {
            RefreshLabelKeys(row);
            printGroupHeader_ = colorChanged_ = true;
            tallyRackId_ = row[Line::LabelRackID];
            groupLengths_ = 1;
        } else if (!hangers) {
            const bool continues = row.Trimmed(Line::SizeN) == groupSize_ &&
                                   row.Trimmed(Line::PipeFinish) == groupPipeFinish_ &&
                                   CodeText(row) == groupPipeCodeText_ && !newRack;
            if (!continues) {
                LabelOrderLine(report);
                const bool colorDiffers = !SameColor(row.Trimmed(Line::ColorCode), groupColor_);
                if (row.Trimmed(Line::PipeFinish) + CodeText(row) != groupKey_ ||
                    (settings_.colorGroupLines && colorDiffers))
                    printGroupHeader_ = row[Line::AddFitToID] == 0;
                colorChanged_ = colorDiffers;
                tallyRackId_ = row[Line::LabelRackID];
            }
        }
        if (!hangers && word_ != "Assembly") {
            const int before = groupPieces_;
            CountPieces(row);
            tallyPieces_ += groupPieces_ - before;
        } else {
            report.NewLine();
            Cell(report, Word(row.Trimmed(Line::PipeFinish)));
            Cell(report, db_.Abbrs().GetAbbrDescSuffix(row.Trimmed(Line::Abbr), settings_.branch));
            Cell(report, DecimalSizeToNominalBlank(row.Get(Line::SizeN)));
            Cell(report, QString::number(row[Line::Qty]));
            Cell(report, DecimalSizeToFraction(row.Trimmed(Line::Size2), report_.showQuarter, context_.fractionMode));
        }
        RefreshLabelKeys(row);
    }

    void LabelOrderLine(Report& report) {
        const bool withScrap = settings_.labelOptimize && settings_.withScrap;
        if ((withScrap && tallyPieces_ == 0) || groupPieces_ == 0 || groupInches_ == 0)
            return;
        context_.progress.SetStatus("Label reporting, item " + QString::number(++itemCount_), 3);
        report.ResetTabs();
        if (printGroupHeader_) {
            const QString colorLine = "\t" + Word("Color") + ": " + Word(groupColor_);
            if (groupKey_ != "FIRST") {
                report.NewLine();
                if (settings_.colorGroupLines && colorChanged_) {
                    report.Print(colorLine);
                    report.NewLine();
                }
            } else if (settings_.colorGroupLines) {
                report.Print(colorLine);
                report.NewLine();
            }
            report.ResetTabs();
            Cell(report, Word(groupPipeFinish_));
            Cell(report, db_.Abbrs().GetAbbrDescSuffix(groupPipeCodeText_.left(8), settings_.branch));
        } else {
            Cell(report, {});
            Cell(report, {});
        }
        Cell(report, DecimalSizeToNominalBlank(groupSize_));
        Cell(report, QString::number(groupPieces_));
        labelTotalPieces_ += groupPieces_;
        if (word_ != "Nipples") {
            Cell(report, LengthText(groupInches_));
            Cell(report, QString::number(groupLengths_));
            labelTotalLengths_ += groupLengths_;
        }
        const double stockFeet = db_.Pipes().GetPipeMaxLenOrDefault(groupPipeCodeText_);
        if (settings_.labelOptimize) {
            tallyPieces_ = groupLengths_;
            Cell(report, QString::number(tallyPieces_));
            if (withScrap) {
                const ScrapFigures scrap = ScrapOf(stockFeet, tallyPieces_, groupInches_);
                Cell(report, QString::number(scrap.feet));
                Cell(report, QString::number(scrap.percent));
            }
            tallyPieces_ = 0;
        } else {
            Cell(report, QString::number(ApproximateLengths(stockFeet, PipeLine::Branchline)));
        }
        if (settings_.rackDividers && word_ == "Lines")
            Cell(report, QString::number(tallyRackId_));
        else if (word_ == "Welds")
            Cell(report, " Welds");
        else if (word_ == "Nipples")
            Cell(report, " Nipples");
        report.NewLine();
        printGroupHeader_ = colorChanged_ = false;
        groupPieces_ = 0;
        groupLengths_ = 1;
        groupFullLengths_ = 0;
        groupInches_ = 0;
        stickInches_ = 0;
    }

    void LabelOrderTotals(Report& report) {
        if (labelTotalPieces_ > 0) {
            report.ResetTabs();
            Cell(report, {});
            Cell(report, word_ + " Totals");
            Cell(report, {});
            report.font.underline = true;
            Cell(report, QString::number(labelTotalPieces_));
            if (word_ != "Nipples") {
                Cell(report, {});
                Cell(report, QString::number(labelTotalLengths_));
            }
            report.font.underline = false;
            report.NewLine();
        }
        labelTotalPieces_ = labelTotalLengths_ = 0;
    }

    void LabelOrderHeading(Report& report) {
        context_.progress.SetStatus("Processing Label Output report");
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        TitleTabs(report);
        if (RoomFails(report, 7 + (settings_.colorGroupLines ? 1 : 0)))
            return;
        Title(report, "Label Output Report", 3.2, true);
        report.font.bold = false;
        report.NewLine();
        report.y += 0.1;
        report.x = report.margins.left;
        const bool optimized = settings_.labelOptimize;
        const bool withScrap = optimized && settings_.withScrap;
        QString pass = optimized ? Word("Optimized") : Word("Non-Optimized");
        if (optimized && settings_.rackDividers)
            pass += "  " + Word("By Rack");
        report.Print("\t" + pass + (settings_.colorGroupLines ? "    " + Word("Grouped by Color") : QString()));
        report.y -= 0.1;
        report.SetTabs(BranchlineStops(withScrap));
        report.SaveTabs(kRowSet);
        report.y += 0.1;
        report.SetFont(kFontName, kFontSize - 2);
        report.font.bold = true;
        QStringList first = FirstHeadRow(optimized, withScrap);
        if (settings_.rackDividers && (!optimized || withScrap))
            first << Word("Rack");
        for (const QString& head : first)
            Cell(report, head);
        report.NewLine();
        QStringList second{{}, {}, Word("Size"), Word("Pieces"), Word("Len"), Word("Lengths")};
        if (withScrap)
            second << Word("Feet") << "%";
        if (optimized && settings_.rackDividers)
            second << "#";
        for (const QString& head : second)
            Cell(report, head);
        report.y += 0.05;
        report.DrawLine(report.margins.left, report.y, 8.0, report.y);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowSet);
        printGroupHeader_ = true;
        itemLineCount_ = 0;
    }

    // ---- Page frame ------------------------------------------------------------------------------------------

    QString Word(const QString& english) const { return db_.Words().Translate(english); }

    QString LengthText(float inches) const {
        return DecimalSizeToFraction(InchesToFeetInchesText(inches, context_.fractionMode), report_.showQuarter,
                                     context_.fractionMode);
    }

    /// Into the next cell, a point smaller at a time, at most seven, until it fits.
    static void Cell(Report& report, const QString& text) {
        const double size = report.font.size;
        if (const auto width = report.NextCellWidth()) {
            for (int step = 0; step < 7 && report.TextWidth(text) > *width; ++step)
                report.font.size -= 1;
        }
        report.PrintCell(text);
        report.font.size = size;
    }

    static void TitleTabs(Report& report, double third = 0.6) { report.SetTabs({{5.5}, {0.5}, {third}}); }

    void JobBlock(Report& report) {
        report.SetFont(kFontName, 15);
        report.font.bold = true;
        TitleTabs(report);
        Cell(report, "     " + Word("Job") + ": " + projectName_);
        report.SetFont(kFontName, 9);
        report.font.bold = true;
        if (jobNumber_.isEmpty())
            Cell(report, {});
        else
            Cell(report, Word("Job") + " # " + jobNumber_);
        // The date is always printed, whatever the width of its cell.
        report.Print("\t" + QString(30, ' ') + QLocale::c().toString(context_.clock.Now().date(), "M/d/yyyy"));
        report.SetFont(kFontName, kFontSize);
        if (nearEndPass_) {
            report.NewLine();
            report.Print("\tPipe with welds less than 6\" from the end");
        }
        report.font.bold = true;
        report.NewLine();
    }

    void Subtitle(Report& report, const QString& text) {
        report.font.bold = false;
        report.SetFont(kFontName, kFontSize - 2);
        report.Print(text);
        report.x = report.margins.left;
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
    }

    QString BinOrColorSubtitle(bool byColor) const {
        if (settings_.binLocOrdering)
            return "   " + Word("Sorted by Bin");
        return byColor ? "   " + Word("Grouped by Color") : QString();
    }

    /// The headings say a little more, or less, than the sections did while they were gathered.
    QString HeadingStatus() const {
        switch (kind_) {
            case TallyKind::WeldMainPipe: return "Processing Weld and Main Tally report";
            case TallyKind::WeldFittings: return "Processing Weld Fitting Tally report";
            case TallyKind::NippleBagging: return "Processing Nipple Bagging report";
            case TallyKind::NippleGxGBagging: return "Processing GxG Nipple Bagging report";
            case TallyKind::Hangers: return "Processing Hanger Rod Tally report";
            case TallyKind::HangerRod: return "Processing Hanger Cut Rod Tally report";
            default: return ProcessingText(kind_);
        }
    }

    void Heading(Report& report) {
        context_.progress.SetStatus(HeadingStatus());
        switch (kind_) {
            case TallyKind::LinePipe: return PipeHeading(report, "Branchline Tally Report", 3.2);
            case TallyKind::WeldMainPipe: return PipeHeading(report, "Weld and Main Pipe Tally Report", 2.7);
            case TallyKind::WeldPipe: return PipeHeading(report, "Weld Pipe Tally Report", 3.2);
            case TallyKind::MainPipe: return PipeHeading(report, "Main Pipe Tally Report", 3.2);
            case TallyKind::LineFittings: {
                QString text = settings_.labelOptimize
                                   ? "\t" + Word("Optimized") + (settings_.rackDividers ? " " + Word("By Rack") : "")
                                   : "\t" + Word("Non-Optimized");
                Subtitle(report, text + BinOrColorSubtitle(settings_.colorGroupLines));
                return ItemHeading(report);
            }
            case TallyKind::Nipples:
            case TallyKind::NipplesGxG:
            case TallyKind::NippleFittings:
                Subtitle(report, BinOrColorSubtitle(settings_.colorGroupNipples));
                return ItemHeading(report);
            case TallyKind::WeldOutlets:
            case TallyKind::WeldFittings:
            case TallyKind::MainFittings:
                Subtitle(report, BinOrColorSubtitle(settings_.colorGroupWelds));
                return ItemHeading(report);
            case TallyKind::Vorlet: return ItemHeading(report);
            case TallyKind::NippleBagging:
            case TallyKind::NippleGxGBagging:
                Subtitle(report, settings_.colorGroupNipples ? "   " + Word("Grouped by Color") : QString());
                return ItemHeading(report);
            case TallyKind::Hangers:
            case TallyKind::HangerRod:
            case TallyKind::HangerMatl:
            case TallyKind::Assembly:
                report.SetFont(kFontName, kFontSize);
                report.font.bold = true;
                return ItemHeading(report);
            case TallyKind::Schedule: return ScheduleHeading(report);
            case TallyKind::HangerMaster:
                report.SetFont(kFontName, kFontSize);
                report.font.bold = true;
                return MasterHeading(report);
            case TallyKind::Plastic: Subtitle(report, {}); return ItemHeading(report);
        }
    }

    void Title(Report& report, const QString& title, double atX, bool tab) {
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.font.underline = true;
        report.x = atX - titleShift_;
        report.Print(Word(title) + (tab ? "\t" : ""));
        report.font.underline = false;
    }

    void PipeHeading(Report& report, const QString& title, double atX) {
        const bool branch = kind_ == TallyKind::LinePipe;
        const bool optimized = Optimized();
        const bool withScrap = optimized && settings_.withScrap;
        if (kind_ == TallyKind::MainPipe && RoomFails(report, 6))
            return;
        TitleTabs(report);
        Title(report, title, atX, true);
        report.font.bold = false;
        report.SetFont(kFontName, kFontSize - 2);
        if (!optimized && report_.exportFabScrap != "0" && context_.roles.HasRole())
            report.Print("\t" + Word("Scrap Factor") + ": " + report_.exportFabScrap + " %");
        report.SetFont(kFontName, branch ? kFontSize : kFontSize - 2);
        report.NewLine();
        report.y += 0.1;
        report.x = report.margins.left;
        const bool byColor = branch ? settings_.colorGroupLines : settings_.colorGroupWelds;
        QString pass = optimized ? Word("Optimized") : Word("Non-Optimized");
        if (branch && optimized && settings_.rackDividers)
            pass += "  " + Word("By Rack");
        report.Print(QString(branch ? "\t" : "") + pass +
                     (byColor ? QString(branch ? "    " : "   ") + Word("Grouped by Color") : QString()));
        report.y -= 0.1;

        std::vector<TabStop> stops;
        if (branch) {
            stops = BranchlineStops(withScrap);
        } else {
            stops = {{1.1}, {2.5}, {0.8, Justify::Center}, {0.45, Justify::Right}};
            if (optimized)
                stops.insert(
                    stops.end(),
                    {{1.1, Justify::Right}, {0.75, Justify::Right}, {0.6, Justify::Right}, {0.3, Justify::Right}});
            else
                stops.insert(stops.end(), {{1.25, Justify::Right}, {0.9, Justify::Right}});
        }
        report.SetTabs(stops);
        report.SaveTabs(kRowSet);
        report.y += 0.05;
        report.SetFont(kFontName, kFontSize - 2);
        report.font.bold = true;
        for (const QString& head : FirstHeadRow(optimized, withScrap))
            Cell(report, head);
        report.NewLine();
        QStringList second{{}, {}, Word("Size"), Word("Pieces"), Word("Pipe"), Word("Lengths")};
        if (withScrap)
            second << Word("Feet") << "%";
        for (const QString& head : second)
            Cell(report, head);
        report.y += 0.05;
        report.DrawLine(report.margins.left, report.y, 8.0, report.y);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowSet);
        itemLineCount_ = 0;
    }

    static std::vector<TabStop> BranchlineStops(bool withScrap) {
        std::vector<TabStop> stops{{1.1},
                                   {withScrap ? 2.35 : 3.15},
                                   {0.8, Justify::Center},
                                   {0.55, Justify::Right},
                                   {1.0, Justify::Right},
                                   {0.7, Justify::Right}};
        if (withScrap)
            stops.insert(stops.end(), {{0.5, Justify::Right}, {0.3, Justify::Right}});
        stops.push_back({0.45, Justify::Center});
        return stops;
    }

    /// The upper row of the heads of a pipe tally.
    QStringList FirstHeadRow(bool optimized, bool withScrap) const {
        QStringList first{{}, {}, Word("Pipe"), Word("Actual"), Word("Total")};
        if (!optimized)
            first << Word("Approx.");
        else if (withScrap)
            first << QString() << Word("Scrap") << QString();
        return first;
    }

    bool RoomFails(Report& report, int lines) {
        if (report.y + lines / report.linesPerInch + 0.05 > report.PageHeight() - report.margins.bottom) {
            report.NewPage();
            return true;
        }
        return false;
    }

    struct ItemHead {
        QString title;
        double titleX;
        bool titleTab;
        std::vector<TabStop> stops;
        QStringList heads;
        double gap1;
        double gap2;
        int room;
        bool byColor;
        int descIndex = -1;
        double lineEnd = 8.0;
        bool titleTabsNarrow = false;  ///< The third title stop is half an inch.
    };

    void BinStops(std::vector<TabStop>& stops, QStringList& heads) const {
        if (report_.includeBinLocations) {
            stops.push_back({report_.binAltShow ? 0.8 : 0.7});
            heads << "  " + Word("Bin");
        }
        if (report_.binAltShow) {
            stops.push_back({0.8});
            heads << Word("Alt Bin");
        }
    }

    ItemHead ItemHeadOf() const {
        const double P = 1;
        const double F = report_.fracOver1 ? 1 : 0;
        const double B = report_.includeBinLocations ? 1 : 0;
        const double A = report_.binAltShow ? 1 : 0;
        const QString qty = Word("Qty");
        const QString ship = Word("Ship");
        const auto right = [](double width) { return TabStop{width, Justify::Right}; };
        const auto centre = [](double width) { return TabStop{width, Justify::Center}; };
        switch (kind_) {
            case TallyKind::Vorlet:
            case TallyKind::Nipples:
            case TallyKind::NipplesGxG: {
                const bool vorlet = kind_ == TallyKind::Vorlet;
                const QString gxg = kind_ == TallyKind::NipplesGxG ? "GxG " : "";
                return {
                    .title = vorlet ? "Vorlet Tally Report" : gxg + "Nipple Tally Report",
                    .titleX = 3.2,
                    .titleTab = true,
                    .stops = {right(0.4),
                              centre(0.65),
                              {0.8 + 0.9 * P},
                              {0.55},
                              {1.0},
                              {0.6},
                              {3.05 - 0.9 * P + 0.7 * (1 - B) - 0.7 * A}},
                    .heads = {qty, ship, Word("PartNo"), Word("Size"), {}, Word("Finish"), vorlet ? "Description" : ""},
                    .gap1 = 0.1,
                    .gap2 = 0.05,
                    .room = 7,
                    .byColor = settings_.colorGroupNipples,
                    .descIndex = 6};
            }
            case TallyKind::LineFittings: {
                const bool racked = settings_.labelOptimize && settings_.rackDividers && !settings_.binLocOrdering;
                const double w = B > 0 && racked ? 2.5 : 3.3;
                std::vector<TabStop> stops{right(0.4),      centre(0.55), {0.9},
                                           {1.5 + 0.6 * F}, {0.6},        {w - 0.6 * F - 0.2 * P - 0.7 * A}};
                if (racked)
                    stops.push_back(centre(0.8));
                return {.title = "Branchline Made On Fitting Tally Report",
                        .titleX = 3.0,
                        .titleTab = true,
                        .stops = stops,
                        .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Finish"), Word("Description")},
                        .gap1 = 0.1,
                        .gap2 = 0.1,
                        .room = 7,
                        .byColor = settings_.colorGroupLines,
                        .descIndex = 5};
            }
            case TallyKind::WeldOutlets:
                return {.title = "Weld Outlet Tally Report",
                        .titleX = 3.3,
                        .titleTab = false,
                        .stops = {right(0.4),
                                  centre(0.65),
                                  {0.7 + 0.2 * P},
                                  centre(0.5),
                                  {0.9},
                                  {0.6},
                                  {4.0 - 0.2 * P - 0.7 * B - 0.7 * A}},
                        .heads = {qty, ship, Word("PartNo"), Word("Size"), {}, Word("Finish"), Word("Description")},
                        .gap1 = 0.1,
                        .gap2 = 0.05,
                        .room = 7,
                        .byColor = settings_.colorGroupWelds,
                        .descIndex = 6};
            case TallyKind::WeldFittings:
            case TallyKind::MainFittings:
            case TallyKind::NippleFittings: {
                const bool nipple = kind_ == TallyKind::NippleFittings;
                const QString title = kind_ == TallyKind::WeldFittings   ? "Weld Fitting Tally Report"
                                      : kind_ == TallyKind::MainFittings ? "Non-Weld Main Fitting Tally Report"
                                                                         : "Nipple Made On Fitting Tally Report";
                return {.title = title,
                        .titleX = nipple ? 3.2 : 3.3,
                        .titleTab = false,
                        .stops = {right(0.4),
                                  centre(nipple ? 0.55 : 0.65),
                                  {0.7 + 0.2 * P},
                                  {1.5 + 0.6 * F},
                                  {0.6},
                                  {(nipple ? 3.3 : 3.2) - 0.6 * F - 0.2 * P - 0.7 * (1 - B) - 0.7 * A}},
                        .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Finish"), Word("Description")},
                        .gap1 = nipple ? 0.05 : 0.1,
                        .gap2 = 0.05,
                        .room = kind_ == TallyKind::MainFittings ? 0 : 7,
                        .byColor = nipple ? settings_.colorGroupNipples : settings_.colorGroupWelds,
                        .descIndex = 5};
            }
            case TallyKind::NippleBagging:
            case TallyKind::NippleGxGBagging: {
                const QString gxg = kind_ == TallyKind::NippleGxGBagging ? "GxG " : "";
                return {.title = gxg + "Nipple Bagging Tally Report",
                        .titleX = 3.2,
                        .titleTab = true,
                        .stops = {right(0.4),
                                  centre(0.65),
                                  {0.6},
                                  {0.55},
                                  {0.7},
                                  {1.5 + 0.6 * F},
                                  {2.6 - 0.6 * F},
                                  {0.3},
                                  {0.35}},
                        .heads = {qty, ship, Word("Finish"), Word("Size"), Word("Length"), Word("Fitting Size"),
                                  Word("Description"), Word("Fin"), Word("Run")},
                        .gap1 = 0.1,
                        .gap2 = 0.05,
                        .room = 7,
                        .byColor = settings_.colorGroupNipples,
                        .descIndex = 6,
                        .lineEnd = 7.9};
            }
            case TallyKind::Hangers:
                return {.title = "Hanger Tally Report",
                        .titleX = 3.2,
                        .titleTab = false,
                        .stops = {right(0.6),
                                  centre(0.75),
                                  right(0.65),
                                  centre(0.1),
                                  {0.9 + 0.7 * P},
                                  {4.1 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                        .heads = {qty, ship, Word("Length"), {}, Word("PartNo"), Word("Description")},
                        .gap1 = 0.1,
                        .gap2 = 0.05,
                        .room = 0,
                        .byColor = false,
                        .descIndex = 5,
                        .titleTabsNarrow = true};
            case TallyKind::HangerRod:
                return {.title = "Hanger Cut Rod Tally Report",
                        .titleX = 3.2,
                        .titleTab = false,
                        .stops = {right(0.4), centre(0.75), {0.9 + 0.7 * P}, {5.0 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                        .heads = {qty, ship, Word("PartNo"), Word("Description")},
                        .gap1 = 0.1,
                        .gap2 = 0.05,
                        .room = 0,
                        .byColor = false,
                        .descIndex = 3};
            case TallyKind::HangerMatl:
            case TallyKind::Assembly: {
                const bool assembly = kind_ == TallyKind::Assembly;
                return {.title = assembly ? "Assembly Materials Tally Report" : "Hanger Materials Tally Report",
                        .titleX = 3.2,
                        .titleTab = false,
                        .stops = {right(0.6), centre(0.75), {0.9 + 0.7 * P}, {4.8 - 0.7 * P - 0.7 * (1 - B) - 0.7 * A}},
                        .heads = {qty, ship, Word("PartNo"), Word("Description")},
                        .gap1 = assembly ? 0.05 : 0.1,
                        .gap2 = 0.05,
                        .room = 0,
                        .byColor = false,
                        .descIndex = 3};
            }
            case TallyKind::Plastic:
                return {.title = "Plastic Tally Report",
                        .titleX = 3.2,
                        .titleTab = false,
                        .stops = {right(0.4),
                                  centre(0.55),
                                  {1.2 + 0.2 * P},
                                  {0.5 + 0.2 * F},
                                  {4.8 - 0.6 * F - 0.2 * P - 0.7 * (1 - B) - 0.7 * A}},
                        .heads = {qty, ship, Word("PartNo"), Word("Size"), Word("Description")},
                        .gap1 = 0.05,
                        .gap2 = 0.05,
                        .room = 7,
                        .byColor = settings_.colorGroupLines,
                        .descIndex = 4};
            default: return {};
        }
    }

    void ItemHeading(Report& report) {
        ItemHead head = ItemHeadOf();
        TitleTabs(report, head.titleTabsNarrow ? 0.5 : 0.6);
        if (head.room > 0 && RoomFails(report, head.room + (head.byColor ? 1 : 0)))
            return;
        Title(report, head.title, head.titleX, head.titleTab);
        report.NewLine();
        if (!IsBagging(kind_))
            BinStops(head.stops, head.heads);
        if (head.descIndex >= 0)
            descColumnWidth_ = head.stops[static_cast<std::size_t>(head.descIndex)].width;
        report.SetTabs(head.stops);
        report.SaveTabs(kRowSet);
        report.y += head.gap1;
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        for (const QString& text : head.heads)
            Cell(report, text);
        report.y += head.gap2;
        report.DrawLine(report.margins.left, report.y, head.lineEnd, report.y);
        report.SetFont(kFontName, kFontSize);
        report.font.bold = true;
        report.SaveFont(kRowSet);
        if (kind_ == TallyKind::Hangers) {
            if (!rows_.empty())
                report.NewLine();
            report.ClearTabs();
            report.NewLine();
            report.Print(QString(22, ' ') + Word("Full Rod for cuts") + "  (" +
                         Word("Qty = Sticks, Length is total feet of rod") + ")");
            report.NewLine(2);
            RestoreRowSet(report);
        } else {
            report.NewLine();
        }
        const bool colorAllowed = head.byColor && !(settings_.binLocOrdering &&
                                                    (kind_ == TallyKind::LineFittings || kind_ == TallyKind::Vorlet));
        if (colorAllowed && groupColor_ != "xx") {
            report.Print(Word("Color") + ": " + Word(groupColor_));
            report.NewLine();
        }
        itemLineCount_ = 0;
    }

    const TModDB& db_;
    const Context& context_;
    const ReportOptions& report_;
    Connection& job_;
    const TallySetup setup_;
    TallySettings settings_;
    TallyData data_;
    std::vector<ScrapGroup>& scrap_;
    const Row header_;
    const Row other_;
    QString projectName_;
    QString jobNumber_;
    bool timeFooter_ = false;
    double titleShift_ = 0;
    ColumnName pipeCodeField_ = Line::PipeCode;

    std::vector<Pass> sections_;
    QDateTime lastTrace_;
    int section_ = -1;
    TallyKind kind_ = TallyKind::LinePipe;
    Rows rows_;
    /// The section's rows by the job's line, for the fittings that a nipple's bag lists.
    std::optional<RowIndex> rowsByOldId_;
    const Row* next_ = nullptr;

public:
    QStringList missing_;
    WeightPages weights_;
    bool weightPages_ = false;  ///< The weight report prints its own page headers and footers.

private:
    bool pageInspected_ = false;
    double descColumnWidth_ = 3;

    // The group being counted.
    int groupPieces_ = 0;
    int groupLengths_ = 1;
    int groupFullLengths_ = 0;
    float groupInches_ = 0;
    float stickInches_ = 0;
    QString groupKey_ = "FIRST";
    QString groupFinishAbbr_;
    QString groupPipeCode_;
    QString groupSize_;
    QString groupPipeFinish_;
    QString groupPipeCodeText_;
    QString groupColor_ = "xx";
    QString groupEndOp_;
    bool groupGrooved_ = false;
    int tallyPieces_ = 0;
    int currentLabelOptId_ = 0;
    int tallyRackId_ = 1;
    int itemLineCount_ = 0;
    int itemCount_ = 0;
    QString nippleAbbr_;
    QString nippleListNo_;
    QString prevListNoFinish_ = "xx";
    QString prevListNo_ = "xx";
    QString prevAbbr_;
    QString prevPartName_;
    QString prevSizeText_;
    QString prevOutletSize_;
    QString prevPipeCode_;
    QString prevRodText_;
    QString prevNippleKey_ = "xx";
    QString prevNippleFinish_;
    QString prevNippleSize_;
    float prevNippleLength_ = 0;
    QString groupSize4_;
    bool pendingNewPage_ = false;
    std::vector<LabelOrderSection> labelSections_;
    QString word_;
    bool nearEndPass_ = false;
    bool printGroupHeader_ = false;
    bool colorChanged_ = false;
    int labelTotalPieces_ = 0;
    int labelTotalLengths_ = 0;

public:
    std::optional<ScheduleFigures> schedule_;

private:
    int makeOnTotal_ = 0;
    int grooveTotal_ = 0;
    int weldFabTotal_ = 0;
    QString prevDescription_;
    QString lastPipeSize_;
};

TallyReport::TallyReport(const TModDB& db, Connection& job, TallySetup setup)
    : pages_(std::make_unique<Pages>(db, job, std::move(setup), scrap_)) {}

TallyReport::~TallyReport() = default;

std::optional<ScheduleFigures> TallyReport::Schedule() const {
    return pages_->schedule_;
}

QStringList TallyReport::MissingSections() const {
    return pages_->missing_;
}

ReportDefinition TallyReport::Definition() {
    return {.title = pages_->LabelOrder() ? "Label Report" : "Tally Report",
            .print = [this](Report& report) { pages_->Print(report); },
            .header = [this](Report& report) { pages_->Header(report); },
            .footer = [this](Report& report) { pages_->Footer(report); }};
}

PageMargins TallyReport::Margins(const Context& context, bool toPdf) {
    const double bottom = context.output.reportBottomMargin / 10;
    if (toPdf)
        return {.left = 0.25, .top = 0.375, .right = 0.25, .bottom = bottom};
    return {.left = context.output.reportLeftMargin, .top = 0.5, .right = 0.5, .bottom = bottom};
}

}  // namespace korvel
