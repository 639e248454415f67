#include "platform/report/document.h"

namespace korvel {

std::vector<TextMark> ReportPage::Texts() const {
    std::vector<TextMark> texts;
    for (const PageMark& mark : marks) {
        if (const auto* text = std::get_if<TextMark>(&mark))
            texts.push_back(*text);
    }
    return texts;
}

}  // namespace korvel
