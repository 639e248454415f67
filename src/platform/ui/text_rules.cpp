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

    State validate(QString& text, int&) const override {
        if (upperCase_)
            text = text.toUpper();
        const auto match = mask_.match(text, 0, QRegularExpression::PartialPreferCompleteMatch);
        return text.isEmpty() || match.hasMatch() || match.hasPartialMatch() ? Acceptable : Invalid;
    }

private:
    bool upperCase_;
    QRegularExpression mask_;
};

}  // namespace

void ApplyTextRules(QLineEdit& edit, const TextRules& rules) {
    if (rules.maxLength > 0)
        edit.setMaxLength(rules.maxLength);
    if (rules.upperCase || !rules.mask.isEmpty())
        edit.setValidator(new RulesValidator(rules, &edit));
}

}  // namespace korvel
