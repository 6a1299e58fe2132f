#pragma once

#include "store/ParameterStore.h"

#include <QList>

namespace tarvel {

// The four views of the parameter table; each decides which parameters get a row.
enum class TableView { AllParameters, ChangedOnly, Blind, Quick };

// Parameter indexes shown by a view, in store order, over 0..ShownLastIndex.
QList<int> TableViewIndexes(const ParameterStore& store, TableView view);

} // namespace tarvel
