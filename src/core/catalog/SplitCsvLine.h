#pragma once

#include <QString>
#include <QStringList>

namespace tarvel {

// What a doubled quote inside a field stands for: the data files write an
// apostrophe that way, parameter files a double quote.
enum class QuoteRule { DataFile, ParameterFile };

// Splits one line at commas outside quotes. White space outside quotes is
// dropped; an empty last field counts.
QStringList SplitCsvLine(const QString& line, QuoteRule rule);

} // namespace tarvel
