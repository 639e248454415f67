// A tracked project, with the latest scan of each of its bundles.
#pragma once

#include "core/requests/review_tracking.h"
#include "platform/ui/tool_window.h"

namespace korvel {

class Grid;
class Row;
struct Context;

class TfrmProjects : public ToolWindow {
public:
    explicit TfrmProjects(const Context& context);

    void Review(const ReviewBitRipProject& tables);

private:
    const Row* FocusedRow() const;
    void ShowPlace() const;
    void RemoveProject();

    const Context& context_;
    Grid* grid_;
};

void ProvideProjectsWindow(const Context& context);

}  // namespace korvel
