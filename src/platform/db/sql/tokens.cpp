/*
 * Cuts the SQL text into tokens up front and then serves them through a cursor that only moves
 * forward. The Scanner lives just while the Tokens constructor runs; it skips blanks and comments,
 * and the first character decides what kind of token follows. The parsers look ahead with Peek and
 * advance with Accept, Expect, Take or TakeName, where a mismatch ends in Fail and a SqlError.
 * NativeName and NativeText go the other way and quote names and texts for the SQL that is written
 * out.
 */
#include "platform/db/sql/tokens.h"

#include <algorithm>

#include "platform/db/errors.h"

namespace korvel::sql {
namespace {

constexpr int kDeepestNesting = 60;

// Only ASCII digits begin a number; IsWordLetter also accepts the digits of other scripts.
bool IsDigit(QChar letter) {
    return letter >= '0' && letter <= '9';
}

bool IsWordLetter(QChar letter) {
    return letter.isLetterOrNumber() || letter == '_';
}

class Scanner {
public:
    explicit Scanner(const QString& sql) : sql_(sql) {}

    Token Next() {
        SkipBlanksAndComments();
        if (at_ >= sql_.size())
            return {};
        const QChar first = At(0);
        if (first == '"' || first == '\'')
            return {TokenKind::Text, Enclosed(first)};
        if (first == '[' || first == '`')
            return {TokenKind::Name, Enclosed(first == '[' ? QChar(']') : first)};
        if (first == '#')
            return {TokenKind::Date, Enclosed(first)};
        // Has to come before the word test, because digits are word letters too and 12 would
        // become a word.
        if (const qsizetype length = NumberLength())
            return {TokenKind::Number, Take(length)};
        if (IsWordLetter(first))
            return {TokenKind::Word, Take(Span(0, IsWordLetter))};
        // Pairs go first, or <= would fall apart into < and =.
        for (const char* pair : {"<=", ">=", "<>", "!=", "||"}) {
            if (first == pair[0] && At(1) == pair[1])
                return {TokenKind::Symbol, Take(2)};
        }
        return {TokenKind::Symbol, Take(1)};
    }

private:
    // Gives a null character past the end, so that lookahead needs no bounds check of its own.
    QChar At(qsizetype ahead) const { return at_ + ahead < sql_.size() ? sql_[at_ + ahead] : QChar(); }

    /// Where the run of such letters that begins `ahead` ends.
    qsizetype Span(qsizetype ahead, bool (*belongs)(QChar)) const {
        // The predicate has to reject the null character that At gives past the end, or this loop
        // would not stop.
        while (belongs(At(ahead)))
            ++ahead;
        return ahead;
    }

    QString Take(qsizetype length) {
        at_ += length;
        return sql_.mid(at_ - length, length);
    }

    void SkipBlanksAndComments() {
        // Loops because blanks or another comment may follow a comment. The line break itself is
        // left for the next round of blanks.
        for (;;) {
            at_ += Span(0, [](QChar letter) { return letter.isSpace(); });
            if (At(0) != '-' || At(1) != '-')
                return;
            at_ += Span(0, [](QChar letter) { return letter != '\n' && !letter.isNull(); });
        }
    }

    /// 0 for a name that only begins like a number, such as 3Abbr.
    qsizetype NumberLength() const {
        qsizetype length = Span(0, IsDigit);
        // A point counts after digits or before one: 1. and .5 are numbers, while the point in
        // t.Name stays a symbol.
        if (At(length) == '.' && (length > 0 || IsDigit(At(1))))
            length = Span(length + 1, IsDigit);
        if (length > 0 && At(length).toUpper() == 'E') {
            // The exponent counts only if a digit follows its optional sign: 1E5 and 1E-5 are
            // numbers, but 1E is left as a word.
            const qsizetype digits = length + (At(length + 1) == '-' || At(length + 1) == '+' ? 2 : 1);
            if (IsDigit(At(digits)))
                length = Span(digits, IsDigit);
        }
        return IsWordLetter(At(length)) ? 0 : length;
    }

    /// A doubled closing mark stands for itself.
    QString Enclosed(QChar closing) {
        QString content;
        for (++at_; !At(0).isNull(); ++at_) {
            if (At(0) == closing) {
                // Steps past the mark and looks at what follows. In 'it''s' the second mark
                // follows the first, so one is added and the text goes on; otherwise the text is
                // complete and the position is already behind it.
                ++at_;
                if (At(0) != closing)
                    return content;
            }
            content += At(0);
        }
        throw SqlError(QString("Syntax error: missing closing %1").arg(closing));
    }

    const QString& sql_;
    qsizetype at_ = 0;
};

}  // namespace

bool Token::Is(const char* word) const {
    return (kind == TokenKind::Word || kind == TokenKind::Symbol) &&
           text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool Token::IsAnyOf(std::initializer_list<const char*> words) const {
    return std::ranges::any_of(words, [this](const char* word) { return Is(word); });
}

Tokens::Tokens(const QString& sql) {
    Scanner scanner(sql);
    // The End token is stored as well, so the list is never empty and Peek has a last element to
    // fall back on.
    do
        tokens_.push_back(scanner.Next());
    while (tokens_.back().kind != TokenKind::End);
}

const Token& Tokens::Peek(int ahead) const {
    // Looking beyond the end keeps giving the End token.
    return tokens_[std::min(next_ + ahead, tokens_.size() - 1)];
}

const Token& Tokens::Take() {
    // Keeps the cursor from passing the End token. The reference returned stays valid as long as
    // this object, since the list does not change after construction.
    if (AtEnd())
        Fail();
    return tokens_[next_++];
}

bool Tokens::Accept(const char* word) {
    const bool found = Peek().Is(word);
    // Moves on by one if the word was found and by nothing if not. End matches no word, so the
    // cursor cannot run past it.
    next_ += found;
    return found;
}

void Tokens::Expect(const char* word) {
    if (!Accept(word))
        Fail();
}

QString Tokens::TakeName() {
    if (!Peek().CanBeName())
        Fail();
    return Take().text;
}

void Tokens::Fail() const {
    throw SqlError(AtEnd() ? "Syntax error: the statement is incomplete" : "Syntax error near '" + Peek().text + "'");
}

Tokens::Nesting::Nesting(Tokens& tokens) : tokens_(tokens) {
    // Levels are counted across all parsers that share these tokens: with 60 open, the next one
    // throws.
    if (++tokens_.depth_ > kDeepestNesting)
        throw SqlError("Expression too complex");
}

// Doubles any backtick inside, so a`b becomes `a``b` and the name cannot end early.
QString NativeName(const QString& name) {
    // Not double quotes: SQLite would read a misspelt name in those as a text.
    return '`' + QString(name).replace('`', "``") + '`';
}

QString NativeText(const QString& text) {
    return '\'' + QString(text).replace('\'', "''") + '\'';
}

}  // namespace korvel::sql
