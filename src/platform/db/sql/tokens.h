// Splits SQL text into tokens, and hands them to the translators one at a time.
#pragma once

#include <QStringList>
#include <initializer_list>
#include <vector>

namespace korvel::sql {

enum class TokenKind { End, Word, Name, Text, Number, Date, Symbol };

/// `text` is without the quotes, brackets or number signs that enclosed it.
struct Token {
    TokenKind kind = TokenKind::End;
    QString text = {};

    /// Whether this is the keyword or symbol; a [name] or a "text" never is.
    bool Is(const char* word) const;
    bool IsAnyOf(std::initializer_list<const char*> words) const;
    bool CanBeName() const { return kind == TokenKind::Word || kind == TokenKind::Name; }
};

/// Whatever does not fit is thrown as `SqlError`.
class Tokens {
public:
    explicit Tokens(const QString& sql);

    const Token& Peek(int ahead = 0) const;
    const Token& Take();
    bool Accept(const char* word);
    void Expect(const char* word);
    QString TakeName();
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    [[noreturn]] void Fail() const;

    /// Stops a statement nested deeply enough to exhaust the stack.
    class Nesting {
    public:
        explicit Nesting(Tokens& tokens);
        ~Nesting() { --tokens_.depth_; }

    private:
        Tokens& tokens_;
    };

private:
    std::vector<Token> tokens_;
    std::size_t next_ = 0;
    int depth_ = 0;
};

/// A name and a text as SQLite reads them, whatever they hold.
QString NativeName(const QString& name);
QString NativeText(const QString& text);

}  // namespace korvel::sql
