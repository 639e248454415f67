#include "cadimport/hlf/hlf_codes.h"

#include <QRegularExpression>
#include <cmath>

#include "platform/db/connection.h"
#include "tessellib/inches.h"
#include "tessellib/numbers.h"
#include "tessellib/pipe_sizes.h"
#include "tessellib/values.h"

namespace korvel {
namespace {

constexpr QChar kQuarter(0xBC), kHalf(0xBD), kThreeQuarters(0xBE), kRightQuote(0x2019);

/// The decimal text of a fraction without its leading zero: 3/8 gives ".375".
QString FractionDecimals(double value) {
    QString text = QString::number(value, 'g', 15);
    if (text.startsWith("0."))
        text.remove(0, 1);
    return text;
}

/// A whole number, blanks or a dash, and a fraction: the catalogue's code of their sum.
std::optional<QString> MixedNumberSize(const QString& text) {
    static const QRegularExpression kMixed(R"(^(\d+)[\s-]+(\d+)/(\d+)\D*$)");
    const QRegularExpressionMatch match = kMixed.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QString fraction = FractionToDecimalText(match.captured(2) + "/" + match.captured(3));
    if (fraction.startsWith('.'))
        return match.captured(1) + fraction;
    const double denominator = match.captured(3).toDouble();
    if (denominator == 0)
        return match.captured(1);
    return QString::number(match.captured(1).toDouble() + match.captured(2).toDouble() / denominator, 'g', 15);
}

QString FractionCharCode(QChar c) {
    if (c == kQuarter)
        return ".2";
    if (c == kHalf || c == '%')
        return ".5";
    if (c == kThreeQuarters)
        return ".7";
    return {};
}

QString MetricFifteen(const QString& text, bool metricSizes) {
    const QString trimmed = text.trimmed();
    return metricSizes && trimmed == "15" ? QString("12") : trimmed;
}

}  // namespace

QString HlfConvertSize(const QString& text, bool metricSizes) {
    const QString trimmed = MetricFifteen(text, metricSizes);
    if (const auto mixed = MixedNumberSize(trimmed))
        return *mixed;
    QString result;
    for (const QChar c : trimmed) {
        if (c.isDigit() || c == '.' || c == '/')
            result += c;
        else
            result += FractionCharCode(c);
    }
    return FractionToDecimalText(result);
}

QString HlfConvertHangerSize(const QString& text, bool metricSizes) {
    const QString trimmed = MetricFifteen(text, metricSizes);
    QString result;
    qsizetype numeratorStart = 0;
    for (qsizetype i = 0; i < trimmed.size(); ++i) {
        const QChar c = trimmed[i];
        if (c == '/') {
            // The whole numerator, back to the blank or dash that parts it from the whole inches.
            const QString numerator = result.mid(numeratorStart);
            result.truncate(numeratorStart);
            const int denominator = TextToIntParsed(QStringView(trimmed).mid(i + 1));
            if (denominator != 0)
                result += FractionDecimals(numerator.toDouble() / denominator);
            break;
        }
        if (c.isDigit() || c == '.' || c == '\'') {
            result += c;
        } else {
            result += FractionCharCode(c);
            numeratorStart = result.size();
        }
        if (c == '\'')
            numeratorStart = result.size();
    }
    return FractionToDecimalText(result);
}

std::array<QString, 4> HlfParseFitSizes(const QString& text, bool metricSizes) {
    static const QRegularExpression kSeparator("[Xx]+");
    std::array<QString, 4> sizes;
    QString rest = text.trimmed();
    for (QString& size : sizes) {
        if (rest.isEmpty())
            break;
        const QRegularExpressionMatch separator = kSeparator.match(rest);
        QString part = separator.hasMatch() ? rest.left(separator.capturedStart()) : rest;
        if (part.trimmed().isEmpty()) {
            part = rest.trimmed();
            rest.clear();
        } else {
            rest = separator.hasMatch() ? rest.mid(separator.capturedEnd()) : QString();
        }
        size = HlfConvertSize(part, metricSizes);
    }
    return sizes;
}

int HlfMillimetres(const QString& text) {
    // 1.001 m is 1000.99999... mm in binary: the length is read to the digits it was written with, then cut.
    return TruncToInt(RoundSignificant(VarToFloatParsed(Value(text)) * 1000));
}

int HlfLengthFeet(const QString& text, const HlfLengths& lengths) {
    if (lengths.metric)
        return MmToFeet(Value(HlfMillimetres(text)));
    const qsizetype mark = text.indexOf('\'');
    return mark < 0 ? 0 : VarToIntParsed(Value(text.left(mark).trimmed()));
}

QString HlfLengthInchText(const QString& text, const HlfLengths& lengths) {
    QString inches = text.trimmed();
    const std::pair<QString, QString> replacements[] = {
        {QString(" ") + kQuarter, ".25"},
        {QString(" ") + kHalf, ".5"},
        {QString(" ") + kThreeQuarters, ".75"},
        {" %", ".5"},
        {kQuarter, ".25"},
        {kHalf, ".5"},
        {kThreeQuarters, ".75"},
        {"%", ".5"},
    };
    for (const auto& [from, to] : replacements)
        inches.replace(from, to);
    if (lengths.metric)
        return MmToInchRemainderText(Value(HlfMillimetres(inches)), lengths.fractions);
    if (const qsizetype mark = inches.indexOf('\''); mark >= 0) {
        QString after = inches.mid(mark + 1).trimmed();
        // A dash after the foot mark parts the feet from the inches; one after the inches, the fraction.
        if (after.startsWith('-'))
            after.remove(0, 1);
        static const QRegularExpression kBeforeFraction("[ -]");
        if (const qsizetype blank = after.indexOf(kBeforeFraction); blank >= 0) {
            static const QRegularExpression kFraction(R"((\d+)\s*/\s*(\d+))");
            const QRegularExpressionMatch fraction = kFraction.match(after.mid(blank + 1));
            const double denominator = fraction.hasMatch() ? fraction.captured(2).toDouble() : 0;
            inches = after.left(blank);
            if (denominator != 0)
                inches += FractionDecimals(fraction.captured(1).toDouble() / denominator);
        } else {
            inches = after;
        }
    }
    if (inches.startsWith('-'))
        inches.remove(0, 1);
    if (inches.endsWith('"'))
        inches.chop(1);
    return inches;
}

float HlfLengthInches(const QString& text, const HlfLengths& lengths) {
    return CloseNippleLength(Value(HlfLengthFeet(text, lengths)), Value(HlfLengthInchText(text, lengths)),
                             lengths.fractions);
}

HlfLabel HlfMakeLabel(const QString& base, bool addNumber, int counter, const QString& letters) {
    const QString trimmed = base.trimmed();
    const QString number = QString::number(counter) + letters;
    if (!addNumber) {
        if (trimmed.size() <= kHlfLabelLimit)
            return {trimmed, {}};
        return {trimmed.left(kHlfLabelLimit), trimmed};
    }
    if (trimmed.size() + 1 + number.size() <= kHlfLabelLimit)
        return {trimmed + "." + number, {}};
    if (trimmed.size() + number.size() <= kHlfLabelLimit)
        return {trimmed + number, {}};
    return {(trimmed + number).left(kHlfLabelLimit), trimmed + "." + number};
}

std::optional<int> HlfLabelNumber(const QString& label, const QString& base) {
    static const QRegularExpression kNumber("^(\\d+)[A-Z]*$");
    if (base.isEmpty() || !label.startsWith(base))
        return std::nullopt;
    const QString rest = label.mid(base.size());
    if (rest.startsWith('.')) {
        if (const QRegularExpressionMatch match = kNumber.match(rest.mid(1)); match.hasMatch())
            return match.captured(1).toInt();
        return std::nullopt;
    }
    // Without the point only where the point would not have fitted.
    const QRegularExpressionMatch match = kNumber.match(rest);
    if (match.hasMatch() && label.size() <= kHlfLabelLimit && label.size() + 1 > kHlfLabelLimit)
        return match.captured(1).toInt();
    return std::nullopt;
}

QString HlfStripLabelChars(QString text) {
    for (const QChar c : QString(" #$%&!()*+,-/\"'") + kRightQuote)
        text.remove(c);
    return text;
}

namespace {

constexpr std::pair<QChar, const char*> CodeOf(int index) {
    constexpr std::pair<char16_t, const char*> kCodes[] = {
        {u'!', "^01^"},      {u'#', "^02^"}, {u'$', "^03^"}, {u'%', "^04^"}, {u'&', "^05^"},
        {u'\u2019', "^06^"}, {u'(', "^07^"}, {u')', "^08^"}, {u'*', "^09^"}, {u'+', "^10^"},
        {u',', "^11^"},      {u'-', "^12^"}, {u'.', "^13^"}, {u'/', "^14^"},
    };
    return {QChar(kCodes[index].first), kCodes[index].second};
}
constexpr int kCodeCount = 14;

}  // namespace

QString HlfCodePipeTypeChar(const QString& text) {
    if (text.isEmpty())
        return text;
    for (int i = 0; i < kCodeCount; ++i) {
        const auto [c, code] = CodeOf(i);
        if (text.back() == c)
            return QString(text).replace(c, QString(code));
    }
    return text;
}

QString HlfDecodePipeTypeChar(const QString& text) {
    if (!text.endsWith('^'))
        return text;
    QString decoded = text;
    for (int i = 0; i < kCodeCount; ++i) {
        const auto [c, code] = CodeOf(i);
        decoded.replace(QString(code), QString(c));
    }
    return decoded;
}

QString HlfPairText(const Value& feet, const Value& inches, FractionMode fractions) {
    return QString::number(std::lround(CloseNippleLength(feet, inches, fractions) * kMmPerInch));
}

const Row* HlfPipeTypeRow(const Rows& pipes, const QString& pipeType) {
    const QString wanted = pipeType.trimmed();
    const Row* likeIt = nullptr;
    for (const Row& pipe : pipes) {
        const QString known = pipe.Trimmed("HLFabbr");
        if (known == wanted)
            return &pipe;
        if (!likeIt && known.compare(wanted, Qt::CaseInsensitive) == 0)
            likeIt = &pipe;
    }
    return likeIt;
}

HtjTables::HtjTables(Connection& file)
    : abbrs(file.Query("SELECT * FROM Abbr ORDER BY HLFabbr")),
      pipes(file.Query("SELECT * FROM PipeAbbr ORDER BY HLFabbr")),
      oriens(file.Query("SELECT * FROM Orien ORDER BY HLForien")),
      outlets(file.Query("SELECT * FROM Outlet ORDER BY HLFoutlet")),
      endOps(file.Query("SELECT * FROM EndOp ORDER BY HLFendop")),
      misc(file.Query("SELECT * FROM MiscMatl ORDER BY PartNo")),
      hangers(file.Query("SELECT * FROM Hanger")),
      abbr(abbrs, {"HLFabbr"}),
      abbrNomenclature(abbrs, {"Nomenclature"}),
      orien(oriens, {"HLForien"}),
      outlet(outlets, {"HLFoutlet"}),
      endOp(endOps, {"HLFendop"}),
      miscPart(misc, {"PartNo"}),
      hanger(hangers, {"Assmnumber"}) {}

}  // namespace korvel
