#include <QRegularExpression>

#include "cadimport/dat/dat_reader.h"
#include "cadimport/import_lengths.h"
#include "core/context.h"
#include "data/catalogue/abbr_lookups.h"
#include "data/catalogue/catalogue.h"
#include "data/catalogue/item_groups.h"
#include "data/catalogue/item_key.h"
#include "data/catalogue/material_match.h"
#include "data/catalogue/nipple_lookups.h"
#include "data/catalogue/pipe_lookups.h"
#include "data/catalogue/takeouts.h"
#include "data/catalogue/texts.h"
#include "data/mod_db.h"
#include "data/open/material_settings.h"
#include "platform/db/connection.h"
#include "platform/db/data_set.h"
#include "schema/job.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/range_error.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr int kLevels = 20;

void DropX(QString& rest) {
    if (rest.size() > 1 && rest[0] == 'X' && IsSizeChar(rest[1]))
        rest.remove(0, 1);
}

/// A count as the lister wrote it. One too big for any count stays too big, so that the item that uses it is told
/// and left out rather than coming in as none.
qint64 CountOf(const QString& text, qint64 beyond) {
    bool whole = false;
    const qint64 count = text.toLongLong(&whole);
    if (whole)
        return std::clamp(count, -beyond, beyond);
    static const QRegularExpression digits("^[+-]?[0-9]+$");
    if (digits.match(text).hasMatch())
        return text.startsWith('-') ? -beyond : beyond;
    return 0;
}

}  // namespace

QString DatReader::SizeText(const QString& text) const {
    return text.isEmpty() ? QString() : FractionToDecimalText(text);
}

void DatReader::ItemLine(QString line) {
    // Each token with the place where it ends in the line.
    QStringList tokens;
    std::vector<qsizetype> starts;
    for (qsizetype at = 0; at < line.size();) {
        const qsizetype end = line.indexOf(' ', at);
        const qsizetype stop = end < 0 ? line.size() : end;
        if (stop > at) {
            tokens << line.mid(at, stop - at);
            starts.push_back(at);
        }
        at = stop + 1;
    }
    qsizetype first = 0;
    if (lastToken_ == "999" && !line.left(4).contains('>'))
        first = StartBlock(tokens);
    for (qsizetype index = first; index < tokens.size(); ++index) {
        // The last character of the line ends no token of its own.
        if (starts[index] >= line.size() - 1 || job_.groups.IsEmpty())
            break;
        const QString& token = tokens[index];
        if (token == "999") {
            lastToken_ = "999";
            return;
        }
        if (token == ">") {
            if (!(linesSinceQualifier_ == 1 && index == first))
                join_ = true;
            continue;
        }
        lastToken_ = token;
        ReadItem(token);
    }
}

/// A length past any that a number holds leaves its item out, told, as a quantity past any count does: what the item
/// had begun to write is undone, and the listing is read on.
void DatReader::ReadItem(const QString& token) {
    auto kept = std::tuple(lineSortCount_, heldLines_, groupsWithLines_, prevAbbr_, prevSize1_, prevItem_, prevLineId_);
    Transaction item(job_.file);
    try {
        ItemToken(token);
    } catch (const RangeError&) {
        std::tie(lineSortCount_, heldLines_, groupsWithLines_, prevAbbr_, prevSize1_, prevItem_, prevLineId_) =
            std::move(kept);
        fitting_ = {};
        Problem("Length beyond any measure on input line " + lineNumber_ + ", the item " + token + " is left out");
        return;
    }
    item.Commit();
}

qsizetype DatReader::StartBlock(const QStringList& tokens) {
    if (tokens.isEmpty())
        return 0;
    previousLabel_ = label_;
    level_ = 0;
    if (tokens.size() == 1) {
        qtyMultiplier_ = CountOf(tokens.front(), kBeyondAnyCount);
        lastToken_ = tokens.front();
        return 1;
    }
    const QString& candidate = tokens.front();
    const int colorLength = run_.options.labelColors ? db_.Words().LeadingColorLength(candidate) : 0;
    if (colorLength > 0) {
        const QString color = candidate.left(colorLength);
        QString rest = candidate.mid(colorLength);
        const QString kept = rest;
        while (!rest.isEmpty() && !rest[0].isLetterOrNumber())
            rest.remove(0, 1);
        label_ = rest.isEmpty() ? kept : rest;
        if (color.compare(color_, Qt::CaseInsensitive) != 0)
            NewColorGroup(color.toUpper());
    } else {
        if (!run_.options.labelColors && candidate.size() > 5 && !std::exchange(labelWarningGiven_, true) &&
            !host_.Ask("Some labels are longer than 5 characters and colors are not being extracted.  Continue?",
                       "WARNING"))
            throw DatStopped();
        label_ = candidate.right(5).trimmed();
    }
    qtyMultiplier_ = CountOf(tokens[1], kBeyondAnyCount);
    lastToken_ = tokens[1];
    return 2;
}

QString DatReader::SplitSizes(QString rest, DatItem& item, bool& nothingLeft) const {
    nothingLeft = false;
    if (rest.left(3).contains('-')) {
        item.code = "NF";
        return rest;
    }
    item.sizes[0] = SizeText(TakeSizeRun(rest));
    DropX(rest);
    const QString second = TakeSizeRun(rest);
    item.sizes[1] = second.contains('-') ? QString::number(FeetInchesTextToInches(second)) : SizeText(second);
    for (int size = 2; size < 4; ++size) {
        DropX(rest);
        item.sizes[size] = SizeText(TakeSizeRun(rest));
    }
    if (rest.isEmpty()) {
        nothingLeft = true;
        return rest;
    }
    qsizetype end = 0;
    while (end < rest.size() && (rest[end].isLetter() || rest[end] == '*'))
        ++end;
    item.code = rest.left(end);
    return rest.mid(end);
}

void DatReader::ItemToken(QString token) {
    token = token.trimmed();
    sketchNote_.clear();
    fitting_ = {};
    WeldFlagAndSketch(token);
    token.remove("+RANDOM");
    if (const qsizetype open = token.indexOf('('); open >= 0) {
        if (level_ + 1 < kLevels) {
            // Kept within bounds: a product past any count is told at the item that uses it.
            groupMultipliers_[level_ + 1] =
                std::clamp(CountOf(token.left(open), kBeyondAnyCount) * groupMultipliers_[level_], -kBeyondAnyCount,
                           kBeyondAnyCount);
            ++level_;
        } else {
            Problem("Too many groups opened on input line " + lineNumber_ + ", the group is ignored");
        }
        token = token.mid(open + 1);
    }
    // The multiplier is the one of the group that the item stands in.
    int qty = 0;
    try {
        qty = ProductToInt(groupMultipliers_[level_], qtyMultiplier_);
    } catch (const RangeError&) {
        Problem("Quantity beyond any count on input line " + lineNumber_ + ", the item " + token + " is left out");
        if (token.endsWith(')'))
            level_ = std::max(0, level_ - 1);
        return;
    }

    DatItem item;
    bool nothingLeft = false;
    QString rest = SplitSizes(token, item, nothingLeft);
    if (nothingLeft) {
        item.code = "NF";
        if (hanger_) {
            item.code = "HGAS";
            Problem("Missing Abbr on Hanger" + (label_.isEmpty() ? QString() : " on line # " + label_) +
                    ".  Assumed HGAS");
        }
    }
    if (item.code.startsWith('*')) {
        item.bull = true;
        item.code.remove(0, 1);
    }
    QString abbr = TranslateAbbr(item.code.left(8), item);
    if (db_.Abbrs().GetAbbrNoSizes(abbr) == 3 && item.sizes[1].isEmpty())
        item.sizes[1] = item.sizes[0];
    if (rest.contains("HR")) {
        abbr = "ATRF";
        rest.remove("HR");
    }

    DataSet& lines = job_.lines;
    const bool joins = join_ && db_.Nipples().IsNippleKindAbbr(prevAbbr_) && db_.Groups().GetAbbrPNGroup(abbr) &&
                       item.sizes[0] == prevSize1_ && !rest.contains('-') && prevLineId_ > 0 &&
                       lines.Locate(Line::ID, prevLineId_);
    if (joins) {
        // The fitting stands on a piece of pipe as long as the nipple that it is made on.
        lines.Edit();
        const auto inches = static_cast<float>(db_.Nipples().NippleLengthOfItem(prevItem_));
        lines.Set(Col("SizeP"), item.sizes[0].left(4));
        lines.Set(Line::sInch, InchesToQuarterText(inches, fractions_));
        // The nipple had no ends of its own; the piece has the section's.
        const Row* group = job_.groups.Find({PipeGroup::ID}, {groupId_});
        lines.Set(Line::EndOp, group ? group->Trimmed(PipeGroup::EndOp) : QString());
        if (metric_)
            lines.Set(Line::MetLen, RoundToInt(inches * kMmPerInch));
        lines.Set(Line::Label, label_);
    } else {
        lines.Append();
        lines.Set(Line::PipeID, groupId_);
        lines.Set(Line::SortOrder, ++lineSortCount_);
        lines.Set(Line::Qty, qty);
        const Row* group = job_.groups.Find({PipeGroup::ID}, {groupId_});
        lines.Set(Line::EndOp, group ? group->Trimmed(PipeGroup::EndOp) : QString());
        lines.Set(Line::ColorCode, group ? group->Trimmed(PipeGroup::Color) : QString());
        lines.Set(Line::PipeCode, group ? group->Trimmed(PipeGroup::PipeCode) : QString());
        lines.Set(Line::Finish, FinishName(fitFinish_));
        lines.Set(Line::Label, label_);
    }
    if (!sketchNote_.isEmpty())
        lines.Set(Line::Note, sketchNote_);
    lines.Set(Line::Abbr, abbr);
    lines.Set(Line::Abbr0, abbr);
    const Row* family = db_.Abbrs().AbbrRow(abbr);
    lines.Set(Line::FtInchEqualSize1, family && family->Get("FtInchEqualSize1").ToBool());
    lines.Set(Line::FtInchEqualSize2, family && family->Get("FtInchEqualSize2").ToBool());
    lines.Set(Col("SizeP"), item.sizes[0].left(4));
    if (abbr != db_.Material().noFittingAbbr)
        WriteSizes(item, abbr);
    else
        FillOtherUnit(lines, {"SizeP"});
    if (token.endsWith(')') || rest.endsWith(')')) {
        if (level_ == 0)
            Problem("A group is closed that was never opened on input line " + lineNumber_);
        level_ = std::max(0, level_ - 1);
        rest.remove(')');
    }
    // "+OD" is a weld outlet, which may stand beside the end operation.
    static const QRegularExpression endOpMark(R"(\+O(?!D))");
    if (const qsizetype endOp = rest.indexOf(endOpMark); endOp >= 0) {
        const QString letters = rest.mid(endOp + 2, 2);
        lines.Set(Line::EndOp, dtj_.EndOp(letters));
        rest.remove("+O" + letters);
    }
    WriteLength(rest, abbr);
    rest = AttachedFitting(rest);
    lineId_ = 0;
    lines.Post();
    lineId_ = lines.Current()[Line::ID];
    prevItem_ = ItemKey::Of(lines.Current()).WithoutLengths();
    const RowId itemRow = lines.CurrentId();
    heldLines_.push_back(itemRow);
    groupsWithLines_.insert(lines.Current()[Line::PipeID]);
    outletSort_ = 0;
    std::optional<QString> unnamed;
    const QString last = WeldOutlets(rest, unnamed);
    if (!fitting_.found)
        AttachedFitting(last);
    if (!fitting_.found && unnamed)
        Problem("Could not convert " + *unnamed + (label_.isEmpty() ? QString() : " on line # " + label_));
    if (fitting_.found)
        AddFittingLine(lineId_, qty);
    prevAbbr_ = abbr;
    prevSize1_ = item.sizes[0];
    prevLineId_ = lineId_;
    Release(itemRow);
}

/// Only the line just written may still be joined by the next item; the job has the others, and the reader lets
/// them go, so that a listing of any length costs no more memory than a short one.
void DatReader::Release(RowId keep) {
    for (const RowId id : std::exchange(heldLines_, {keep}))
        if (id != keep)
            job_.lines.Forget(id);
}

void DatReader::FillOtherUnit(DataSet& set, std::initializer_list<const char*> columns) {
    for (const char* column : columns) {
        const QString name(column);
        if (metric_)
            set.Set(name, VarMetricSizeToInch(set.Current().Get("Met" + name), fractions_));
        else
            set.Set("Met" + name, VarInchSizeToMetric(set.Current().Get(name), fractions_));
    }
}

void DatReader::WriteSizes(const DatItem& item, const QString& abbr) {
    DataSet& lines = job_.lines;
    const auto& [s1, s2, s3, s4] = item.sizes;
    const int sizes = db_.Abbrs().GetAbbrNoSizes(abbr);
    const bool noKind = sizes == 1 && db_.Abbrs().GetAbbrKind(abbr).isEmpty();
    lines.Set(Col("Size1"), s1.left(4));
    lines.Set(Col("Size2"), s2.left(5));
    lines.Set(Line::NoSizes, sizes);
    if (!s1.isEmpty()) {
        lines.Set(Col("Size3"), (sizes == 3 && s3.isEmpty() ? outletSize_ : s3).left(4));
        lines.Set(Col("Size4"), s4.left(4));
    }
    if (IsTee(abbr)) {
        lines.Set(Col("Size2"), s1.left(5));
        lines.Set(Col("Size3"), s1.left(5));
        lines.Set(Col("Size4"), QString());
    }
    if (noKind) {
        lines.Set(Col("Size3"), QString());
        lines.Set(Col("Size4"), QString());
        if (!hanger_)
            lines.Set(Col("Size2"), QString());
    }
    FillOtherUnit(lines, {"SizeP", "Size1", "Size2", "Size3", "Size4"});
    if (!hanger_) {
        ItemKey key = ItemKey::Of(lines.Current());
        if (!db_.Materials().FindMatlAbbrSize4(key)) {
            std::swap(key.size1, key.size2);
            // The sizes that the catalogue knows are inches, and lead the metric ones in either unit.
            const auto fromInches = [&](std::initializer_list<const char*> columns) {
                metric_ = false;
                FillOtherUnit(lines, columns);
                metric_ = prefix_ == "Met";
            };
            if (db_.Materials().FindMatlAbbrSize4(key)) {
                lines.Set(Line::Size1, key.size1.left(4));
                lines.Set(Line::Size2, key.size2.left(5));
                fromInches({"Size1", "Size2"});
            } else if (!item.defaultSize1.isEmpty()) {
                lines.Set(Line::Size1, item.defaultSize1);
                fromInches({"Size1"});
            }
        }
    }
    if (item.bull) {
        lines.Set(Line::Size4, QString("BULL"));
        lines.Set(Line::MetSize4, QString("BULL"));
        lines.Set(Col("SizeP"), s3.trimmed().isEmpty() ? s1 : s3);
        FillOtherUnit(lines, {"SizeP"});
    }
}

void DatReader::WriteLength(QString& rest, const QString& abbr) {
    DataSet& lines = job_.lines;
    const qsizetype plus = rest.indexOf('+');
    const QString length = plus < 0 ? rest : rest.left(plus);
    const qsizetype dash = length.indexOf('-', 1);
    double written = 0;  ///< A length given as one number, as the lister wrote it.
    if (!length.isEmpty() && (length[0].isDigit() || length[0] == '.')) {
        if (dash > 0) {
            if (metric_) {
                lines.Set(Line::MetLen, length.left(dash).toInt());
            } else {
                lines.Set(Line::Feet, length.left(dash).toInt());
                // Inches of 3/4 are three quarters, not the ".7" that names a three-quarter-inch size.
                const auto inches = static_cast<float>(TextToFloatParsed(length.mid(dash + 1)));
                lines.Set(Line::sInch, InchesToQuarterText(inches, fractions_));
            }
        } else if (metric_) {
            lines.Set(Line::MetLen, RoundToInt(TextToFloatParsed(length)));
        } else {
            // A length without inches is in feet, and a lister may write them with decimals: 10.5 is ten and a
            // half feet, not no length at all.
            written = TextToFloatParsed(length);
            const auto inches = static_cast<float>(written * 12);
            lines.Set(Line::Feet, InchesToWholeFeet(inches));
            if (const float rest = InchesRemainder(inches); rest >= 0.01F)
                lines.Set(Line::sInch, InchesToQuarterText(rest, fractions_));
        }
        rest.remove(0, plus < 0 ? rest.size() : plus + 1);
    } else if (rest.startsWith('+')) {
        if (lines.Current().IsNull(Line::Feet) || lines.Current().Trimmed(Line::Feet).isEmpty()) {
            const double feet = db_.Pipes().GetPipeMaxLenOrDefault(lines.Current().Trimmed(Line::PipeCode));
            lines.Set(Line::Feet, static_cast<int>(feet));
            // A metric job's feet are worked out from its millimetres below, which must then hold that length.
            if (metric_)
                lines.Set(Line::MetLen, RoundToInt(feet * 12 * kMmPerInch));
            Problem("Missing pipe length on input line " + lineNumber_ + ", using " + QString::number(feet) +
                    " instead");
        }
        rest.remove(0, 1);
    }
    const auto clearLength = [&] {
        lines.Set(Line::Feet, Value());
        for (const ColumnName column : {ColumnName(Line::sInch), ColumnName(Line::EndOp)})
            lines.Set(column, QString());
        lines.Set(Line::MetLen, Value());
        lines.Set(Line::SizeP, QString());
        lines.Set(Line::MetSizeP, QString());
    };
    const Row& line = lines.Current();
    if (db_.Nipples().IsNippleKindAbbr(abbr)) {
        // A nipple's number is its length in inches, halves and all: the catalogue has 2 1/2" nipples.
        // In a metric listing it is the millimetres, which the sizes' table turns into the inches of the catalogue.
        if (metric_) {
            if (line.Get(Line::MetLen).ToInt() > 0) {
                lines.Set(Line::MetSize2, QString::number(line.Get(Line::MetLen).ToInt()));
                FillOtherUnit(lines, {"Size2"});
            }
        } else if (line.Get(Line::Feet).ToInt() > 0) {
            lines.Set(Line::Size2, QString::number(written > 0 ? written : line.Get(Line::Feet).ToInt()));
        }
        clearLength();
    } else {
        if (metric_)
            SetFeetInchesOfMm(lines, line.Get(Line::MetLen).ToInt(), fractions_);
        const QString sInch = lines.Current().Trimmed(Line::sInch);
        const double inches =
            lines.Current().Get(Line::Feet).ToDouble() * 12 + (sInch.contains("CLO") ? 2 : sInch.toDouble());
        if (inches < 0.1)
            clearLength();
        else
            TakeLengthAsSize(abbr, static_cast<float>(inches));
    }
    if (!hanger_ && db_.Abbrs().GetAbbrNoSizes(abbr) == 1 && db_.Abbrs().GetAbbrKind(abbr).isEmpty() &&
        !lines.Current().Trimmed(Col("Size2")).isEmpty()) {
        lines.Set(Col("Size2"), QString());
        lines.Set(Col("Size3"), QString());
    }
}

/// A hanger's rod, or a rod sold by the foot, is as long as the length that the lister wrote after it: that length
/// is the size that the catalogue reads as one, which the listing would otherwise leave at nothing.
void DatReader::TakeLengthAsSize(const QString& abbr, float inches) {
    const Row* family = db_.Abbrs().AbbrRow(abbr);
    if (!family)
        return;
    DataSet& lines = job_.lines;
    for (const auto& [isLength, size] : {std::pair{"FtInchEqualSize1", "Size1"}, {"FtInchEqualSize2", "Size2"}}) {
        if (!family->Get(isLength).ToBool() || !lines.Current().Trimmed(Col(size)).isEmpty())
            continue;
        lines.Set(QString(size), InchesToQuarterText(inches, fractions_));
        // A metric job reads its sizes in millimetres, and a length in them is the one that the lister wrote.
        if (metric_)
            lines.Set("Met" + QString(size), QString::number(lines.Current().Get(Line::MetLen).ToInt()));
    }
}

}  // namespace korvel
