// Workbooks as the outside world reads them: python3-xlrd for .xls and python3-openpyxl for .xlsx give one
// JSON shape, and LibreOffice makes and converts workbooks. A reader that fails fails the test.
#pragma once

#include <QJsonObject>
#include <QString>

namespace korvel {

/// {"format": "xls"|"xlsx", "sheets": [{"name", "cells": {"R,C": {"type", "value", "format", "bold",
/// "font": "RRGGBB"|null, "fill": palette index or "RRGGBB"|null, "align", "formula", "locked"}}, "widths": {"C":
/// chars}, "frozen": [rows, columns], "merged": ["R1,C1,R2,C2"], "protected", "password": hash|null}]}; rows and
/// columns from 0.
QJsonObject ReadOutside(const QString& path);

/// The cell of a sheet that `ReadOutside` gave.
QJsonObject OutsideCell(const QJsonObject& book, int sheet, int row, int column);

/// Converts a workbook with LibreOffice into `format` ("xls", "xlsx", or "csv" of the first sheet), in `folder`;
/// the new file's path.
QString ConvertWithLibreOffice(const QString& path, const QString& format, const QString& folder);

}  // namespace korvel
