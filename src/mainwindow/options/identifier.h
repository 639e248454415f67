// The coloured label that tells installations apart on a remote desktop, kept in "IDname.ini" for all their users.
#pragma once

#include <QString>

#include "core/colors.h"

namespace korvel {

struct Context;

struct Identifier {
    QString caption = "Identifier";
    ColorRef fontColor = kBlack;
    ColorRef backgroundColor = kWhite;
};

Identifier ReadIdentifier(const Context& context);
/// Tells the user when the file cannot be written.
void SaveIdentifier(const Context& context, const Identifier& identifier);
void AskIdentifierText(const Context& context);

}  // namespace korvel
