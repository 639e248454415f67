// Offers the label windows, and the label defaults' part of the preferences file, to the rest of the program.
#pragma once

namespace korvel {

class TModDB;

void ProvideLabelWindows(const TModDB& db);

}  // namespace korvel
