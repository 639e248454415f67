#include "reports/ui/fab_components.h"

#include <algorithm>

#include "core/context.h"
#include "core/current_job.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/list_numbers.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/takeouts.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/report/report.h"
#include "platform/system/scoped.h"
#include "schema/catalogue.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

namespace Part = cat::Assembly;

/// No layout of the report uses it, so the caller's tabs wait here.
constexpr int kCallerTabs = 11;
constexpr float kDefaultStockRod = 120;

QString SizeWithInchMark(const QStringList& sizes) {
    QString text;
    for (const QString& size : sizes) {
        if (!size.isEmpty())
            text += size + "\" ";
    }
    return text;
}

class ComponentList {
public:
    ComponentList(const TModDB& db, Report& report, const Row& row, RodTakeouts takeouts, ComponentOptions options)
        : db_(db),
          takeouts_(takeouts),
          report_(db.context.report),
          branch_(db.context.job.currentBranchIndex),
          page_(report),
          row_(row),
          options_(options),
          words_(db.Words()) {}

    int Print(const QString& abbr) {
        // Counted for a piece, the coupling and cutting of a long rod are added when the rod needs them; the
        // assembly itself, as its picture shows it, has the parts that every one of it has.
        const std::vector<const Row*> parts =
            options_.withQuantities ? AllParts(abbr) : db_.Assemblies().StandingParts(abbr);
        const ReportFont keptFont = page_.font;
        page_.SaveTabs(kCallerTabs);
        const Finally restore([&] {
            page_.RestoreTabs(kCallerTabs);
            page_.font = keptFont;
        });
        if (page_.y + parts.size() / page_.linesPerInch > page_.PageHeight() - page_.margins.bottom)
            page_.NewPage();
        page_.SetTabs({{options_.withHeading ? 3.4 : 0, Justify::Right}, {0.5, Justify::Right}, {0.2}, {3.8}});
        page_.SetFont("Arial", 10);
        heading_ = options_.withHeading ? words_.Translate("Assembly components") +
                                              (row_[Line::Qty] > 1 ? " (" + words_.Translate("Extended") + "):" : ":")
                                        : QString();
        page_.font.bold = true;
        hanger_ = db_.Groups().IsHangerGroup(abbr);
        assembly_ = abbr;
        int printed = 0;
        for (const Row* part : parts)
            printed += PrintPart(*part) ? 1 : 0;
        return printed;
    }

private:
    std::vector<const Row*> AllParts(const QString& abbr) const {
        const auto found = db_.Tables().FindAll(Part::kTable, {Part::MatlAbbr}, {abbr});
        std::vector<const Row*> parts(found.begin(), found.end());
        std::ranges::stable_sort(parts, {}, [](const Row* part) { return (*part)[Part::SortOrder]; });
        return parts;
    }

    bool PrintPart(const Row& part) {
        if (db_.Groups().IsPNGroupC(part.Trimmed(Part::Abbr)))
            return false;
        const QString abbr = db_.Abbrs().NormalizeAbbr(part.Trimmed(Part::Abbr), branch_);
        QStringList sizes{part.Trimmed(Part::Size1), part.Trimmed(Part::Size2), part.Trimmed(Part::Size3),
                          part.Trimmed(Part::Size4)};
        // Sizes that come from the piece are the piece's, not the part's.
        if (part[Part::UseSize1] || part[Part::UseSize3AsSize1] || part[Part::Size1ViaRodSizeRule] ||
            part[Part::Size1ViaRodSizeRule2])
            sizes[0].clear();
        if (part[Part::UseSize2] || part[Part::UseSize3AsSize2])
            sizes[1].clear();
        if (!sizes[1].isEmpty() && sizes[0].isEmpty())
            std::swap(sizes[0], sizes[1]);

        const QString finish = row_.Trimmed(Line::Finish);
        const ItemKey item{abbr, sizes[0], sizes[1], sizes[2], sizes[3], finish};
        const QString listNo = db_.ListNos().MappedListNo(db_.ListNos().GetItemListNo(item), branch_);
        const QString partFinish = db_.Parts().GetListNoFinish(listNo, finish);

        double qty = part[Part::Qty];
        int multiplier = 1;
        if (options_.withQuantities) {
            multiplier = row_[Line::Qty];
            if (!CountsOut(part, abbr, EffectiveSizes(part), qty))
                return false;
        }
        if (options_.newLineBefore)
            page_.NewLine();
        page_.PrintCell(std::exchange(heading_, QString()));
        page_.PrintCell(ValueText(qty * multiplier));
        page_.PrintCell({});
        // The rod is as long as the piece's hanger; an assembly's picture has no piece, and so no length to give.
        if (part[Part::Size2IsRodLength] && hanger_ && !report_.rodDisplayInches &&
            !row_.Trimmed(Line::Size2).isEmpty())
            sizes[1] = InchesToFeetInchesText(TextToFloatParsed(row_.Trimmed(Line::Size2)), db_.context.fractionMode);
        page_.PrintCell(
            SizeWithInchMark(sizes) + db_.Abbrs().GetAbbrDescTrimmed(abbr) +
            (partFinish == db_.Defaults().listDefFinish ? QString() : " - " + words_.Translate(partFinish)));
        if (!options_.newLineBefore)
            page_.NewLine();
        return true;
    }

    /// The sizes the part is made in, the piece's where it takes them: the rod is as long as the hanger needs.
    QStringList EffectiveSizes(const Row& part) const {
        QString size1 = part.Trimmed(Part::Size1);
        QString size2 = part.Trimmed(Part::Size2);
        const QString pipeSize = row_.Trimmed(Line::Size1);
        if (part[Part::UseSize1])
            size1 = pipeSize;
        if (part[Part::UseSize2])
            size2 = row_.Trimmed(Line::Size2);
        if (part[Part::UseSize3AsSize1])
            size1 = row_.Trimmed(Line::Size3);
        if (part[Part::UseSize3AsSize2])
            size2 = row_.Trimmed(Line::Size3);
        if (part[Part::Size1ViaRodSizeRule])
            size1 = HangerRodSizeForPipe(pipeSize);
        if (part[Part::Size1ViaRodSizeRule2])
            size1 = HangerRodSizeForPipe2(pipeSize);
        return {size1, size2};
    }

    /// Follows the rod down the assembly: the eye shortens it, and a rod longer than the stock needs couplings.
    /// Only the parts that go with the extra rods take their count; the others keep their own quantity.
    bool CountsOut(const Row& part, const QString& abbr, const QStringList& sizes, double& qty) {
        const float size2 = TextToFloatParsed(sizes[1]);
        const bool rod = part[Part::Size2IsRodLength];
        if (rod) {
            stock_ = db_.Assemblies().RodLengthsOfAbbr(abbr, sizes[0], size2, branch_);
            if (stock_ <= 0)
                stock_ = kDefaultStockRod;
        }
        if (part[Part::IsCoachOrEye])
            eye_ = size2;
        if (rod) {
            // The takeouts are the hanger's, for the pipe it holds, as where the rod is cut.
            rodCut_ =
                size2 - eye_ - db_.Takeouts().GetHangerTakeoutKind(assembly_, row_.Trimmed(Line::Size1), takeouts_);
            // The stock rod is already the six-foot one where the shop cuts short rods from it.
            for (float remaining = rodCut_ - stock_; remaining > 0; remaining -= stock_)
                ++extraRods_;
        }
        if (!part[Part::AddViaRodCutRule])
            return true;
        qty = extraRods_;
        return extraRods_ > 0;
    }

    static QString ValueText(double value) { return QString::number(value, 'g', 10); }

    const TModDB& db_;
    const RodTakeouts takeouts_;
    const ReportOptions& report_;
    const int branch_;
    Report& page_;
    const Row& row_;
    const ComponentOptions options_;
    const Texts words_;
    QString heading_;
    QString assembly_;
    bool hanger_ = false;
    int extraRods_ = 0;
    float eye_ = 0;
    float rodCut_ = 0;
    float stock_ = kDefaultStockRod;
};

}  // namespace

int PrintAssemblyComponents(const TModDB& db, Report& report, const Row& row, const QString& abbr, RodTakeouts takeouts,
                            ComponentOptions options) {
    if (!db.Assemblies().IsAssemblyAbbr(abbr))
        return 0;
    return ComponentList(db, report, row, takeouts, options).Print(abbr);
}

}  // namespace korvel
