/*
 * Works out how much length fittings and hanger parts take from a pipe or a rod, and derives a
 * piece's cut length from its centre to centre or the reverse. A fitting's takeout is the cell
 * where a row, picked by type and run size, meets a column named after the other size; a missing
 * row or column reads as 0. Hanger rods take a separate path: `RodTakeoutsOfJob` turns the
 * settings of job and branch into one value, which callers pass back in when they ask for a rod's
 * length.
 */
#include "data/catalogue/takeouts.h"

#include "core/context.h"
#include "core/report_options.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/found_row.h"
#include "data/open/databases.h"
#include "data/table_edits.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/text.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace takeouts = cat::Takeouts;

// In place of a run size, these make one row stand for every run.
constexpr QLatin1String kSame("Same");
constexpr QLatin1String kLargest("Largest");

/// The columns are named after the short forms of the sizes.
QString ShortSize(const QString& size) {
    if (size == QLatin1String(".75"))
        return ".7";
    // Both spellings share one column: "1.25" becomes "1.2", which `InchesFor` then reads from
    // OtherSize1_2.
    return size == QLatin1String("1.25") || size == QLatin1String("1.20") ? "1.2" : size;
}

/// The type's row for the run size, or its one row for all of them.
const Row* TakeoutRow(const Catalogue& tables, const QString& type, const QString& runSize) {
    if (type.isEmpty() || runSize.isEmpty())
        return nullptr;
    const Row* first = tables.Find(takeouts::kTable, takeouts::TakeoutType, type);
    const QString firstRun = TrimmedOf(first, takeouts::SizeP);
    // The marks are looked for only in the first row found for the type. If that row has neither,
    // the run size must match a row exactly.
    if (firstRun == kSame || firstRun == kLargest)
        return first;
    return tables.Find(takeouts::kTable, {takeouts::TakeoutType, takeouts::SizeP}, {type, runSize});
}

// Column names hold an underscore in place of the dot, so "2.5" is read from OtherSize2_5. The
// size is taken by value because the replacement changes it.
double InchesFor(const Row* takeout, QString otherSize) {
    const ColumnName column(QString("OtherSize" + otherSize.replace('.', '_')));
    return takeout && takeout->Has(column) ? takeout->Get(column).ToDouble() : 0;
}

float HangerPartTakeout(const Catalogue& tables, const QString& size, const Column<double>& part) {
    return static_cast<float>(
        ColumnOf(tables.Find(cat::TakeoutHgrs::kTable, cat::TakeoutHgrs::SizeP, Trim(size)), part));
}

// Outside quarter mode the sum is only rounded. In quarter mode it is turned into text and parsed
// again, so that the number used in the sums is the very one the text states.
float TotalTakeout(float item, float added, FractionMode mode) {
    if (mode != FractionMode::Quarter)
        return RoundToHalfTenth(item + added);
    // An item that takes out next to nothing has the added fitting's takeout lowered by 0.1 before
    // it is rounded: 1.6 goes into the rounding as 1.5.
    if (item < 0.1 && added > 0)
        added = RoundInchesToIncrement(static_cast<float>(added - 0.1), mode);
    return static_cast<float>(TextToFloatParsed(InchesToText(item + added, mode)));
}

FeetInches ToFeetInches(float inches, FractionMode mode) {
    return {InchesToWholeFeet(inches), InchesToText(InchesRemainder(inches), mode)};
}

}  // namespace

TakeoutLookups TModDB::Takeouts() const {
    return TakeoutLookups(*this);
}

QString TakeoutLookups::GetAbbrTakeoutType(const QString& abbr) const {
    return TrimmedOf(db_.Abbrs().AbbrRow(abbr), cat::Abbr::TakeoutType);
}

float TakeoutLookups::GetTakeout(const QString& type, const QString& runSize, const QString& otherSize) const {
    const QString run = Trim(runSize);
    QString other = ShortSize(Trim(otherSize));
    const Row* takeout = TakeoutRow(tables_, Trim(type), run);
    if (!takeout || other.isEmpty())
        return 0;
    // On a row marked Largest the column is that of the greater size: run 4 with other size 2
    // reads the column for 4, and run 2 with other size 4 keeps the 4.
    if (takeout->Trimmed(takeouts::SizeP) == kLargest && TextToFloatParsed(run) >= TextToFloatParsed(other))
        other = run;
    return static_cast<float>(InchesFor(takeout, other));
}

bool TakeoutLookups::TakeoutExists(const QString& type, const QString& sizeA, const QString& sizeB) const {
    if (Trim(type) == QLatin1String("None"))
        return true;
    QString big = Trim(sizeA);
    QString small = Trim(sizeB);
    // The greater size is taken as the run, so 2 and 4 are looked up as run 4 with other size 2.
    if (TextToFloatParsed(small) > TextToFloatParsed(big))
        big.swap(small);
    // A stored takeout of 0.01 inch or less counts as none, so a row whose cell is 0 does not make
    // the takeout exist.
    return InchesFor(TakeoutRow(tables_, Trim(type), big), small) > 0.01;
}

QString PieceTakeouts::ItemSize() const {
    return Trim(itemOtherSize).isEmpty() ? runSize : itemOtherSize;
}

std::pair<float, float> TakeoutLookups::EndTakeouts(const PieceTakeouts& ends) const {
    const float item = GetTakeout(ends.itemType, ends.runSize, ends.ItemSize());
    // The added fitting's table may be keyed by either of its sizes.
    float added = GetTakeout(ends.addedType, ends.runSize, ends.addedSize);
    // The sizes are swapped whenever the first lookup gives 0, whether the row was missing or its
    // cell held 0.
    if (added == 0)
        added = GetTakeout(ends.addedType, ends.addedSize, ends.runSize);
    return {item, added};
}

PieceLengths TakeoutLookups::TakeoutOfItem(const PieceTakeouts& ends, PieceLengths lengths,
                                           bool centreToCentreEntered) const {
    // Without a run size there is nothing to look up, so both lengths go back as they came.
    if (Trim(ends.runSize).isEmpty())
        return lengths;
    const FractionMode mode = db_.context.fractionMode;
    const auto [item, added] = EndTakeouts(ends);
    const float total = TotalTakeout(item, added, mode);

    const float centres = CloseNippleLength(lengths.centreToCentre.feet, lengths.centreToCentre.inches, mode);
    // The entered centre to centre is the source only when it is above 0; otherwise the cut length
    // is, whatever the flag says. With centres of 120 inches and a total of 3.5 the cut is 116.5.
    // A total that reaches the centres gives an empty cut, not a negative one.
    if (centreToCentreEntered && centres > 0) {
        lengths.cut = centres > total ? ToFeetInches(centres - total, mode) : FeetInches();
    } else {
        const float cut = CloseNippleLength(lengths.cut.feet, lengths.cut.inches, mode);
        // A cut of 0 clears the centre to centre too; adding the total would make up a piece from
        // its takeouts alone.
        lengths.centreToCentre = cut != 0 ? ToFeetInches(cut + total, mode) : FeetInches();
    }
    return lengths;
}

float TakeoutLookups::SwivelTakeout(const QString& size) const {
    return HangerPartTakeout(tables_, size, cat::TakeoutHgrs::Swivel);
}

float TakeoutLookups::ClevisTakeout(const QString& size) const {
    return HangerPartTakeout(tables_, size, cat::TakeoutHgrs::Clevis);
}

RodTakeouts RodTakeoutsOfJob(const TModDB& db, Connection& job) {
    const std::optional<Row> header = job.QueryFirst("SELECT HangerTakeout, Warehouse FROM JobHeader");
    // Both the header's flag and the branch must agree. A job file without a header row counts as
    // Kept.
    const bool deducted = header && (*header)[JobHeader::HangerTakeout] &&
                          db.Branches().BranchHangerTakeout(header->Trimmed(JobHeader::Warehouse));
    return deducted ? RodTakeouts::Deducted : RodTakeouts::Kept;
}

float TakeoutLookups::GetHangerTakeoutKind(const QString& abbr, const QString& size, RodTakeouts takeouts) const {
    // Kept leaves the row null, which turns off both flags below and makes the sum 0. A family
    // with both flags gets the swivel and the clevis added together.
    const Row* hanger = takeouts == RodTakeouts::Deducted ? db_.Abbrs().AbbrRow(abbr) : nullptr;
    return (ColumnOf(hanger, cat::Abbr::SwivelTakeout) ? SwivelTakeout(size) : 0) +
           (ColumnOf(hanger, cat::Abbr::ClevisTakeout) ? ClevisTakeout(size) : 0);
}

QString TakeoutLookups::HangerTakeout(const QString& abbr, const QString& size, const QString& rodLength,
                                      RodTakeouts takeouts) const {
    // The takeout is a single-precision number: any further digits would put noise on the label.
    constexpr int kSingleDigits = 7;
    const Context& context = db_.context;
    QString length = Trim(rodLength);
    // A hanger without a rod length has no rod to cut short: it is not a rod of less than nothing.
    if (takeouts == RodTakeouts::Deducted && !length.isEmpty())
        length = FloatToText(
            RoundSignificant(TextToFloatParsed(length) - GetHangerTakeoutKind(abbr, size, takeouts), kSingleDigits));
    // Rounding up comes after the deduction and applies to kept rods as well. Done earlier, a
    // takeout with a fraction would undo it.
    return context.report.rodRoundupToWhole ? VarCeilToInchText(length, context.fractionMode) : length;
}

void FillTakeoutTypes(const TModDB& db) {
    Connection& file = *db.Files().matl;
    Transaction transaction(file);
    // New types are numbered onwards from the highest place in use, in the order in which Takeouts
    // lists them.
    int place = MaxSortOrder(db, cat::TakeoutTypes::kTable);
    for (const Row& takeout : file.Query("SELECT TakeoutType, SortOrder FROM Takeouts ORDER BY SortOrder")) {
        const QString type = takeout[takeouts::TakeoutType];
        // A row not yet given its type names none.
        if (type.trimmed().isEmpty())
            continue;
        // A type can have a row for each run size and so come up many times. The test asks the
        // file, where the rows inserted by this loop already show, so a repeated type goes in
        // once.
        if (!file.QueryFirst("SELECT ID FROM TakeoutTypes WHERE TakeoutType = ?", {type}))
            file.Execute("INSERT INTO TakeoutTypes (TakeoutType, EndOp, SortOrder) VALUES (?, 'T', ?)",
                         {type, ++place});
    }
    transaction.Commit();
    db.Tables().Reload(file, cat::TakeoutTypes::kTable);
}

}  // namespace korvel
