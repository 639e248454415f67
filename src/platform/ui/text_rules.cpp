/*
 * Enforces the typing rules of a line edit through a `QValidator` that the edit owns.
 */
#include "platform/ui/text_rules.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QValidator>

namespace korvel {
namespace {

class RulesValidator : public QValidator {
public:
    RulesValidator(const TextRules& rules, QObject* parent) : QValidator(parent), upperCase_(rules.upperCase) {
        if (!rules.mask.isEmpty())
            mask_.setPattern(QRegularExpression::anchoredPattern(rules.mask));
    }

    void Keep(const QString& text) { kept_ = text; }

    // Answers `Acceptable` even for an unfinished match: with the mask "[0-9]{3}", "12" passes and
    // "1a" is refused. Upper case is written back into the text first, so the mask sees capitals.
    State validate(QString& text, int&) const override {
        if (upperCase_)
            text = text.toUpper();
        if (text == kept_)
            return Acceptable;
        const auto match = mask_.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
        return text.isEmpty() || match.hasMatch() || match.hasPartialMatch() ? Acceptable : Invalid;
    }

private:
    bool upperCase_;
    QRegularExpression mask_;
    QString kept_;
};

}  // namespace

void ApplyTextRules(QLineEdit& edit, const TextRules& rules) {
    if (rules.maxLength > 0)
        edit.setMaxLength(rules.maxLength);
    if (rules.upperCase || !rules.mask.isEmpty())
        edit.setValidator(new RulesValidator(rules, &edit));
}

// Each call replaces the text kept before, and an edit without a `RulesValidator` is left alone.
// The cast is needed because `QLineEdit` hands its validator out as const.
void KeepStoredText(QLineEdit& edit, const QString& text) {
    if (auto* rules = dynamic_cast<RulesValidator*>(const_cast<QValidator*>(edit.validator())))
        rules->Keep(text);
}

}  // namespace korvel
