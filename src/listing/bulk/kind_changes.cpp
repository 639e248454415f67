/*
 * Moves fittings from one kind to another by rewriting the abbreviation, in which a suffix mostly
 * stands for the kind. A new `Fitting` is made for each line in the scope, because it reads the
 * current line when it is built. `ChangeKindBySuffix` goes by the suffix alone, while
 * `ChangeKindByCatalogue` first asks the catalogue whether the line is of the old kind, and counts
 * the results. Both write through `Apply`, which has the last word on stock.
 */
#include "listing/bulk/kind_changes.h"

#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/found_row.h"
#include "data/catalogue/material_match.h"
#include "data/open/material_settings.h"
#include "listing/bulk/line_changes.h"
#include "listing/job/changes.h"
#include "listing/job/job_marks.h"
#include "listing/job/job_session.h"
#include "listing/job/synch/job_branch.h"
#include "schema/job.h"

namespace korvel {
namespace {

// Kind names are looked up with a bar on either side, so only a whole name matches: "|Ductile|" is
// found here, "|Iron|" is not.
constexpr char kDuctileNames[] = "|Ductile|D.I.|Ductile Iron|";
constexpr char kMalleableNames[] = "|M. I.|M.I. Plug|";
constexpr FittingKind kKinds[] = {
    {"C.I. fittings", "C", "C", "001", "|Cast Iron|Cast Iron Galv|", "IC"},
    {"D.I. fittings", "D", "D", "002", kDuctileNames, "MD"},
    {"Tyco D.I. fittings", "DT", "DT", "002", kDuctileNames},
    {"Import Cast fittings", "IC", "IC", "003", "|Import Cast|"},
    {"M.I. fittings", "MD", "MD", "004", kMalleableNames},
    {"Import M.I. fittings", "MI", "MI", "004", kMalleableNames},
    {"300# M.I. fittings", "MAAR", "MAAR", "008", "|AAR|"},
    {"Stainless fittings", "S", "SS", "006", "|Stainless|"},
};

// `Skipped` means that a new abbreviation was tried and refused, and it is reported to the user.
// `PassedOver` lines appear in no count.
enum class Outcome { PassedOver, Skipped, Changed };

/// The current line on its way to another kind.
class Fitting {
public:
    Fitting(JobSession& job, const KindChange& change)
        : job_(job), change_(change), item_(ItemKey::Of(job.lines.Current()).Trimmed()) {}

    // Handles a line with the old suffix and one without: from C to D, "ELC" and "EL" both lead to
    // "ELD". The kind of the line is not looked up, so the scope has to be well chosen.
    void ChangeBySuffix() {
        if (!TakesPart() || IsNoFitting())
            return;
        const QString stem = HasSuffix() ? Stem() : abbr_;
        // Cast iron may be listed without a suffix, so the bare stem is taken when the form with C
        // does not exist.
        const QString candidate = !Exists(stem + to_) && to_ == u"C" && HasSuffix() ? stem : stem + to_;
        if (IsGood(candidate))
            Apply(candidate);
    }

    Outcome ChangeLineKind() {
        if (!TakesPart())
            return Outcome::PassedOver;
        // The list number is the stronger sign. The kind's name in the catalogue is asked only
        // when the number does not place the fitting in the old group.
        const bool byListNo = IsInGroup(abbr_, change_.from);
        if (!byListNo && !QString(change_.from.names).contains('|' + job_.db.Abbrs().GetAbbrKind(abbr_) + '|'))
            return Outcome::PassedOver;
        // The C of cast iron also ends "IC", so a lookalike ending must not be cut as if it were
        // the plain suffix.
        if (IsNoFitting() || !HasSuffix() || abbr_.endsWith(change_.from.lookalike))
            return ChangeUnsuffixed();
        const Outcome outcome = byListNo ? ChangeByListNo() : ChangeByKindName();
        if (outcome == Outcome::Changed)
            FollowWithFinish();
        return outcome;
    }

private:
    // Assemblies are never changed, and loose items only on request.
    bool TakesPart() const {
        return (change_.includeLoose || !IsLooseItem(job_.lines.Current())) && !job_.lines[Line::Assembly];
    }
    bool IsNoFitting() const { return abbr_ == job_.db.Material().noFittingAbbr; }
    bool HasSuffix() const { return abbr_.endsWith(from_); }
    QString Stem() const { return abbr_.chopped(from_.size()); }
    bool Exists(const QString& abbr) const { return job_.db.Abbrs().LocateAbbr(abbr); }
    bool IsInGroup(const QString& abbr, const FittingKind& kind) const {
        return job_.db.Abbrs().GetAbbrListNoText(abbr).startsWith(QString("01-") + kind.group);
    }
    ItemMatch Match(const QString& abbr) const { return job_.db.Materials().FindMatlAbbrSize4(item_.WithAbbr(abbr)); }
    // Normally the new abbreviation must exist as an item in the line's own sizes. With `force` it
    // is enough that the abbreviation exists at all.
    bool IsGood(const QString& abbr) const { return Exists(abbr) && (change_.force || Match(abbr)); }
    Outcome Try(const QString& abbr) { return IsGood(abbr) ? Apply(abbr) : Outcome::Skipped; }

    // Some fittings of kind MD are listed under "MID": for "ELC" it tries "ELMD" first, then
    // "ELMID".
    Outcome ChangeByKindName() {
        const QString candidate = Stem() + to_;
        return Try(!IsGood(candidate) && to_ == u"MD" ? abbr_.chopped(1) + "MID" : candidate);
    }

    // The new abbreviation must itself carry a list number of the new group. For cast iron, the
    // form without its last letter gets a second chance.
    Outcome ChangeByListNo() {
        if (IsInGroup(Stem() + to_, change_.to))
            return Try(Stem() + to_);
        return to_ == u"C" && IsInGroup(abbr_.chopped(1), change_.to) ? Try(abbr_.chopped(1)) : Outcome::PassedOver;
    }

    /// Cast iron is the kind that a plain abbreviation means.
    Outcome ChangeUnsuffixed() {
        const QString candidate = abbr_.endsWith('C') ? abbr_.chopped(1) : abbr_ + to_;
        // Only cast iron can be meant without a suffix, so for any other old kind the line is
        // passed over.
        return from_ == u"C" && Exists(candidate) ? Try(candidate) : Outcome::PassedOver;
    }

    Outcome Apply(const QString& abbr) {
        const JobMarks& marks = job_.Marks();
        if (marks.branchUnmapped)
            return Outcome::Skipped;
        // The limit to stocked material is dropped under `force`. Without it, `IsGood` has already
        // found the matching item, so there is a row whose stock can be asked.
        const bool limited = marks.limitMaterial && LimitMaterialEnabled(job_) && !change_.force;
        if (limited && !ColumnOf(Match(abbr).row, job_.db.Available().StockColumn(marks.branchIndex)))
            return Outcome::Skipped;
        job_.lines.Set(Line::Abbr, abbr);
        job_.lines.Set(Line::Abbr0, abbr);
        MarkLineChanged(job_, LineColumn::Abbr);
        return Outcome::Changed;
    }

    // Looks at the finish the line had when the `Fitting` was built. On leaving stainless, only a
    // finish of "Stainless" is reset; one that the user chose otherwise stays.
    void FollowWithFinish() {
        if (to_ == u"S")
            job_.lines.Set(Line::Finish, "Stainless");
        else if (from_ == u"S" && item_.finish == u"Stainless")
            job_.lines.Set(Line::Finish, kDefaultFinish);
    }

    JobSession& job_;
    const KindChange& change_;
    // Must stay declared above `abbr_`, which is initialised from it. Being a copy, it keeps the
    // old abbreviation after `Apply` has changed the line.
    const ItemKey item_;
    const QString abbr_ = item_.abbr;
    const QString from_ = change_.from.code;
    const QString to_ = change_.to.code;
};

}  // namespace

std::span<const FittingKind> FittingKinds() {
    return kKinds;
}

// Reads "Changed 5 items, Skipped 2 items." or, with none skipped, "Changed 5 items."
QString KindCounts::Text() const {
    return QString("Changed %1 items").arg(changed) + (skipped > 0 ? QString(", Skipped %1 items.").arg(skipped) : ".");
}

void ChangeKindBySuffix(JobSession& job, const Scope& scope, const KindChange& change) {
    RunBulkCommand(job, "Fitting Kind Change", "mnuPopupChangefittingkindClick",
                   [&] { ForEachLineInScope(job, scope, [&] { Fitting(job, change).ChangeBySuffix(); }); });
}

KindCounts ChangeKindByCatalogue(JobSession& job, const Scope& scope, const KindChange& change) {
    KindCounts counts;
    const bool done = RunBulkCommand(job, "Fitting Kind Change", "mnuPopupChangeFieldClick", [&] {
        ForEachLineInScope(job, scope, [&] {
            const Outcome outcome = Fitting(job, change).ChangeLineKind();
            // Each comparison adds 1 or 0, so a line that was passed over leaves both counts
            // alone.
            counts.changed += outcome == Outcome::Changed;
            counts.skipped += outcome == Outcome::Skipped;
        });
    });
    // When the command reports failure, the counts gathered so far are dropped rather than shown
    // as done.
    return done ? counts : KindCounts{};
}

}  // namespace korvel
