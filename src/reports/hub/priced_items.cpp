/*
 * Builds a job's material and labour as rows of a work table, merges them and prices them from a
 * price book, burden rates or the labour table. GatherPricedItems makes one Pricing and calls Run
 * once; Run fills table_.items pass by pass, and those same rows are then consolidated, priced and
 * saved. AddGroup selects and orders them, takes two prices a row from PriceOf and appends the
 * result to PricedItems. The job's label marks are cleared before the first pass. PriceBook::Read
 * stands apart: its result reaches the pricing through PricingRun.
 */
#include "reports/hub/priced_items.h"

#include "core/context.h"
#include "core/current_job.h"
#include "core/options/report_settings.h"
#include "core/output_state.h"
#include "core/report_options.h"
#include "core/roles.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/branches.h"
#include "data/catalogue/customer_lookups.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/rates.h"
#include "data/cutting/optimize.h"
#include "data/cutting/work_file.h"
#include "data/cutting/work_rows.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "data/ordering/orderings.h"
#include "data/sections/scrap.h"
#include "data/worktable/consolidation.h"
#include "data/worktable/hanger_rods.h"
#include "data/worktable/labor.h"
#include "data/worktable/material_passes.h"
#include "data/worktable/work_table.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/system/error.h"
#include "platform/system/progress.h"
#include "platform/system/settings.h"
#include "schema/itf.h"
#include "schema/job.h"
#include "tessellib/numbers.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr char kItemOrder[] = "BrennicPartName, Abbr, Size1, Size2, Size3, Size4";

// Goes through the two-place text and back, so that the number kept is the one that text shows.
float Round2(float value) {
    return static_cast<float>(RoundTo2Text(value).toDouble());
}

class Pricing {
public:
    Pricing(const TModDB& db, Connection& job, const PricingRun& run)
        : db_(db), context_(db.context), report_(db.context.report), job_(job), run_(run), table_(db, job) {
        const bool optimized = report_.includeOptimizedScrap || report_.optimizeOverride;
        const ScrapOptimization packed =
            ScrapOptimizationOf(context_, report_.pricingActualScrap, report_.pricingScrapReportOptions);
        // The plan is fixed here because two distant steps of Run read it: AddPackedScrap after
        // the labour and AddPercentScrap after the loose material. With lines packed but not
        // welds, and no actual scrap asked for, noPercent stays false.
        plan_ = {.optimization = packed,
                 .optimized = optimized,
                 .actual = report_.pricingActualScrap && context_.roles.HasRole(),
                 .tallyKinds = !report_.pricingScrapReportOptions,
                 .racks = true,
                 .resetMarks = true,
                 .percent = ScrapPercent(db.context),
                 .noPercent = (optimized && packed.lines && packed.welds) || report_.pricingActualScrap};
    }

    PricedItems Run() {
        Status("Gathering data . .");
        if (!SetAllUnlabeled(job_))
            throw Error("The job's lines could not be marked as not labelled.");
        Status("Calculating labor . .");
        LaborOptions labor = LaborOptions::Of(job_);
        labor.useTypicalLabor = context_.output.price.priceTypicalWelds;
        if (!PopulateLaborITF(table_, job_, labor))
            throw Error("The itemization was stopped.");
        if (report_.weldThrdFitLoose)
            table_.DeleteLoose();
        AddPackedScrap(table_, plan_);
        UnlabelByTheFootLines(job_);
        Status("Including By the foot material . .");
        AddByTheFootMaterial(table_, job_, {.addItems = true, .includeRod = true});
        Status("Including Hanger material . .");
        PopulateShopHangerITF(table_, job_);
        Status("Including Assembly material . .");
        AddAssemblyMaterial(table_, job_);
        Status("Including outlet material . .");
        AddOutletMaterial(table_, job_);
        Status("Including Fabbed Nipples . .");
        AddFabbedNipples(table_, job_);
        AddSectionNipples(table_, job_);
        Status("Including Loose material . .");
        AddLooseMaterial(table_, LooseLines(db_, job_, {.excludeGrvNipLoose = true}),
                         {.nipple = LooseNipple::LineItself, .skipGrvNipLoose = false});
        // Comes after the last pass that adds material, so that the percentage has all of it to
        // work on, and before consolidation.
        AddPercentScrap(table_, plan_);
        context_.progress.SetStatus("Consolidating . .", 2);
        ConsolidateITF(db_, table_.items, {});
        RoundCutRodToStockLengths(db_, table_.items);
        Status({});

        if (!run_.noPrices)
            Status("Pricing . .");
        // Drops the material from the table itself, not only from the report, so Save sees labour
        // rows alone.
        if (context_.output.price.priceLaborOnly)
            std::erase_if(table_.items, [this](const Row& item) { return !IsLabor(item); });
        Status("Preparing report . .");
        PricedItems items;
        items.grouped = run_.grouped;
        items.scrapPercent = QString::number(ScrapPercent(db_.context));
        items.optimization = plan_.optimization;
        items.header = job_.QueryFirst("SELECT * FROM JobHeader").value_or(Row());
        items.other = job_.QueryFirst("SELECT * FROM JobOther").value_or(Row());
        items.simplifiedPipeCodes = job_.Scalar("SELECT CustSimplifiedPipeCodes FROM System").ToBool();
        // Each row falls into exactly one group: a row flagged both loose and labour goes to
        // Labor, not to Loose.
        if (run_.grouped) {
            AddGroup(items, PriceGroup::Fabricated,
                     [](const Row& row) { return !row[itf::Line::Loose] && !row[itf::Line::IsLabor]; });
            AddGroup(items, PriceGroup::Loose,
                     [](const Row& row) { return row[itf::Line::Loose] && !row[itf::Line::IsLabor]; });
            AddGroup(items, PriceGroup::Labor, [](const Row& row) { return row[itf::Line::IsLabor]; });
        } else {
            AddGroup(items, PriceGroup::All, {});
        }
        // Saved after pricing because PriceOf can change a row's finish, and AddGroup works on
        // pointers to the table's own rows.
        table_.Save();
        context_.progress.SetStatus({}, 2);
        context_.progress.SetStatus({}, 3);
        return items;
    }

private:
    void Status(const QString& text) { context_.progress.SetStatus(text); }

    // With an end operation group of 90, list number 9012 would be labour and 1290 would not.
    bool IsLabor(const Row& item) const { return item.Trimmed(Line::ListNo).left(2) == db_.Material().endOpGroup; }

    struct Prices {
        float price = 0;
        float price2 = 0;
    };

    // Looks the item up in the book, chooses the prices by the two labour options, then scales
    // long rod. Both prices start at 0, and an item that nothing prices keeps them. The row is not
    // const because its finish may be overwritten.
    Prices PriceOf(Row& item) const {
        const PriceChoice& choice = context_.output.price;
        const int branch = table_.branch;
        float bookPrice = 0;
        const PriceBook* book = run_.book;
        const QString key =
            book && book->byPartName ? item.Trimmed(Line::BrennicPartName) : item.Trimmed(itf::Line::PartNo);
        if (book && !key.isEmpty()) {
            const auto found = book->parts.constFind(key);
            if (found != book->parts.cend()) {
                bookPrice = static_cast<float>(found->price);
                // The default version is 10300, so a book that states no version never changes a
                // finish. An extra item without a price keeps its own finish too.
                if (book->version > 10300 && bookPrice > 0 && IsExtraItem(item))
                    item.Set(Line::Finish, found->finish);
            }
        }
        const bool labor = IsLabor(item);
        const QString listNo = item.Trimmed(Line::ListNo);
        float price = 0;
        float price2 = 0;
        // Material takes the book price times the factor whichever labour options are on: 2.50 at
        // a factor of 1.2 gives 3.00. Labour takes the plain book price only when neither option
        // is on; otherwise one of the branches below sets it.
        if ((!choice.priceUseBurden && !choice.priceUseLaborTable) || !labor)
            price = Round2(bookPrice * (labor ? 1 : static_cast<float>(choice.priceMaterialFactor)));
        if (labor && choice.priceUseBurden) {
            const Row* branchRow = db_.Branches().LocateBranchIndex(branch);
            const double absorption = !branchRow ? 0
                                      : item.Trimmed(Line::Abbr).startsWith('W')
                                          ? branchRow->Get("WeldAbsorption").ToDouble()
                                          : branchRow->Get("FabAbsorption").ToDouble();
            const double perHour = db_.Labor().GetPiecePerHour(listNo, branch);
            // An hour's absorption is spread over the pieces made in an hour: 60.00 over 8 pieces
            // is 7.50, and a factor of 1.2 makes it 9.00. Testing both above 0 avoids a division
            // by zero, and labour whose branch or rate is not found stays unpriced.
            price = absorption > 0 && perHour > 0
                        ? Round2(static_cast<float>(absorption / perHour) * choice.priceBurdenFactor)
                        : 0;
        } else if (labor && choice.priceUseLaborTable) {
            if (choice.priceIncludeCost)
                price2 = static_cast<float>(db_.Labor().GetLaborBase(listNo, branch));
            price = static_cast<float>(db_.Labor().GetLaborCost(listNo, branch)) * choice.priceLaborTableFactor;
        }
        // With both options on, labour already has its burden price in price, and the labour
        // table's goes beside it. Material has one price only, so it is repeated in both.
        if (choice.priceUseBurden && choice.priceUseLaborTable)
            price2 = labor ? static_cast<float>(db_.Labor().GetLaborCost(listNo, branch)) * choice.priceLaborTableFactor
                           : Round2(bookPrice * static_cast<float>(choice.priceMaterialFactor));
        const QString abbr = db_.Abbrs().NormalizeAbbr(item.Trimmed(Line::Abbr), branch);
        // Rod longer than its stock length is charged by the ratio: stock of 10 feet is 120
        // inches, so 180 inches costs 1.5 times the price. Shorter rod keeps the full price, and a
        // stock length of 0 is passed over before the division.
        if (db_.Groups().IsRodAbbr(abbr) && db_.Assemblies().IsFtInchEqualSize2(abbr)) {
            const float stockInches = static_cast<float>(db_.ListNos().GetMatlSize2Int(listNo) * 12);
            const float inches = static_cast<float>(VarToFloatParsed(item.Get(Line::Size2)));
            // Both prices are the book's for the stocked length, and both are scaled to the length.
            if (stockInches > 0 && inches > stockInches + 0.1f) {
                price = inches / stockInches * price;
                price2 = inches / stockInches * price2;
            }
        }
        return {price, price2};
    }

    void AddGroup(PricedItems& items, PriceGroup group, const RowFilter& filter) {
        std::vector<PricedRow> rows;
        for (Row* item : SelectRows(table_.items, filter, kItemOrder)) {
            if (item->Trimmed(Line::Abbr) == db_.Material().noFittingAbbr)
                continue;
            // Must precede ColumnsOfItem, so that the columns are made from the row after PriceOf
            // may have set its finish.
            const Prices prices = run_.noPrices ? Prices() : PriceOf(*item);
            ItemColumns columns = ColumnsOfItem(db_, *item, RodSizes::StockOfFootRod);
            // A job kept in the customer's simplified pipe codes names its pipe as the customer does.
            if (const QString abbr = item->Trimmed(Line::Abbr);
                items.simplifiedPipeCodes && db_.Parts().IsPipeAbbr(abbr))
                columns.description = db_.Customers().CustPipeShowDesc(db_.Customers().GetCustPipeCode(abbr));
            rows.push_back({.columns = std::move(columns),
                            .price = prices.price,
                            .price2 = prices.price2,
                            .labor = IsLabor(*item),
                            .group = group});
        }
        // Only the selling price puts a row among the priced ones.
        std::ranges::stable_partition(rows, [](const PricedRow& row) { return row.price > 0; });
        items.rows.insert(items.rows.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    }

    const TModDB& db_;
    const Context& context_;
    ReportOptions& report_;
    Connection& job_;
    const PricingRun& run_;
    WorkTable table_;
    ScrapPlan plan_;
};

}  // namespace

// The file is opened outside the try, so a book that cannot be opened throws to the caller, as
// does a failing Parts query. Only the settings row may fail.
PriceBook PriceBook::Read(const QString& path) {
    Connection file(path, OpenMode::ReadOnly);
    PriceBook book;
    try {
        const std::optional<Row> system = file.QueryFirst("SELECT * FROM system");
        if (system) {
            if (system->Columns()->Find("Brennic") >= 0)
                book.byPartName = system->Get("Brennic").ToBool();
            if (system->Columns()->Find("Version") >= 0 && !system->Get("Version").IsNull())
                book.version = system->Get("Version").ToInt();
        }
    } catch (const DatabaseError&) {
        // An old book without these keeps its part numbers as the key.
    }
    // Books up to this version are searched on their part numbers, whatever their key.
    const QString column = book.version > 10300 && book.byPartName ? "BrennicPartName" : "PartNo";
    // Reading in part number order decides duplicates: the first row with a key wins and later
    // ones are ignored. Rows with an empty key are left out, since PriceOf does not look one up.
    for (const Row& part : file.Query("SELECT * FROM Parts ORDER BY Partno")) {
        const QString key = part.Get(column).ToText().trimmed();
        if (!key.isEmpty() && !book.parts.contains(key))
            book.parts.insert(key, {VarToFloatDef(part.Get("Price")), part.Get("Finish").ToText().trimmed()});
    }
    return book;
}

PricedItems GatherPricedItems(const TModDB& db, Connection& job, const PricingRun& run) {
    return Pricing(db, job, run).Run();
}

}  // namespace korvel
