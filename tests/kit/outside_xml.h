// Whether an XML file that another system reads is well formed, as libxml2's own checker judges it.
#pragma once

#include <QString>

#include "platform/system/processes.h"

namespace korvel {

/// Empty when `xmllint` finds the file well formed, namespaces included; its complaint otherwise.
inline QString XmlLintErrors(const QString& localPath) {
    const ProcessResult result = RunProcess({"xmllint", {"--noout", localPath}, 20000});
    return result.Succeeded() ? QString() : "xmllint: " + QString::fromUtf8(result.errors + result.output);
}

/// The quantity that a saved quote asks for of one item, as an outside reader finds it; empty when it has none, one
/// line for each where it has several.
inline QString QuotedQuantity(const QString& localPath, const QString& itemId) {
    const QString path =
        "//*[local-name()='QuoteLine'][*[local-name()='Item']/*[local-name()='ItemID']/"
        "*[local-name()='ID']='" +
        itemId + "']/*[local-name()='Quantity']/text()";
    return QString::fromUtf8(RunProcess({"xmllint", {"--xpath", path, localPath}, 20000}).output).trimmed();
}

}  // namespace korvel
