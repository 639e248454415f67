// Asks for the windows that maintain the material catalogue.
#pragma once

namespace korvel {

/// The material window, modeless. There is one for the whole run: asking again shows it again.
struct EditMaterialCatalogue {
    using Result = void;
};

/// The term dictionary, modeless. One for the whole run, as the material window.
struct EditLanguageDictionary {
    using Result = void;
};

/// "Language Import/Export": the families' Spanish descriptions or the dictionary's terms, to or from a workbook,
/// whether or not their windows are open.
struct ExchangeLanguageFiles {
    using Result = void;
};

}  // namespace korvel
