// The host that a conversion runs under in the program: the user's message boxes and text editor.
#pragma once

#include <functional>

#include "cadimport/import_run.h"

namespace korvel {

struct Context;

class PromptingHost : public ImportHost {
public:
    PromptingHost(const Context& context, std::function<void(const QString&)> status)
        : context_(context), status_(std::move(status)) {}

    bool Ask(const QString& text, const QString& caption) override;
    void Tell(const QString& text, const QString& caption) override;
    std::optional<QString> PickDatPipe(const ChooseDatPipe& request) override;
    void Status(const QString& text) override;
    void Show(const QString& path) override;

private:
    const Context& context_;
    std::function<void(const QString&)> status_;
};

}  // namespace korvel
