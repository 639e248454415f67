#include "reports/options/option_file_reader.h"

#include <map>

#include "core/context.h"
#include "core/folders.h"
#include "core/options/listing_settings.h"
#include "core/options/ranges.h"
#include "core/options/report_option_table.h"
#include "core/options/report_settings.h"
#include "core/preferences.h"
#include "core/report_options.h"
#include "core/sizes.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/mod_db.h"
#include "data/open/databases.h"
#include "data/open/listing_defaults.h"
#include "platform/db/connection.h"
#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/system/settings.h"
#include "platform/system/text_file.h"
#include "reports/options/option_captions.h"
#include "schema/catalogue.h"
#include "schema/sorting.h"
#include "tessellib/inches.h"
#include "tessellib/message_boxes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

using Kind = OptionCaption::Kind;

/// The step between the places of an ordering list.
constexpr int kListStep = 16;

bool LineIsTrue(const QString& line) {
    return line.contains("True");
}

/// What follows the caption, so that a value of several words ("Cast Iron", "1 1/2") stays whole.
QString ValueAfter(const QString& line, const QString& caption) {
    return line.mid(line.indexOf(caption) + caption.size()).trimmed();
}

void Assign(const Option& option, const QString& line, const QString& value) {
    if (const auto* flag = std::get_if<bool*>(&option.member))
        **flag = LineIsTrue(line);
    else if (const auto* number = std::get_if<int*>(&option.member))
        **number = TextToIntParsed(value);
    else
        *std::get<QString*>(option.member) = value;
}

/// A plain number is so many feet.
QString AsFeetAndInches(const QString& text, FractionMode mode) {
    const double inches = text.contains('-') ? FeetInchesTextToInches(text) : TextToFloatParsed(text) * 12;
    return InchesToFeetInchesText(static_cast<float>(inches), mode);
}

class Retrieval {
public:
    Retrieval(const TModDB& db, OptionsRetrieval& into) : db_(db), into_(into) {
        ReportOptions& o = into_.options;
        o.combineLabelWeldsMains = o.combineTallyWeldsMains = o.combineFabWeldsMains = o.combineCutlistWeldsMains =
            true;
    }

    void Read(const QStringList& lines) {
        Transaction transaction(sorting_);
        for (const QString& line : lines) {
            const QString trimmed = line.trimmed();
            if (!trimmed.isEmpty())
                ApplyFirstMatch(MainOptionCaptions(), trimmed);
            if (context_.preferences.retrieveBarcodeOptions)
                ApplyFirstMatch(BarcodeOptionCaptions(), trimmed);
        }
        transaction.Commit();
        if (context_.preferences.retrieveListingOptions)
            SaveListingDefaults(db_);
    }

    /// The corrections that typing the values into the window would have made.
    void Correct() {
        ReportOptions& o = into_.options;
        o.xmlUrlReal = context_.report.xmlUrlReal;
        for (QString* length : {&o.rackShortPipeLenText, &o.labelShortPipeLenText, &o.labelShortPipeLenMainsText})
            *length = AsFeetAndInches(*length, context_.fractionMode);
        o.labelHorAdjust = ClampPercent(QString::number(o.labelHorAdjust)).toInt();
        o.labelVerAdjust = ClampPercent2(QString::number(o.labelVerAdjust)).toInt();
        o.barcodeMaxLabelChars = ClampRange8To12(QString::number(o.barcodeMaxLabelChars)).toInt();
        o.barcoderatio = FixDecimalPlace(o.barcoderatio);
        o.barcodebarwidth = ClampRange1To2(o.barcodebarwidth.trimmed());
        for (QString* ratio : {&o.bcReportVerticalRatioText, &o.bcReportHorizontalRatioText})
            *ratio = ClampRange1To20(*ratio);
        for (QString* ratio : {&o.bcReportVerticalRatioPDFText, &o.bcReportHorizontalRatioPDFText})
            *ratio = ClampRange1To5(*ratio);
    }

private:
    bool Applies(const OptionCaption& entry) const {
        if (entry.OfListing())
            return context_.preferences.retrieveListingOptions;
        return entry.kind != Kind::LabelDots || into_.labelDots;
    }

    void ApplyFirstMatch(std::span<const OptionCaption> captions, const QString& line) {
        for (const OptionCaption& entry : captions) {
            const QString caption = entry.Text(table_);
            if (line.contains(caption) && Applies(entry))
                return Apply(entry, line, ValueAfter(line, caption));
        }
    }

    void Apply(const OptionCaption& entry, const QString& line, const QString& value) {
        switch (entry.kind) {
            case Kind::ReportOption:
            case Kind::LabelDots: return SetReportOption(entry.target, line, value);
            case Kind::StoredAtOnce: return StoreAtOnce(entry.target, line);
            case Kind::NippleLength: return SetNippleLength(entry.target, value);
            case Kind::WeldSize:
                if (into_.weldSize)
                    into_.weldSize = value;
                return;
            case Kind::Heading: return;
            case Kind::Ordering: return PlaceInOrdering(entry.target, line);
            case Kind::SizeBreak: return SetSizeBreak(line);
            case Kind::ListingDefault: return SetListingDefault(entry.target, value);
            case Kind::ListingOption: return SetListingOption(entry.target, line, value);
        }
    }

    void SetReportOption(const QString& name, const QString& line, const QString& value) {
        Assign(table_.Named(name), line, value);
        ReportOptions& o = into_.options;
        // A barcode is of one kind only.
        if (name == "BarcodeIncludeCode128" && o.barcodeIncludeCode128)
            o.barcodeIncludeCode39 = false;
        if (name == "BarcodeIncludeCode39" && o.barcodeIncludeCode39)
            o.barcodeIncludeCode128 = false;
    }

    /// The chop saw's options take effect for the labels at once, as the file is read.
    void StoreAtOnce(const QString& name, const QString& line) {
        const Option& option = table_.Named(name);
        Assign(option, line, {});
        Assign(inForce_.Named(name), line, {});
        context_.settings.WriteString(kSettingsSection, name, option.Text());
    }

    void SetNippleLength(const QString& name, const QString& value) {
        if (const auto place = NippleLengthTable().indexOf(value); place >= 0)
            *std::get<int*>(table_.Named(name).member) = static_cast<int>(place) - 1;
    }

    bool Place(const QString& list, const QString& description, int top, bool checked) {
        for (const Row& row : sorting_.Query("SELECT * FROM Ordering WHERE Type = ? ORDER BY [Top]", {list})) {
            if (row[sorting::Ordering::OptDescription] == description) {
                sorting_.Execute("UPDATE Ordering SET [Top] = ?, Checked = ? WHERE ID = ?",
                                 {top, checked, row[sorting::Ordering::ID]});
                return true;
            }
        }
        return false;
    }

    void PlaceInOrdering(QString list, const QString& line) {
        QString description = line.section(':', 0, 0).trimmed().replace("Order Label by", "Order Branchline Label by");
        const int top = lastTops_[list] + kListStep;
        if (!Place(list, description, top, LineIsTrue(line)))
            return;
        lastTops_[list] = top;
        // Nipples follow the branch lines, unless the file goes on to order them too.
        if (list.endsWith("Line"))
            Place(list.replace("Line", "Nipple"), description.replace("Branchline", "Nipple"), top, LineIsTrue(line));
    }

    void SetSizeBreak(const QString& line) {
        for (const Row& row : sorting_.ReadTable("SizeNewPages")) {
            if (line.contains(' ' + row[sorting::SizeNewPages::SizeBreak] + ':')) {
                sorting_.Execute("UPDATE SizeNewPages SET Checked = ? WHERE ID = ?",
                                 {LineIsTrue(line), row[sorting::SizeNewPages::ID]});
                return;
            }
        }
    }

    QString KnownTenKeyKind(const QString& kind) const {
        const Rows& kinds = db_.Tables().Table(cat::TKkinds::kTable);
        return db_.Abbrs().TenKeyKindExists(kind) || kinds.empty() ? kind : kinds.front().Trimmed("Kind");
    }

    void SetListingDefault(const QString& name, const QString& value) {
        static const std::map<QString, QString ListingDefaults::*> kTexts = {
            {"Finish", &ListingDefaults::listDefFinish},
            {"Endop", &ListingDefaults::listDefEndop},
            {"PipeCode", &ListingDefaults::listDefPipeCode},
            {"WeldOutlet", &ListingDefaults::listDefWeldOutlet},
            {"WeldOutletSize", &ListingDefaults::listDefWeldOutletSize}};
        ListingDefaults& defaults = db_.Defaults();
        if (name == "Kind") {
            defaults.listDefKind = KnownTenKeyKind(value);
        } else if (name == "MinOutletDist") {
            defaults.minOutletDist =
                RoundInchesToIncrement(static_cast<float>(TextToFloatParsed(value)), context_.fractionMode);
        } else {
            defaults.*kTexts.at(name) = value;
        }
    }

    void SetListingOption(const QString& name, const QString& line, const QString& value) {
        const OptionTable table = ListingOptionTable(context_.listing);
        const Option& option = table.Named(name);
        Assign(option, line, value);
        if (name != "Showsizesfor10key")
            context_.settings.WriteString(table.section, name, option.Text());
    }

    const TModDB& db_;
    const Context& context_ = db_.context;
    OptionsRetrieval& into_;
    Connection& sorting_ = *db_.Files().sorting;
    const OptionTable table_ = ReportOptionTable(into_.options);
    const OptionTable inForce_ = ReportOptionTable(context_.report);
    std::map<QString, int> lastTops_;
};

/// The lines after the heading; nothing when the user has been told why the file is of no use.
std::optional<QStringList> OptionLines(Prompts& prompts, const QString& path) {
    const auto refuse = [&](const QString& text, const QString& caption) {
        ShowInfo(prompts, text, caption);
        return std::nullopt;
    };
    if (!FileExists(path))
        return refuse("Could not open file " + path, "File Not Found");
    QStringList lines;
    try {
        lines = ReadLines(path);
    } catch (const FileError&) {
        return refuse("Unable to open file.\r\nPlease try again.", "Error reading file");
    }
    if (lines.value(0).trimmed().isEmpty())
        return refuse("There appears to be no data in this file", "Error reading file");
    if (!lines.takeFirst().contains("Option settings:"))
        return refuse("This appears to be not be an Options file", "Invalid file");
    return lines;
}

}  // namespace

RetrievalResult ReadOptionsFile(const TModDB& db, const QString& path, OptionsRetrieval& into) {
    const Context& context = db.context;
    QString name = ExtractNamePart(path);
    if (!name.endsWith(".OPT", Qt::CaseInsensitive))
        name += ".OPT";
    const auto lines = OptionLines(context.prompts, context.folders.optFolder + name);
    if (!lines)
        return RetrievalResult::Refused;

    Retrieval retrieval(db, into);
    RetrievalResult result = RetrievalResult::Complete;
    try {
        retrieval.Read(*lines);
    } catch (const Error&) {
        result = RetrievalResult::Partial;
    }
    retrieval.Correct();
    return result;
}

void TellRetrieval(const TModDB& db, RetrievalResult result, const QString& shownName) {
    const Context& context = db.context;
    if (result == RetrievalResult::Partial) {
        ShowInfo(context.prompts, "Some options not set due to a problem when reading the file.",
                 "Retrieval NOT complete");
    } else if (result == RetrievalResult::Complete) {
        const QString note = context.preferences.retrieveBarcodeOptions ? "\r\nIncluding Barcode options" : "";
        ShowInfo(context.prompts,
                 "Retrieved options have been set" + note + (shownName.isEmpty() ? "" : "\r\n\r\n" + shownName),
                 "Retrieval complete");
    }
}

void RetrieveOptionsFile(const TModDB& db, const QString& path, const QString& shownName, bool withMessages) {
    const Context& context = db.context;
    OptionsRetrieval retrieval{ReadReportOptions(context, context.settings)};
    const RetrievalResult result = ReadOptionsFile(db, path, retrieval);
    if (result == RetrievalResult::Refused)
        return;
    CommitReportOptions(context, retrieval.options);
    if (withMessages)
        TellRetrieval(db, result, shownName);
}

}  // namespace korvel
