/*
 * Lists the parameter indexes a table view shows. It walks the store from 0 up to ShownLastIndex,
 * clipped to the last stored parameter, and keeps each index the view accepts.
 */
#include "store/TableViewRows.h"

namespace tarvel {

QList<int> TableViewIndexes(const ParameterStore& store, TableView view)
{
    QList<int> out;
    // An empty store or a ShownLastIndex of -1 makes last -1, giving an empty list.
    const int last = qMin(store.ShownLastIndex, store.count() - 1);
    out.reserve(last + 1);
    for (int i = 0; i <= last; ++i) {
        bool shown = true;
        switch (view) {
        case TableView::AllParameters: break;
        case TableView::ChangedOnly: shown = store.state(i).ChangeIndex; break;
        case TableView::Blind: shown = !store.state(i).BlindIndex; break;
        // Any Quick text other than "0", even an empty one, puts the parameter in the quick view.
        case TableView::Quick: shown = store.definition(i).Quick != QLatin1String("0"); break;
        }
        if (shown)
            out.append(i);
    }
    return out;
}

} // namespace tarvel
