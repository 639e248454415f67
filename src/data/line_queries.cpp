/*
 * Answers yes or no questions about a job by fetching at most one ID, so no rows are counted or
 * loaded in bulk. Questions about lines go through AnyLine; those that leave attached lines out go
 * through AnyUnattachedLine, which adds its own test first. Where a filter depends on options,
 * they are read anew at each call, so a changed option counts at once.
 */
#include "data/line_queries.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The condition is pasted into the statement as it stands; values belong in params, one for each
// question mark and in the same order.
bool AnyLine(Connection& job, const QString& condition, const Params& params = {}) {
    return job.QueryFirst("SELECT TOP 1 ID FROM Line WHERE " + condition, params).has_value();
}

bool AnyUnattachedLine(Connection& job, const QString& condition) {
    // Without the parentheses AND would bind tighter than OR: in A OR B AND AddFitToID=0, an
    // attached line matching A would count.
    return AnyLine(job, '(' + condition + ") AND AddFitToID=0");
}

}  // namespace

SectionSettings SectionSettingsOf(const TModDB& db) {
    const Context& context = db.context;
    return {.rodAbbrIsHanger = context.report.rodAbbrIsHanger,
            .nippleIfMainSize = context.report.nippleIfMainSize,
            .weldSize = TextToFloatParsed(context.job.jobWeldSize),
            .hangerAsLoose = context.job.jobHangerAsLoose,
            .noFittingAbbr = db.Material().noFittingAbbr};
}

bool LineQueries::HasLinesOfSecTypes() const {
    return AnyLine(job_, "SecType=? OR SecType=?", {SecType::LinePipe, SecType::VorletDrop});
}

bool LineQueries::HasLinesOfSecType() const {
    return AnyLine(job_, "SecType=?", {SecType::LinePipe});
}

bool LineQueries::HasVorletLines() const {
    return AnyLine(job_, "LEN(VorletListno)>0");
}

bool LineQueries::HasLinesOfSecType2OrNipple() const {
    // The second query runs only when the first finds nothing and nippleAbbrLoose is off.
    return AnyLine(job_, SqlSecType2()) ||
           (!db_.context.report.nippleAbbrLoose && AnyLine(job_, SqlAbbrFilter(true, db_.Material().NippleAbbrs())));
}

bool LineQueries::HasGrvNipLooseLines() const {
    return AnyLine(job_, "IsGrvNipLoose");
}

bool LineQueries::HasLinesOfSecType3() const {
    return AnyLine(job_, "SecType=?", {SecType::WeldedPiece});
}

bool LineQueries::HasOutlets() const {
    return job_.QueryFirst("SELECT TOP 1 ID FROM Outlets").has_value();
}

bool LineQueries::HasFabLines(FabbedNipples nipples) const {
    const SectionSettings settings = SectionSettingsOf(db_);
    // When false, this switches the nipple branch off for every row, while the statement and its
    // four values keep their shape.
    const bool withNipples = nipples == FabbedNipples::Include && !settings.nippleIfMainSize;
    // The outer parentheses make the last test apply to all three branches, so a loose grooved
    // nipple is left out even when it is MainFab without Welds.
    return AnyLine(job_,
                   "(SecType=? OR (? AND IsFabbedNipple AND VAL(SizeP)>=?) OR (MainFab AND NOT Welds)) AND SecType<>?",
                   {SecType::MainPipe, withNipples, settings.weldSize, SecType::LooseGroovedNipple});
}

bool LineQueries::HasLinesOfSecType3Or4() const {
    return AnyLine(job_, "SecType=? OR SecType=?", {SecType::WeldedPiece, SecType::MainPipe});
}

bool LineQueries::Has25NipLines() const {
    return AnyUnattachedLine(job_, "Is25Nip");
}

bool LineQueries::HasUnattachedSecType5Lines() const {
    return AnyUnattachedLine(job_, SqlSecType5Filter(SectionSettingsOf(db_)));
}

bool LineQueries::HasUnattachedSecType6Or7Lines() const {
    return AnyUnattachedLine(job_, SqlSecType6Or7Filter(SectionSettingsOf(db_)));
}

bool LineQueries::HasUnattachedHangerAssemblies() const {
    return AnyUnattachedLine(job_, SqlHangerAssemblyFilter());
}

bool LineQueries::LineHasOutlets(int lineId) const {
    return job_.QueryFirst("SELECT TOP 1 ID FROM Outlets WHERE LineID=?", {lineId}).has_value();
}

}  // namespace korvel
