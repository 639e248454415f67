// What a text editor lets the user type.
#pragma once

#include <QString>

class QLineEdit;

namespace korvel {

struct TextRules {
    bool upperCase = false;
    int maxLength = 0;  ///< 0 is no limit.
    QString mask = {};  ///< A regular expression for the whole text: "[0-9]*[.]?[0-9]{0,2}". Empty always passes.
};

/// A key that would break the rules is refused; a text that could still grow into a match is accepted.
void ApplyTextRules(QLineEdit& edit, const TextRules& rules);
/// A stored text that breaks the rules may stand as it is. Were it refused, any key would be let through after it.
void KeepStoredText(QLineEdit& edit, const QString& text);

}  // namespace korvel
