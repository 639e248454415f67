// Checks a function of one text against a table, and makes awkward texts to try it on.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <random>

#include "kit/printers.h"

namespace korvel {

template <class Result = QString, class Function>
void ExpectGives(Function function, std::initializer_list<std::pair<QString, Result>> cases) {
    for (const auto& [text, expected] : cases) {
        if constexpr (std::is_floating_point_v<Result>)
            EXPECT_NEAR(function(text), expected, 1e-9) << '"' << text.toStdString() << '"';
        else
            EXPECT_EQ(function(text), expected) << '"' << text.toStdString() << '"';
    }
}

/// Always the same texts, glued together from the bits that numbers, lengths, dates and labels are made of.
inline QStringList AwkwardTexts(int count) {
    const QStringList bits = QString(
                                 "0|1|2|5|9|12|00|99999999999|.|.|/|/|-|-| | |:|,|+|\"|\\|\r\n|E|e308|e-400|A|Z|z|é|"
                                 "CLO|May|PM|inf|nan")
                                 .split('|')
                             << QString(QChar(0)) << QString(330, '9');
    std::mt19937 random(1);
    QStringList texts;
    while (texts.size() < count) {
        QString text;
        for (auto length = random() % 8; length > 0; --length)
            text += bits[random() % bits.size()];
        texts << text;
    }
    return texts;
}

}  // namespace korvel
