/*
 * Turns formula text into the postfix tokens of an .xls file and back again. Going in, a
 * recursive-descent parser has one method for each level of precedence; a level calls the next
 * tighter one for its operands and then writes its operator, so operands come first in the output.
 * Coming back, the tokens are run over a stack of text fragments, where an operator pops its
 * operands and pushes the joined text, until one fragment is left. Both directions use the same
 * function table, whose argument counts also settle the form of a call. Failed or Malformed,
 * thrown at whatever depth, becomes an empty optional in the two public functions.
 */
#include "platform/workbook/formula.h"

#include <array>
#include <vector>

#include "platform/workbook/bytes.h"

namespace korvel {

namespace {

// The two counts do more than check a call. When they are equal the call is written without a
// count, and the way back takes minArgs as the number of arguments, so changing them changes the
// bytes as well as what is accepted.
struct Function {
    const char* name;
    int index;
    int minArgs;
    int maxArgs;
};

// The functions by the numbers that the file format gives them.
constexpr std::array kFunctions = {
    Function{"COUNT", 0, 0, 30},       Function{"IF", 1, 2, 3},           Function{"ISNA", 2, 1, 1},
    Function{"ISERROR", 3, 1, 1},      Function{"SUM", 4, 0, 30},         Function{"AVERAGE", 5, 1, 30},
    Function{"MIN", 6, 1, 30},         Function{"MAX", 7, 1, 30},         Function{"ROW", 8, 0, 1},
    Function{"COLUMN", 9, 0, 1},       Function{"NA", 10, 0, 0},          Function{"STDEV", 12, 1, 30},
    Function{"SIN", 15, 1, 1},         Function{"COS", 16, 1, 1},         Function{"TAN", 17, 1, 1},
    Function{"PI", 19, 0, 0},          Function{"SQRT", 20, 1, 1},        Function{"EXP", 21, 1, 1},
    Function{"LN", 22, 1, 1},          Function{"LOG10", 23, 1, 1},       Function{"ABS", 24, 1, 1},
    Function{"INT", 25, 1, 1},         Function{"SIGN", 26, 1, 1},        Function{"ROUND", 27, 2, 2},
    Function{"LOOKUP", 28, 2, 3},      Function{"INDEX", 29, 2, 4},       Function{"REPT", 30, 2, 2},
    Function{"MID", 31, 3, 3},         Function{"LEN", 32, 1, 1},         Function{"VALUE", 33, 1, 1},
    Function{"TRUE", 34, 0, 0},        Function{"FALSE", 35, 0, 0},       Function{"AND", 36, 1, 30},
    Function{"OR", 37, 1, 30},         Function{"NOT", 38, 1, 1},         Function{"MOD", 39, 2, 2},
    Function{"VAR", 46, 1, 30},        Function{"TEXT", 48, 2, 2},        Function{"RAND", 63, 0, 0},
    Function{"MATCH", 64, 2, 3},       Function{"DATE", 65, 3, 3},        Function{"TIME", 66, 3, 3},
    Function{"DAY", 67, 1, 1},         Function{"MONTH", 68, 1, 1},       Function{"YEAR", 69, 1, 1},
    Function{"WEEKDAY", 70, 1, 2},     Function{"HOUR", 71, 1, 1},        Function{"MINUTE", 72, 1, 1},
    Function{"SECOND", 73, 1, 1},      Function{"NOW", 74, 0, 0},         Function{"ROWS", 76, 1, 1},
    Function{"COLUMNS", 77, 1, 1},     Function{"SEARCH", 82, 2, 3},      Function{"CHOOSE", 100, 2, 30},
    Function{"HLOOKUP", 101, 3, 4},    Function{"VLOOKUP", 102, 3, 4},    Function{"LOG", 109, 1, 2},
    Function{"CHAR", 111, 1, 1},       Function{"LOWER", 112, 1, 1},      Function{"UPPER", 113, 1, 1},
    Function{"PROPER", 114, 1, 1},     Function{"LEFT", 115, 1, 2},       Function{"RIGHT", 116, 1, 2},
    Function{"EXACT", 117, 2, 2},      Function{"TRIM", 118, 1, 1},       Function{"REPLACE", 119, 4, 4},
    Function{"SUBSTITUTE", 120, 3, 4}, Function{"CODE", 121, 1, 1},       Function{"FIND", 124, 2, 3},
    Function{"ISERR", 126, 1, 1},      Function{"ISTEXT", 127, 1, 1},     Function{"ISNUMBER", 128, 1, 1},
    Function{"ISBLANK", 129, 1, 1},    Function{"COUNTA", 169, 0, 30},    Function{"PRODUCT", 183, 0, 30},
    Function{"FACT", 184, 1, 1},       Function{"TRUNC", 197, 1, 2},      Function{"ISLOGICAL", 198, 1, 1},
    Function{"ROUNDUP", 212, 2, 2},    Function{"ROUNDDOWN", 213, 2, 2},  Function{"TODAY", 221, 0, 0},
    Function{"FLOOR", 285, 2, 2},      Function{"CEILING", 288, 2, 2},    Function{"CONCATENATE", 336, 1, 30},
    Function{"POWER", 337, 2, 2},      Function{"SUBTOTAL", 344, 2, 30},  Function{"SUMIF", 345, 2, 3},
    Function{"COUNTIF", 346, 2, 2},    Function{"COUNTBLANK", 347, 1, 1},
};

const Function* FunctionNamed(const QString& name) {
    for (const Function& function : kFunctions) {
        if (name.compare(QLatin1StringView(function.name), Qt::CaseInsensitive) == 0)
            return &function;
    }
    return nullptr;
}

const Function* FunctionNumbered(int index) {
    for (const Function& function : kFunctions) {
        if (function.index == index)
            return &function;
    }
    return nullptr;
}

// Binary operators, loosest first, with their tokens.
struct Operator {
    const char* text;
    std::uint8_t token;
};
// The two-character operators must stand before "<" and ">", because the first match wins. With
// "<" first, "A1<=2" would lose its "<" and leave "=2", which is no operand.
constexpr std::array kComparisons = {Operator{"<>", 0x0E}, Operator{"<=", 0x0A}, Operator{">=", 0x0C},
                                     Operator{"<", 0x09},  Operator{">", 0x0D},  Operator{"=", 0x0B}};
// With these limits a zero-based row fits in sixteen bits, and a column (at most 255) stays clear
// of the two flag bits that ColumnField sets above it.
constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;

// Ends the work on a formula from any depth of the recursion. It carries no position or reason,
// since callers learn just that there is no result.
struct Failed {};

// Row and column count from zero, so B3 is row 2, column 1. A part is relative unless a "$" stands
// before it.
struct CellReference {
    int row = 0;
    int column = 0;
    bool rowRelative = true;
    bool columnRelative = true;
};

// A parser for one formula: at_ moves forward through the text while out_ gathers the tokens, so
// an object serves for one Compile. It keeps a reference to the text, which must outlive it.
class Compiler {
public:
    explicit Compiler(const QString& text) : text_(text) {}

    QByteArray Compile() {
        Comparison();
        Blanks();
        // Text left after a complete expression is an error: "1 2" stops at the 2 and fails here.
        if (at_ != text_.size())
            throw Failed{};
        return out_.out;
    }

private:
    void Comparison() {
        Concatenation();
        for (;;) {
            const Operator* found = nullptr;
            for (const Operator& op : kComparisons) {
                if (Accept(op.text)) {
                    found = &op;
                    break;
                }
            }
            if (!found)
                return;
            Concatenation();
            // Written after the right operand, and the loop then goes on, which makes operators of
            // one level group from the left. "1+2*3" becomes 1, 2, 3, 0x05, 0x03, since Product
            // has finished before Sum writes its token.
            out_.U8(found->token);
        }
    }
    // Binds looser than the sums, so "1+2&3" joins the result of 1+2 with 3.
    void Concatenation() {
        Sum();
        while (Accept("&")) {
            Sum();
            out_.U8(0x08);
        }
    }
    void Sum() {
        Product();
        for (;;) {
            if (Accept("+")) {
                Product();
                out_.U8(0x03);
            } else if (Accept("-")) {
                Product();
                out_.U8(0x04);
            } else {
                return;
            }
        }
    }
    void Product() {
        Power();
        for (;;) {
            if (Accept("*")) {
                Power();
                out_.U8(0x05);
            } else if (Accept("/")) {
                Power();
                out_.U8(0x06);
            } else {
                return;
            }
        }
    }
    // The sign belongs to the operand here, so "-2^2" is (-2)^2, or 4. Powers group from the left
    // too: "2^3^2" is 8^2, or 64.
    void Power() {
        Unary();
        while (Accept("^")) {
            Unary();
            out_.U8(0x07);
        }
    }
    void Unary() {
        if (Accept("-")) {
            // Calls itself so that signs can be stacked, as in "--A1". The innermost sign is
            // written first.
            Unary();
            out_.U8(0x13);
        } else if (Accept("+")) {
            Unary();
            out_.U8(0x12);
        } else {
            Primary(false);
            // Percent signs are taken right after the operand and before an outer sign is written:
            // "-5%" becomes 5, 0x14, 0x13.
            while (Accept("%"))
                out_.U8(0x14);
        }
    }

    // Picks the kind of operand by its first character, without consuming it except for "(". The
    // end of the text fails here, which catches a formula that stops after an operator.
    void Primary(bool argument) {
        Blanks();
        if (at_ >= text_.size())
            throw Failed{};
        const QChar c = text_[at_];
        if (c == '(') {
            ++at_;
            Comparison();
            Expect(")");
            out_.U8(0x15);
        } else if (c == '"') {
            String();
        } else if (c.isDigit() || c == '.') {
            Number();
        } else if (c == '#') {
            ErrorValue();
        } else if (c.isLetter() || c == '$' || c == '_') {
            Word(argument);
        } else {
            throw Failed{};
        }
    }

    void Number() {
        const qsizetype start = at_;
        while (at_ < text_.size() && (text_[at_].isDigit() || text_[at_] == '.'))
            ++at_;
        if (at_ < text_.size() && (text_[at_] == 'E' || text_[at_] == 'e')) {
            ++at_;
            if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-'))
                ++at_;
            while (at_ < text_.size() && text_[at_].isDigit())
                ++at_;
        }
        bool ok = false;
        const double value = text_.mid(start, at_ - start).toDouble(&ok);
        if (!ok)
            throw Failed{};
        // Whole numbers up to 65535 take the short form: 300 is 0x1E with sixteen bits, while
        // 65536 and 0.5 are 0x1F with a double. The range is tested before the cast, because
        // casting a double that does not fit an int is undefined.
        if (value >= 0 && value <= 65535 && value == static_cast<int>(value)) {
            out_.U8(0x1E);
            out_.U16(static_cast<std::uint16_t>(value));
        } else {
            out_.U8(0x1F);
            out_.F64(value);
        }
    }

    void String() {
        ++at_;
        QString value;
        for (;;) {
            if (at_ >= text_.size())
                throw Failed{};
            if (text_[at_] == '"') {
                // A doubled quote stands for one quote inside the string, and a single one ends
                // it. The text "a""b" with its outer quotes gives a"b.
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                    value += '"';
                    at_ += 2;
                    continue;
                }
                ++at_;
                break;
            }
            value += text_[at_++];
        }
        // The length is written in one byte. It counts UTF-16 units, after doubled quotes have
        // been reduced to one.
        if (value.size() > 255)
            throw Failed{};
        out_.U8(0x17);
        out_.U8(static_cast<std::uint8_t>(value.size()));
        // This flag says that the characters are sixteen bits wide; the reader tests its lowest
        // bit.
        out_.U8(1);
        for (const QChar ch : value)
            out_.U16(ch.unicode());
    }

    void ErrorValue() {
        for (const auto error : {"#NULL!", "#DIV/0!", "#VALUE!", "#REF!", "#NAME?", "#NUM!", "#N/A"}) {
            if (text_.mid(at_).startsWith(QLatin1StringView(error), Qt::CaseInsensitive)) {
                at_ += static_cast<qsizetype>(std::strlen(error));
                out_.U8(0x1C);
                // The optional can be read unchecked because each text in the list above is one
                // that CellErrorText gives. CellErrorOfText compares case, hence the upper case.
                out_.U8(static_cast<std::uint8_t>(*CellErrorOfText(QString(error).toUpper())));
                return;
            }
        }
        throw Failed{};
    }

    void Word(bool argument) {
        const qsizetype start = at_;
        while (at_ < text_.size() &&
               (text_[at_].isLetterOrNumber() || text_[at_] == '$' || text_[at_] == '_' || text_[at_] == '.')) {
            ++at_;
        }
        const QString word = text_.mid(start, at_ - start);
        Blanks();
        // Looking for the parenthesis comes first because names overlap: "LOG10(" is a function
        // although LOG10 has the shape of a cell, and "TRUE()" is a call while a bare TRUE is a
        // constant.
        if (at_ < text_.size() && text_[at_] == '(') {
            ++at_;
            Call(word);
            return;
        }
        if (word.compare("TRUE", Qt::CaseInsensitive) == 0 || word.compare("FALSE", Qt::CaseInsensitive) == 0) {
            out_.U8(0x1D);
            out_.U8(word.compare("TRUE", Qt::CaseInsensitive) == 0 ? 1 : 0);
            return;
        }
        const CellReference first = Reference(word);
        // A colon makes the word the first corner of a range. The second corner must be a plain
        // reference too, so a function cannot stand there.
        if (Accept(":")) {
            Blanks();
            const qsizetype second = at_;
            while (at_ < text_.size() && (text_[at_].isLetterOrNumber() || text_[at_] == '$'))
                ++at_;
            const CellReference last = Reference(text_.mid(second, at_ - second));
            out_.U8(argument ? 0x25 : 0x45);
            out_.U16(static_cast<std::uint16_t>(first.row));
            out_.U16(static_cast<std::uint16_t>(last.row));
            out_.U16(ColumnField(first));
            out_.U16(ColumnField(last));
            return;
        }
        out_.U8(argument ? 0x24 : 0x44);
        out_.U16(static_cast<std::uint16_t>(first.row));
        out_.U16(ColumnField(first));
    }

    // Packs the column with its flags: 0x4000 for a relative column, 0x8000 for a relative row. B3
    // gives 0xC001, $B3 gives 0x8001 and $B$3 gives 1.
    static std::uint16_t ColumnField(const CellReference& reference) {
        return static_cast<std::uint16_t>(reference.column | (reference.columnRelative ? 0x4000 : 0) |
                                          (reference.rowRelative ? 0x8000 : 0));
    }

    // Reads an optional "$", letters, an optional "$" and a row number that must fill the rest of
    // the word. A name such as "Total" has no number and fails, so defined names are not compiled.
    static CellReference Reference(const QString& word) {
        CellReference reference;
        qsizetype i = 0;
        if (i < word.size() && word[i] == '$') {
            reference.columnRelative = false;
            ++i;
        }
        const qsizetype letters = i;
        while (i < word.size() && word[i].isLetter())
            ++i;
        const auto column = ColumnOfLetters(word.mid(letters, i - letters).toUpper(), kMaxColumns);
        if (i < word.size() && word[i] == '$') {
            reference.rowRelative = false;
            ++i;
        }
        bool ok = false;
        const int row = word.mid(i).toInt(&ok);
        // Rows in text run from 1 to 65536. toInt would take a leading plus sign, so that is ruled
        // out separately.
        if (!column || !ok || row < 1 || row > kMaxRows || word.mid(i).startsWith('+'))
            throw Failed{};
        reference.column = *column;
        reference.row = row - 1;
        return reference;
    }

    // Entered with the opening parenthesis already consumed. The arguments are written first and
    // the call token after them, as for operators.
    void Call(const QString& name) {
        const Function* function = FunctionNamed(name);
        if (!function)
            throw Failed{};
        int count = 0;
        Blanks();
        // An immediate ")" means no arguments at all, as in PI(). Once past this test, an empty
        // place counts as an argument, so "IF(A1,,2)" has three.
        if (!Accept(")")) {
            for (;;) {
                Blanks();
                if (at_ < text_.size() && (text_[at_] == ',' || text_[at_] == ')')) {
                    out_.U8(0x16);  // a missing argument
                } else {
                    Argument();
                }
                ++count;
                if (Accept(")"))
                    break;
                Expect(",");
            }
        }
        if (count < function->minArgs || count > function->maxArgs)
            throw Failed{};
        // The form without a count is for functions that take a fixed number of arguments. SIN is
        // written as 0x41 and 15; SUM over one range as 0x42, 1 and 4.
        if (function->minArgs == function->maxArgs) {
            out_.U8(0x41);
            out_.U16(static_cast<std::uint16_t>(function->index));
        } else {
            out_.U8(0x42);
            out_.U8(static_cast<std::uint8_t>(count));
            out_.U16(static_cast<std::uint16_t>(function->index));
        }
    }

    // A reference that is a whole argument is passed as a reference, so that SUM(A1:A9) sums the range.
    void Argument() {
        const qsizetype start = at_;
        const qsizetype written = out_.out.size();
        Comparison();
        // Looks at what the argument wrote. A cell token takes 5 bytes and a range token 9, so
        // these sizes with these first bytes mean that the argument is one reference and nothing
        // more. "(A1)" has a sixth byte and "A1+1" several, so they keep the value form.
        const QByteArray tokens = out_.out.mid(written);
        const bool plainReference = (tokens.size() == 5 && static_cast<std::uint8_t>(tokens[0]) == 0x44) ||
                                    (tokens.size() == 9 && static_cast<std::uint8_t>(tokens[0]) == 0x45);
        if (plainReference)
            out_.out[written] = static_cast<char>(static_cast<std::uint8_t>(tokens[0]) - 0x20);
        (void)start;
    }

    void Blanks() {
        while (at_ < text_.size() && text_[at_] == ' ')
            ++at_;
    }
    // Skips blanks and then consumes the token if it comes next. On a mismatch the blanks stay
    // consumed, which does no harm between tokens, and callers can go on to try another token.
    bool Accept(const char* token) {
        Blanks();
        const QLatin1StringView view(token);
        if (!QStringView(text_).mid(at_).startsWith(view))
            return false;
        at_ += view.size();
        return true;
    }
    void Expect(const char* token) {
        if (!Accept(token))
            throw Failed{};
    }

    const QString& text_;
    qsizetype at_ = 0;
    ByteWriter out_;
};

// Undoes ColumnField. Row 2 with 0x4001 has a relative column and a fixed row, so it gives "B$3".
QString ReferenceText(std::uint16_t row, std::uint16_t columnField) {
    const int column = columnField & 0x3FFF;
    return QString(columnField & 0x4000 ? "" : "$") + LettersOfColumn(column) + (columnField & 0x8000 ? "" : "$") +
           QString::number(row + 1);
}

// A name with anything but letters, digits and underscores is put in quotes, with its own quotes
// doubled: My Sheet becomes 'My Sheet'.
QString QuotedSheet(const QString& name) {
    const bool plain = std::all_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber() || c == '_'; });
    return plain ? name : "'" + QString(name).replace("'", "''") + "'";
}

}  // namespace

// Accepts upper case only, so callers convert first. The length limit also keeps the sum below
// from overflowing.
std::optional<int> ColumnOfLetters(const QString& letters, int maxColumns) {
    if (letters.isEmpty() || letters.size() > 3)
        return std::nullopt;
    int column = 0;
    for (const QChar c : letters) {
        if (c < 'A' || c > 'Z')
            return std::nullopt;
        // Counts in base 26 with digits 1 to 26, there being no zero. "IV" is 9 * 26 + 22 = 256,
        // the last of 256 columns, and is returned as 255; "IW" is refused.
        column = column * 26 + (c.unicode() - 'A' + 1);
    }
    if (column > maxColumns)
        return std::nullopt;
    return column - 1;
}

QString LettersOfColumn(int column) {
    QString letters;
    // Takes one off before each division because the digits run from 1 to 26. Column 26 starts as
    // n = 27 and gives A, then n = 1 and A again: "AA". A negative column gives an empty string.
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar('A' + (n - 1) % 26));
    return letters;
}

std::optional<QByteArray> CompileFormula(const QString& text) {
    try {
        if (text.trimmed().isEmpty())
            return std::nullopt;
        return Compiler(text).Compile();
    } catch (const Failed&) {
        return std::nullopt;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

// Reads tokens in order, with the text of finished operands on the stack. An unknown token ends
// the attempt, because its length is unknown too and the bytes after it could not be told apart.
std::optional<QString> DecompileFormula(QByteArrayView tokens, const QStringList& sheets) {
    try {
        ByteReader in(tokens);
        std::vector<QString> stack;
        const auto pop = [&] {
            if (stack.empty())
                throw Failed{};
            QString top = std::move(stack.back());
            stack.pop_back();
            return top;
        };
        // Indexed by the token itself, so the first three places are fillers. The last three are
        // the reference operators: intersection, union and range.
        static const std::array<const char*, 18> kBinary = {"",  "",   "",  "+",  "-", "*",  "/", "^", "&",
                                                            "<", "<=", "=", ">=", ">", "<>", " ", ",", ":"};
        while (!in.AtEnd()) {
            const std::uint8_t token = in.U8();
            // Tokens from 0x20 up come in classes that differ in the bits above the low five.
            // Folding them together lets one branch serve 0x24, 0x44 and 0x64.
            const std::uint8_t base = token >= 0x20 ? static_cast<std::uint8_t>((token & 0x1F) | 0x20) : token;
            if (token >= 0x03 && token <= 0x11) {
                // The right operand was pushed last, so it comes off first. Nothing is added for
                // precedence, as parentheses have a token of their own.
                const QString right = pop();
                const QString left = pop();
                stack.push_back(left + kBinary[token] + right);
            } else if (token == 0x12 || token == 0x13) {
                stack.push_back((token == 0x12 ? "+" : "-") + pop());
            } else if (token == 0x14) {
                stack.push_back(pop() + "%");
            } else if (token == 0x15) {
                stack.push_back("(" + pop() + ")");
            } else if (token == 0x16) {
                // A missing argument is an empty fragment, which gives "IF(A1,,2)" when the
                // arguments are joined.
                stack.emplace_back();
            } else if (token == 0x17) {
                const int length = in.U8();
                const bool wide = in.U8() & 1;
                QString value;
                for (int i = 0; i < length; ++i)
                    value += QChar(wide ? in.U16() : in.U8());
                stack.push_back("\"" + value.replace("\"", "\"\"") + "\"");
            } else if (token == 0x19) {
                // An attribute always has a kind and sixteen bits of data. Kinds other than the
                // two handled below change no text, so it is enough to have read past them.
                const std::uint8_t kind = in.U8();
                const std::uint16_t data = in.U16();
                if (kind & 0x04)
                    in.Skip(2 * (data + 1));  // the jump table of CHOOSE
                // A sum of one argument can be stored as an attribute in place of a call.
                if (kind & 0x10)
                    stack.push_back("SUM(" + pop() + ")");
            } else if (token == 0x1C) {
                stack.push_back(CellErrorText(static_cast<CellError>(in.U8())));
            } else if (token == 0x1D) {
                stack.emplace_back(in.U8() ? "TRUE" : "FALSE");
            } else if (token == 0x1E) {
                stack.push_back(QString::number(in.U16()));
            } else if (token == 0x1F) {
                // Fifteen digits show 0.1 as 0.1 rather than with the tail of its binary form.
                // Large values come out as "1e+20", which Number can read.
                stack.push_back(QString::number(in.F64(), 'g', 15));
            } else if (base == 0x21 || base == 0x22) {
                // The count byte is read before the function's number, as they lie in that order.
                // The token without a count leaves -1, and the table supplies the number instead.
                const int count = base == 0x22 ? in.U8() & 0x7F : -1;
                const Function* function = FunctionNumbered(in.U16() & 0x7FFF);
                if (!function)
                    throw Failed{};
                const int arguments = count >= 0 ? count : function->minArgs;
                if (static_cast<int>(stack.size()) < arguments)
                    throw Failed{};
                QStringList list;
                // Arguments come off the stack last one first, so each goes to the front of the
                // list.
                for (int i = 0; i < arguments; ++i)
                    list.prepend(pop());
                stack.push_back(QString(function->name) + "(" + list.join(",") + ")");
            } else if (base == 0x24) {
                // The row is read into a variable first because C++ does not fix the order in
                // which a call's arguments are evaluated; two reads in one call could swap row and
                // column.
                const std::uint16_t row = in.U16();
                stack.push_back(ReferenceText(row, in.U16()));
            } else if (base == 0x25) {
                const std::uint16_t first = in.U16();
                const std::uint16_t last = in.U16();
                const std::uint16_t firstColumn = in.U16();
                stack.push_back(ReferenceText(first, firstColumn) + ":" + ReferenceText(last, in.U16()));
            } else if (base == 0x2A) {
                in.Skip(4);
                stack.emplace_back("#REF!");
            } else if (base == 0x2B) {
                in.Skip(8);
                stack.emplace_back("#REF!");
            } else if (base == 0x3A || base == 0x3B) {
                const int entry = in.U16();
                // An entry with an empty name counts as unknown, so the formula is given up rather
                // than shown with a wrong sheet.
                if (entry >= sheets.size() || sheets[entry].isEmpty())
                    throw Failed{};
                QString reference;
                if (base == 0x3A) {
                    const std::uint16_t row = in.U16();
                    reference = ReferenceText(row, in.U16());
                } else {
                    const std::uint16_t first = in.U16();
                    const std::uint16_t last = in.U16();
                    const std::uint16_t firstColumn = in.U16();
                    reference = ReferenceText(first, firstColumn) + ":" + ReferenceText(last, in.U16());
                }
                stack.push_back(QuotedSheet(sheets[entry]) + "!" + reference);
            } else {
                throw Failed{};  // names, shared formulas, arrays: left to the cached value
            }
        }
        // Well-formed tokens leave one fragment. None, or several, means that they did not make up
        // one expression.
        if (stack.size() != 1)
            throw Failed{};
        return stack.back();
    } catch (const Failed&) {
        return std::nullopt;
    } catch (const Malformed&) {
        return std::nullopt;
    }
}

}  // namespace korvel
