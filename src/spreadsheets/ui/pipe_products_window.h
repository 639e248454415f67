// The window "XLS Pipe Products Transfer": a job of the order-list branch into the branch's pipe-products workbook.
#pragma once

#include "core/requests/pipe_products_transfer.h"

namespace korvel {

struct Context;

void ShowPipeProductsWindow(const Context& context, const TransferPipeProducts& request);

}  // namespace korvel
