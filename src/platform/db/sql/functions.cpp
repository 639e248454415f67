#include "platform/db/sql/functions.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <algorithm>
#include <string_view>

#include "platform/db/engine/sqlite_values.h"
#include "platform/db/row.h"

namespace korvel::sql {
namespace {

using Arguments = std::span<const Value>;

std::string_view WithoutTrailingBlanks(const void* bytes, int size) {
    const std::string_view text(static_cast<const char*>(bytes), size);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

/// `CompareText` on the stored bytes; only a text beyond ASCII is decoded.
int Collate(void*, int leftSize, const void* leftBytes, int rightSize, const void* rightBytes) {
    const std::string_view left = WithoutTrailingBlanks(leftBytes, leftSize);
    const std::string_view right = WithoutTrailingBlanks(rightBytes, rightSize);
    const auto folded = [](unsigned char letter) { return letter >= 'A' && letter <= 'Z' ? letter + 32 : letter; };
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i) {
        const int a = folded(left[i]), b = folded(right[i]);
        if ((a | b) > 127)
            return CompareText(QString::fromUtf8(left.data(), left.size()),
                               QString::fromUtf8(right.data(), right.size()));
        if (a != b)
            return a - b;
    }
    return static_cast<int>(left.size()) - static_cast<int>(right.size());
}

Value Val(Arguments arguments) {
    const QString* text = arguments[0].IfText();
    return text ? ValOfText(*text) : arguments[0].ToDouble();
}

/// A blank holds the place of the sign, and there is no zero before the point: " .5".
Value Str(Arguments arguments) {
    const double number = arguments[0].ToDouble();
    const QString digits = Value(std::abs(number)).ToText();
    return (number < 0 ? '-' : ' ') + (digits.startsWith("0.") ? digits.mid(1) : digits);
}

Value InStr(Arguments arguments) {
    const int start = arguments.size() == 3 ? std::max(arguments[0].ToInt(), 1) : 1;
    const Arguments texts = arguments.last(2);
    const QString text = texts[0].ToText();
    return text.isEmpty() ? 0 : text.indexOf(texts[1].ToText(), start - 1, Qt::CaseInsensitive) + 1;
}

Value Add(Arguments arguments) {
    const Value &a = arguments[0], &b = arguments[1];
    if (a.IfText() && b.IfText())
        return *a.IfText() + *b.IfText();
    std::int64_t sum = 0;
    if (a.Type() == ValueType::Integer && b.Type() == ValueType::Integer &&
        !__builtin_add_overflow(a.ToInt64(), b.ToInt64(), &sum))
        return sum;
    return a.ToDouble() + b.ToDouble();
}

/// Whether the pattern's element at `at` takes `letter`, and how long that element is.
std::pair<bool, qsizetype> MatchElement(QStringView pattern, qsizetype at, QChar letter, QChar escape) {
    if (pattern[at] == escape && at + 1 < pattern.size())
        return {pattern[at + 1] == letter, 2};
    const qsizetype closing = pattern[at] == '[' && escape.isNull() ? pattern.indexOf(']', at + 2) : -1;
    if (closing < 0)
        return {pattern[at] == '_' || pattern[at] == letter, 1};
    const bool negated = pattern[at + 1] == '!';
    bool found = false;
    for (qsizetype i = at + 1 + negated; i < closing; ++i) {
        const QChar lowest = pattern[i];
        if (i + 2 < closing && pattern[i + 1] == '-')
            i += 2;
        found |= letter >= lowest && letter <= pattern[i];
    }
    return {found != negated, closing - at + 1};
}

/// "%" is any run, "_" any letter and "[a-c]" one of a set; "[%]" or an ESCAPE letter takes the meaning away.
Value Like(Arguments arguments) {
    const QString text = arguments[0].ToText().toLower();
    const QString pattern = arguments[1].ToText().toLower();
    const QString escapes = arguments.size() == 3 ? arguments[2].ToText().toLower() : QString();
    const QChar escape = escapes.isEmpty() ? QChar() : escapes[0];
    qsizetype inText = 0, inPattern = 0, afterRun = -1, runEnd = 0;
    while (inText < text.size()) {
        if (inPattern < pattern.size() && pattern[inPattern] == '%') {
            afterRun = ++inPattern;
            runEnd = inText;
            continue;
        }
        const auto [takes, length] = inPattern < pattern.size() ? MatchElement(pattern, inPattern, text[inText], escape)
                                                                : std::pair<bool, qsizetype>();
        if (!takes && afterRun < 0)
            return 0;
        inPattern = takes ? inPattern + length : afterRun;
        inText = takes ? inText + 1 : ++runEnd;
    }
    return std::all_of(pattern.begin() + inPattern, pattern.end(), [](QChar rest) { return rest == '%'; }) ? 1 : 0;
}

Value Fit(Arguments arguments) {
    const ColumnInfo column{arguments[1].ToText(), static_cast<ValueType>(arguments[2].ToInt()), arguments[3].ToInt()};
    return column.Fit(arguments[0]);
}

enum class Nulls { GiveNull, AreTaken };

struct Function {
    const char* name;
    int argumentCount;
    Value (*evaluate)(Arguments);
    Nulls nulls = Nulls::GiveNull;
};

constexpr int kMostArguments = 4;
constexpr Function kFunctions[] = {
    {"jet_val", 1, Val, Nulls::AreTaken},
    {"jet_str", 1, Str},
    {"jet_instr", 2, InStr},
    {"jet_instr", 3, InStr},
    {"jet_add", 2, Add},
    {"jet_like", 2, Like},
    {"jet_like", 3, Like},
    {"jet_fit", 4, Fit, Nulls::AreTaken},
    {"jet_join", 2, [](Arguments a) { return Value(a[0].ToText() + a[1].ToText()); }, Nulls::AreTaken},
    {"jet_left", 2, [](Arguments a) { return Value(a[0].ToText().left(a[1].ToInt())); }},
    {"jet_right", 2, [](Arguments a) { return Value(a[0].ToText().right(a[1].ToInt())); }},
    {"jet_ucase", 1, [](Arguments a) { return Value(a[0].ToText().toUpper()); }},
    {"jet_lcase", 1, [](Arguments a) { return Value(a[0].ToText().toLower()); }},
};

void Call(sqlite3_context* context, int count, sqlite3_value** given) {
    const Function& function = *static_cast<const Function*>(sqlite3_user_data(context));
    try {
        std::array<Value, kMostArguments> arguments;
        for (int i = 0; i < count; ++i) {
            arguments[i] = ReadValue(given[i], ValueType::Null);
            if (arguments[i].IsNull() && function.nulls == Nulls::GiveNull)
                return;
        }
        ReturnValue(context, function.evaluate(Arguments(arguments).first(count)));
    } catch (const std::exception& error) {
        sqlite3_result_error(context, error.what(), -1);
        sqlite3_result_error_code(context, SQLITE_MISMATCH);
    }
}

}  // namespace

double ValOfText(QString text) {
    static const QRegularExpression number(R"(^[-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    return number.match(text.remove(' ')).captured().toDouble();
}

void InstallFunctions(sqlite3* handle) {
    // Ours takes the name of a standard collation, so that any SQLite tool can still read the files.
    sqlite3_create_collation(handle, "NOCASE", SQLITE_UTF8, nullptr, Collate);
    for (const Function& function : kFunctions)
        sqlite3_create_function(handle, function.name, function.argumentCount, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                const_cast<Function*>(&function), Call, nullptr, nullptr);
}

}  // namespace korvel::sql
