// The message, input and file boxes that the user really sees.
#pragma once

#include "platform/system/prompts.h"

namespace korvel {

class WindowPrompts : public Prompts {
public:
    Answer Show(const MessageBox& box) override;
    std::optional<QString> Input(const InputBox& box) override;
    std::optional<QString> ChooseFile(const FileBox& box) override;
};

}  // namespace korvel
