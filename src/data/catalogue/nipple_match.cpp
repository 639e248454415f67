// Choosing the stocked nipple for a piece of pipe.
#include "core/context.h"
#include "core/current_job.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_search.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/open/material_settings.h"
#include "schema/catalogue.h"
#include "tessellib/inches.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

// The extra thousandth lets a length computed as barely over 6" still count as 6"; 6 1/8" is too
// long.
constexpr double kLongestAssignedInches = 6.001;

// Tries one family after another, best first, and keeps the first nipple found.
class NippleChoice {
public:
    // The item starts as "N/A" with the finish asked for, which is what a search without success
    // returns. The request is held by reference and must outlive this object.
    NippleChoice(const TModDB& db, const NippleRequest& request)
        : db_(db),
          material_(db.Material()),
          request_(request),
          pipeIsSch80_(db.Pipes().IsPipeSch80(request.pipeCode)),
          // The text is cut, not rounded; the thousandth keeps a length from falling just short.
          wanted_{
              .size1 = Trim(request.size),
              .size2 = VarInchesToFractionText(VarToNumTextOrEmpty(request.inches + 0.001), db.context.fractionMode),
              .finish = Trim(request.finish)},
          item_{kNotAvailable, request.finish} {}

    // Grooved nipples get no plainer family, close nipple or galvanized change. With a minimum
    // length of 3", a 2" piece is tried at 2" and then at 3"; the second try does nothing if the
    // first one succeeded.
    NippleItem Grooved() {
        const ItemKey nipple = wanted_.WithAbbr(PreferredFamily());
        TakeIfStocked(nipple);
        if (request_.inches < TextToFloatParsed(material_.grvNippleMinLength))
            TakeIfStocked(nipple.WithSize2(material_.grvNippleMinLength));
        return item_;
    }

    // The order matters: the close nipples are a last resort for pieces too short for a standard
    // nipple, and the change to galvanized needs a nipple already chosen.
    NippleItem Ungrooved() {
        TakeIfStocked(wanted_.WithAbbr(PreferredFamily()));
        TryPlainerFamilies();
        if (!item_.Found() && request_.endOp == material_.nippleEndop && IsShorterThanAnyStocked())
            TryCloseNipples();
        if (item_.Found() && WantsGalvanized())
            ChangeToGalvanized();
        return item_;
    }

private:
    enum Match { BySize = 1, BySizeAndLength = 2 };

    // The first rule that fits wins. A Schedule 80 abbreviation in the request overrides the job's
    // choices; after it, the length decides on a close nipple before the end preparation is looked
    // at. Schedule 80 goes before import in both the close and the standard families.
    QString PreferredFamily() const {
        if (db_.Abbrs().IsAbbrSch80(request_.nippleAbbr))
            return db_.Nipples().IsNippleKindAbbr(request_.nippleAbbr) ? Trim(request_.nippleAbbr) : QString();
        const bool sch80 = request_.useSch80Nip || pipeIsSch80_;
        if (IsCloseNippleLength(request_.inches)) {
            if (sch80)
                return material_.nippleCloseAbbrSch80;
            return request_.importNip ? material_.nippleCloseAbbrImport : material_.nippleCloseAbbr;
        }
        // With this option and end, a 6" piece gets the assigned family, while a 6.5" piece goes
        // on to the rules below.
        if (db_.context.job.warehouseUseNIPG && request_.endOp == material_.nippleEndopGrvdAssigned &&
            request_.inches <= kLongestAssignedInches)
            return material_.nippleAbbrGrvAssigned;
        if (request_.endOp == material_.nippleEndopGrvd)
            return material_.nippleAbbrGrv;
        if (sch80)
            return material_.nippleAbbrSch80;
        return request_.importNip ? material_.nippleAbbrImport : material_.nippleAbbr;
    }

    // Follows the pipe's schedule alone and ignores the job's import and Schedule 80 choices.
    ItemKey Domestic() const {
        return wanted_.WithAbbr(pipeIsSch80_ ? material_.nippleAbbrSch80 : material_.nippleAbbr);
    }

    void TryPlainerFamilies() {
        // Taken without asking whether the branch stocks it; FindMatlForLine checks that
        // afterwards. Take overwrites what it finds, so the test for an earlier success has to
        // stand here.
        if (request_.importNip && !item_.Found())
            Take(Find(Domestic()));
        if (request_.useSch80Nip)
            TakeIfStocked(wanted_.WithAbbr(request_.importNip ? material_.nippleAbbrImport : material_.nippleAbbr));
        if (request_.importNip)
            TakeIfStocked(wanted_.WithAbbr(material_.nippleAbbr));
    }

    // Looks in the whole catalogue, not just the branch's stock. If the shortest is 1.5", a 1"
    // piece qualifies and a 1.5" piece doesn't. A size with no such nipple gives false, so no
    // close nipple is tried.
    bool IsShorterThanAnyStocked() const {
        const Row* shortest = Find(Domestic(), BySize);
        return shortest && VarToFloatParsed(shortest->Get(cat::Matl::Size2)) > request_.inches;
    }

    // Searches by size alone, since the length asked for need not be the close nipple's own.
    // TakeIfStocked ignores later tries after a success, so the order of the lines is the order of
    // preference.
    void TryCloseNipples() {
        if (pipeIsSch80_)
            TakeIfStocked(wanted_.WithAbbr(material_.nippleCloseAbbrSch80), BySize);
        if (request_.importNip)
            TakeIfStocked(wanted_.WithAbbr(material_.nippleCloseAbbrImport), BySize);
        if (request_.useSch80Nip)
            TakeIfStocked(wanted_.WithAbbr(material_.nippleCloseAbbrSch80), BySize);
        TakeIfStocked(wanted_.WithAbbr(material_.nippleCloseAbbr), BySize);
    }

    bool WantsGalvanized() const {
        return db_.context.job.jobGlvNip && wanted_.finish != QLatin1String(kGalvanizedFinish) &&
               db_.Pipes().GetPipeGlvNipOption(request_.pipeCode);
    }

    // Searches the family that Take recorded, at the wanted size and length. Without a galvanized
    // match, the nipple and finish already chosen stay.
    void ChangeToGalvanized() {
        if (const Row* nipple = Find(wanted_.WithAbbr(family_).WithFinish(kGalvanizedFinish)))
            item_ = {nipple->Trimmed(cat::Matl::ListNo), kGalvanizedFinish};
    }

    const Row* Find(const ItemKey& nipple, Match match = BySizeAndLength) const {
        return ItemSearch(db_.Tables(), nipple).By(match);
    }

    void Take(const Row* nipple) {
        if (!nipple)
            return;
        item_.listNo = nipple->Trimmed(cat::Matl::ListNo);
        // The family is that of the catalogue row found, and it stays so when the list number is
        // later mapped to a substitute.
        family_ = nipple->Trimmed(cat::Matl::Abbr);
    }

    // What the branch stocks may be its substitute for the nipple.
    void TakeIfStocked(const ItemKey& key, Match match = BySizeAndLength) {
        // Once a nipple is found, further calls change nothing, which lets callers list their
        // tries one after another.
        const Row* nipple = item_.Found() ? nullptr : Find(key, match);
        if (!nipple || !db_.Available().ListNoAvailableAtBranch((*nipple)[cat::Matl::ListNo], request_.branch))
            return;
        // Availability is asked for the catalogue's own number; only then is it replaced by the
        // branch's mapped one.
        Take(nipple);
        item_.listNo = db_.ListNos().MappedListNo(item_.listNo, request_.branch);
    }

    const TModDB& db_;
    const MaterialSettings& material_;
    const NippleRequest& request_;
    const bool pipeIsSch80_;
    const ItemKey wanted_;
    NippleItem item_;
    QString family_;
};

// Drops the import and Schedule 80 wishes, the end preparation and the branch. The pipe code
// stays, so Schedule 80 pipe still gets a Schedule 80 nipple.
NippleRequest PlainNippleFromAnywhere(const NippleRequest& request) {
    return {.abbr = request.abbr,
            .listNo = request.listNo,
            .finish = request.finish,
            .size = request.size,
            .inches = request.inches,
            .pipeCode = request.pipeCode};
}

}  // namespace

// A line that already names a nipple keeps its own list number, mapped for the branch, without a
// search.
NippleItem NippleLookups::FindMatlForLine(const NippleRequest& request) const {
    if (IsNippleKindAbbr(request.abbr))
        return {db_.ListNos().MappedListNo(request.listNo, request.branch), request.finish};
    if (request.endOp == db_.Material().nippleEndopGrvd)
        return NippleChoice(db_, request).Grooved();

    NippleItem item = NippleChoice(db_, request).Ungrooved();
    // An import job may hold a domestic nipple that was taken without a stock check. The second
    // search has `importNip` off, so it can't come back here and the recursion ends after one
    // step.
    if (request.importNip && item.Found() && !db_.Available().ListNoAvailableAtBranch(item.listNo, request.branch))
        item = FindMatlForLine(PlainNippleFromAnywhere(request));
    // Needed for numbers chosen without mapping, such as the galvanized one, and for the second
    // search, which did not use this request's branch.
    item.listNo = db_.ListNos().MappedListNo(item.listNo, request.branch);
    return item;
}

}  // namespace korvel
