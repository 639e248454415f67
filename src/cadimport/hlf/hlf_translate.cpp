/*
 * Turns the codes of an HLF job into catalogue abbreviations, finishes, sizes and orientations
 * through the tables in htj_, and writes the results to job rows. Several translators return one
 * value and leave the rest in finish_ and sizes_, which the next translation overwrites, so a row
 * has to be written before the next one is translated. WriteSizes takes its sizes from sizes_, and
 * CheckItem then looks up the finished row in the catalogue. A code without a translation does not
 * stop the import: it goes on as a default, unchanged, or with a question mark.
 */
#include "cadimport/hlf/hlf_reader.h"
#include "core/context.h"
#include "core/program_info.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/assembly_lookups.h"
#include "data/catalogue/availability.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/part_names.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/listing_defaults.h"
#include "platform/db/data_set.h"
#include "schema/job.h"
#include "tessellib/pipe_sizes.h"

namespace korvel {
namespace {

/// The value of the first row of that key, when it is not blank.
QString Translated(const RowIndex& index, const QString& key, const char* column) {
    // A missing row and a blank column both give an empty text, so callers need only one test
    // before they fall back.
    const Row* row = index.First({key});
    return row ? row->Trimmed(QString(column)) : QString();
}

}  // namespace

QString HlfReader::TranslateFitting(const QString& name, bool report) {
    // Set before any look-up, so that a fitting without a finish of its own does not keep the
    // finish of the fitting before it.
    finish_ = db_.Defaults().listDefFinish;
    QString result = "?" + name;
    const Row* row = htj_.abbr.First({name});
    // The second try leaves out the seventh character: "ABCDEF-12" is looked up as "ABCDEF12". The
    // nomenclature table is asked only when both spellings fail.
    if (!row)
        row = htj_.abbr.First({(name.left(6) + name.mid(7)).trimmed()});
    if (!row)
        row = htj_.abbrNomenclature.First({name});
    if (row && !row->Trimmed("abbr").isEmpty()) {
        result = MechTeeAbbrWithI(row->Trimmed("abbr"));
        if (!row->Trimmed("Finish").isEmpty())
            finish_ = row->Trimmed("Finish");
    }
    // Only translated names are checked, as a result with a question mark already shows the
    // failure. A code of more than eight characters is reported even if the catalogue has it, and
    // the code is returned unchanged either way.
    if (report && !result.startsWith('?') && (result.size() > 8 || !db_.Abbrs().AbbrRow(result)))
        errors_.Write("Conversion of " + name + " on line # " + labelBase_ + " utilizes a non-existing " +
                      context_.program.appTitle + " Abbr code of " + result + "  Please correct the HTJ file");
    return result;
}

/// An untranslated pipe type falls back to the listing's default pipe, which the listing's checks accept:
/// so the user is told which pipe the job will be cut from. So is a pipe type that the translation file spells in
/// other letters, which the viewer's summary shows translated the same way.
QString HlfReader::TranslatePipeAbbr(const QString& pipeType) {
    const QString spelled = pipeType.trimmed();
    const Row* pipe = HlfPipeTypeRow(htj_.pipes, spelled);
    const QString abbr = pipe ? pipe->Trimmed("abbr") : QString();
    // Asked before the insert below, which would otherwise make every type look reported already.
    // Each spelling is thus reported once at most, however many lines use it.
    const bool firstTime = !reportedPipeTypes_.contains(spelled);
    reportedPipeTypes_.insert(spelled);
    if (!abbr.isEmpty()) {
        // The pipe row is not null here, because only a found row can give a code that is not
        // empty.
        if (firstTime && pipe->Trimmed("HLFabbr") != spelled)
            errors_.Write("Pipe type " + spelled + " is written " + pipe->Trimmed("HLFabbr") +
                          " in the HTJ file, used its pipe code " + abbr);
        return abbr;
    }
    const QString fallback = db_.Defaults().listDefPipeCode;
    if (firstTime)
        errors_.Write("Pipe type " + spelled + " is not in the HTJ file, used the default pipe code " + fallback +
                      " instead");
    return fallback;
}

// Leaves finish_ alone and writes no message; the caller decides what to do with the finish.
QString HlfReader::TranslatePipeFinish(const QString& pipeType) const {
    const Row* pipe = HlfPipeTypeRow(htj_.pipes, pipeType);
    const QString finish = pipe ? pipe->Trimmed("Finish") : QString();
    return finish.isEmpty() ? db_.Defaults().listDefFinish : finish;
}

QString HlfReader::TranslateEndPrep(const Value& endPrep) const {
    const QString text = endPrep.ToText().trimmed();
    const QString endOp = Translated(htj_.endOp, text, "EndOp");
    return endOp.isEmpty() ? text : endOp;
}

QString HlfReader::TranslateOutlet(const QString& code) const {
    const QString outlet = Translated(htj_.outlet, code.trimmed(), "WeldOutlet");
    return outlet.isEmpty() ? db_.Defaults().listDefWeldOutlet : outlet;
}

// A row is enough, even one with a blank WeldOutlet, for which TranslateOutlet still gives the
// default outlet.
bool HlfReader::IsOutletCode(const QString& code) const {
    return htj_.outlet.First({code.trimmed()}) != nullptr;
}

QString HlfReader::TranslateFitPos(const Value& fitPos, const QString& label) {
    const QString position = fitPos.ToText().trimmed();
    const QString start = "ERROR: HLF FitPos of " + position + " for Label " + label;
    const Row* row = htj_.orien.First({position});
    if (!row) {
        errors_.Write(start + " not found in conversion Orientation table.  Using ? instead");
        return "?";
    }
    const QString orien = row->Trimmed("Orien");
    if (orien.isEmpty()) {
        errors_.Write(start + " results in a blank orientation in " + context_.program.appTitle + ".  Using ? instead");
        return "?";
    }
    // The bars on both sides make this a match of the whole value: "1.5" is found as "|1.5|",
    // while "5" is refused although the list contains that digit.
    if (!QString("|1|1.5|2|2.5|3|3.5|4|4.5|").contains("|" + orien + "|")) {
        errors_.Write(start + " results in a Non-Valid orientation in " + context_.program.appTitle +
                      ".  Using ? instead");
        return "?";
    }
    return orien;
}

QString HlfReader::TranslateMiscMatl(const Value& partNo) {
    sizes_ = {};
    // A part without a translation has the listing's finish, not the finish of whatever came before it.
    finish_ = db_.Defaults().listDefFinish;
    const QString part = partNo.ToText().trimmed();
    QString result = "?" + part;
    if (const Row* row = htj_.miscPart.First({part}); row && !row->Trimmed("Abbr").isEmpty()) {
        result = row->Trimmed("Abbr");
        // The columns count from 1 and the array from 0, so Size1 goes to sizes_[0].
        for (int i = 0; i < 4; ++i)
            sizes_[i] = HlfConvertSize(row->Trimmed("Size" + QString::number(i + 1)), metricSizes_);
        sizeP_ = sizes_[0];
        finish_ = row->Trimmed("Finish");
    }
    // The second size of a pipe is its maximum length as a whole number, in place of whatever size
    // the translation row gave. Other parts lose the sizes that their abbreviation does not use.
    if (db_.Parts().IsPipeAbbr(result))
        sizes_[1] = QString::number(static_cast<int>(db_.Pipes().GetPipeMaxLen(result)));
    else
        ClearExtraSizes(result);
    return result;
}

// With a count of 2 the first two sizes stay and the last two are emptied. A count of 0 leaves all
// four as they are, and the first size is never cleared.
void HlfReader::ClearExtraSizes(const QString& abbr) {
    const int count = db_.Abbrs().GetAbbrNoSizes(abbr);
    if (count == 0)
        return;
    for (int i = std::max(1, count); i < 4; ++i)
        sizes_[i].clear();
}

QString HlfReader::TranslateHanger(const Value& code) {
    sizes_ = {};
    const QString key = code.ToText().trimmed();
    const QString abbr = Translated(htj_.hanger, key, "Abbr");
    return abbr.isEmpty() ? "?" + key : abbr;
}

// Takes the second size from a fitting text such as "X 2 TEE", which gives "2". A text without the
// leading X leaves sizes_[1] as it was. An abbreviation with fewer than two sizes empties it,
// except noFitting_, whose line may still carry one.
void HlfReader::ReadFittingSize2(const QString& fitting, const QString& abbr) {
    if (db_.Abbrs().GetAbbrNoSizes(abbr) < 2 && abbr != noFitting_) {
        sizes_[1].clear();
        return;
    }
    if (!fitting.startsWith('X'))
        return;
    const QString rest = fitting.mid(1).trimmed();
    sizes_[1] = HlfConvertSize(rest.section(' ', 0, 0), metricSizes_);
}

/// The four sizes, and the pipe size from the diameter, in both units: the stored metric size is always the
/// nominal one of the inch size.
void HlfReader::WriteSizes(DataSet& set, bool withPipeSize, const QString& diameter) {
    const QString pipe = HlfConvertSize(diameter, metricSizes_);
    for (int i = 0; i < 4; ++i) {
        const QString column = "Size" + QString::number(i + 1);
        const QString inch = metricSizes_ ? VarMetricSizeToInch(Value(sizes_[i]), fractions_) : sizes_[i];
        set.Set(column, inch);
        set.Set("Met" + column, VarInchSizeToMetric(Value(inch), fractions_));
    }
    if (withPipeSize) {
        const QString inch = metricSizes_ ? VarMetricSizeToInch(Value(pipe), fractions_) : pipe;
        set.Set(Line::SizeP, inch);
        set.Set(Line::MetSizeP, VarInchSizeToMetric(Value(inch), fractions_));
    }
}

// Leaves the pipe size columns of the row untouched.
void HlfReader::WriteFittingSizes(DataSet& set) {
    WriteSizes(set, false, {});
}

/// The catalogue's word on the line: whether the item exists, its list number, and whether the branch has it.
void HlfReader::CheckItem(DataSet& lines, bool withBranch) {
    // Reads back the row being filled, so the abbreviation and the sizes must be set before this
    // call, as AppendPipePiece does.
    const QString abbr = lines.Current().Trimmed(Line::Abbr);
    lines.Set(Line::FtInchEqualSize1, db_.Assemblies().IsFtInchEqualSize1(abbr));
    lines.Set(Line::FtInchEqualSize2, db_.Assemblies().IsFtInchEqualSize2(abbr));
    const ItemMatch match = db_.Materials().FindMatlAbbrSize4(ItemKey::Of(lines.Current()));
    lines.Set(Line::BadAbbrSizeCombo, !match.found);
    if (!withBranch)
        return;
    // Without a match, or for noFitting_, the list number is empty, and the branch is then asked
    // about that empty number.
    const QString listNo = match.found && match.row && abbr != noFitting_ ? match.row->Trimmed("ListNo") : QString();
    lines.Set(Line::ListNo, listNo);
    lines.Set(Line::BadBranch, !db_.Available().ListNoAvailableAtBranch(listNo, run_.branchColumn));
}

}  // namespace korvel
