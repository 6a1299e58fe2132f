#pragma once

#include "store/ModelLoader.h"
#include "store/ParameterStore.h"

namespace tarvel::test {

// A store from definition lines, with messages "msg n" and the value table built.
inline void fillStore(ParameterStore& store, const QStringList& lines, bool init = true)
{
    ParseDefinitionLines(lines, QStringLiteral("0*"), store);
    store.messages.Messages.clear();
    for (int n = 0; n < 98; ++n)
        store.messages.Messages.append(n == 0 ? QStringLiteral("Tarvel") : QStringLiteral("msg %1").arg(n));
    store.messages.Messages[30] = QStringLiteral("Chg");
    if (init)
        store.InitValueTable();
}

} // namespace tarvel::test
