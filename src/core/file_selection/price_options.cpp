/*
 * Prepares the pricing entries for the dialog from the last PriceChoice and the settings, keeps
 * them consistent while the user changes them, and stores the result. Rights are worked out once,
 * at construction, from roles and flag files; the Offers and Uses methods combine them with the
 * current entries. UpdateLaborOptions has to follow each change to the entries, and Store comes
 * last.
 */
#include "core/file_selection/price_options.h"

#include "core/context.h"
#include "core/flag_files.h"
#include "core/folders.h"
#include "core/output_state.h"
#include "core/roles.h"
#include "platform/system/settings.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kSection[] = "Settings";
constexpr double kLeastAbsorption = 0.01;

// A factor multiplies, so zero or a negative number counts as 1, which changes nothing: "0" gives
// 1 and "1.25" stays.
double FactorOf(const QString& text) {
    const double factor = TextToFloatParsed(text);
    return factor > 0 ? factor : 1;
}

// A single-precision 1.1 would otherwise come back as 1.10000002384186.
QString TextOfSingle(float factor) {
    return QString::number(factor, 'g', 7);
}

}  // namespace

PriceOptions::PriceOptions(const Context& context, const PriceBookOffer& offer)
    : context_(context), offer_(offer), typicalAllowed_(offer.typicalLabor && context.roles.HasRole()) {
    PriceChoice& price = context.output.price;
    price.priceTotalOnly = false;
    entries.typicalWelds = typicalAllowed_;
    entries.materialFactor = FloatToText(price.priceMaterialFactor);
    entries.burdenFactor = TextOfSingle(price.priceBurdenFactor);
    entries.laborTableFactor = TextOfSingle(price.priceLaborTableFactor);
    // Without options the rights stay false, so labour, burden, material factor and cost price are
    // not offered.
    if (offer.withOptions)
        SetupPriceBookOptions();
}

void PriceOptions::SetupPriceBookOptions() {
    const auto flagged = [this](FlagFile flag) { return HasFlagFile(context_.folders, flag); };
    const Roles& roles = context_.roles;
    allowed_ = roles.HasRole() || flagged(FlagFile::PriceOptions);
    // Burden needs its own flag file on top of the general right to the options.
    burdenAllowed_ = allowed_ && flagged(FlagFile::BurdenPricing);
    // An administrator needs no flag file for costs; a manager does.
    costsAllowed_ = roles.adminMode || (roles.managerMode && flagged(FlagFile::AllowLaborCosts));

    const Settings& settings = context_.settings;
    PriceChoice& price = context_.output.price;
    price.priceBookFileName = settings.ReadString("PRBSettings", "PRBFile", "Unknown.prb");
    price.priceBookFolder = settings.ReadString("PRBSettings", "PRBDir", context_.folders.userDataFolder);

    // A branch without a known absorption counts as having burden. A known 0.01 is enough, while
    // 0.005 clears the burden tick whatever the settings say.
    const bool branchHasBurden = !offer_.fabAbsorption || *offer_.fabAbsorption >= kLeastAbsorption;
    entries.priceGroup = settings.ReadBool(kSection, "PriceGroup");
    entries.laborBurden = burdenAllowed_ && branchHasBurden && settings.ReadBool(kSection, "PriceLaborBurden");
    entries.laborTable = allowed_ && settings.ReadBool(kSection, "PriceLaborTable");
    UpdateLaborOptions();
}

void PriceOptions::UpdateLaborOptions() {
    SaveLaborBasis();
    // This sets the tick but never clears it, so labour only stays ticked after one of the two
    // bases is switched off.
    if (ForcesLaborOnly())
        entries.laborOnly = true;
}

void PriceOptions::SaveLaborBasis() const {
    context_.settings.WriteBool(kSection, "PriceLaborBurden", entries.laborBurden);
    context_.settings.WriteBool(kSection, "PriceLaborTable", entries.laborTable);
}

void PriceOptions::Store(const QString& folder, const QString& fileName, Answer answer) const {
    PriceChoice& price = context_.output.price;
    // Labour only with a burden or table tick needs no book: the folder is then kept for next
    // time, and the file name is emptied.
    if (NeedsPriceBook())
        price.priceBookFolder = folder;
    price.priceBookFileName = NeedsPriceBook() ? fileName : QString();

    price.priceLaborOnly = LaborOnly();
    // The tick may date from before another entry changed, so it counts only if cost price is
    // still offered.
    price.priceIncludeCost = entries.costPrice && OffersCostPrice();
    price.priceTypicalWelds = entries.typicalWelds;
    price.priceUseBurden = entries.laborBurden;
    price.priceUseLaborTable = entries.laborTable;
    if (answer == Answer::Ok)
        price.priceMaterialFactor = FactorOf(entries.materialFactor);
    price.priceBurdenFactor = static_cast<float>(FactorOf(entries.burdenFactor));
    price.priceLaborTableFactor = static_cast<float>(FactorOf(entries.laborTableFactor));

    context_.settings.WriteBool(kSection, "PriceGroup", entries.priceGroup);
    SaveLaborBasis();
}

}  // namespace korvel
