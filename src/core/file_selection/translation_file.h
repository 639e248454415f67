// Choosing the translation file that the CAD import reads a design program's codes through.
#pragma once

namespace korvel {

struct Context;
enum class ImportMode;

/// `HTJselect` or `STJselect`: the shared selection dialog, and the choice kept for the next start. True on OK.
bool ChooseTranslationFile(const Context& context, ImportMode mode);

}  // namespace korvel
