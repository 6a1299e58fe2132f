// FillTable and RefreshLimits of the 2000-parameter model against the floor of
// formatting the same 2000 x 8 cell texts, and the cost of switching views.
#include "BenchModel.h"
#include "BenchUtil.h"

#include "app/AppContext.h"
#include "store/TableRowText.h"
#include "store/ValueEncoding.h"
#include "table/TableEditor.h"

using namespace tarvel;

int main(int argc, char* argv[])
{
    QCoreApplication qapp(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_table_fill PROGRAM_DIR [TYPE CPU]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    bench::SilentPrompter prompter;
    AppContext app(dir, prompter);
    {
        bench::LoadedModel model(dir, argc > 3 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("SYN2K"),
                                 argc > 3 ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("1.00"));
        if (!model.ok)
            return 1;
        app.store = std::move(model.store);
        app.paths = model.paths;
    }
    ParameterStore& store = app.store;
    store.ShownLastIndex = store.LastParamIndex;
    // Some values away from their defaults and some in hex, as a working document has them.
    for (int i = 0; i < store.count(); i += 7)
        store.state(i).Value = QString::number(NumberOf(store.state(i).Value) + 1);
    for (int i = 0; i < store.count(); i += 11)
        store.state(i).HexIndex = true;

    TableEditor editor(app);
    editor.ResetTable();
    const int rows = editor.rowCount();
    int references = 0;
    for (int i = 0; i < store.count(); ++i)
        references += (store.definition(i).HIndex != QLatin1String("0") || store.definition(i).LIndex != QLatin1String("0")) ? 1 : 0;
    constexpr int kRuns = 41;

    qsizetype sink = 0;
    const double floor = bench::medianMicros(kRuns, [&] {
        for (int i = 0; i <= store.ShownLastIndex; ++i)
            for (const QString& t : TableRowTexts(store, i, app.DecimalComma))
                sink += t.size();
    });
    const double fill = bench::medianMicros(kRuns, [&] {
        editor.FillTable();
        editor.RefreshLimits();
    });
    // Texts are made when a row is first shown: the fill plus every row shown once.
    const double fillAndShowAll = bench::medianMicros(kRuns, [&] {
        editor.FillTable();
        editor.RefreshLimits();
        for (int r = 0; r < editor.rowCount(); ++r)
            sink += editor.cellText(r, 3).size();
    });
    const double limits = bench::medianMicros(kRuns, [&] { editor.RefreshLimits(); });
    const double reset = bench::medianMicros(kRuns, [&] { editor.ResetTable(); });
    const double quick = bench::medianMicros(kRuns, [&] {
        editor.toggleQuick();
        editor.toggleQuick();
    });

    std::printf("table: %d rows, %d with limits naming a parameter (sink %lld)\n", rows, references, (long long)sink);
    std::printf("%-52s %12.3f us\n", "format 2000 x 8 cell texts (floor)", floor);
    std::printf("%-52s %12.3f us\n", "FillTable + RefreshLimits", fill);
    bench::report("FillTable + RefreshLimits / floor", fill / floor, "x", 2.0, fill / floor / 2.0);
    bench::report("same, with every row shown once / floor", fillAndShowAll / floor, "x", 2.0, fillAndShowAll / floor / 2.0);
    std::printf("%-52s %12.3f us\n", "RefreshLimits alone", limits);
    std::printf("%-52s %12.3f us\n", "ResetTable", reset);
    // A view switch must stay well inside one frame of a smooth window (16 ms).
    bench::report("Quick view on and off (ms)", quick / 1000.0, "ms", 16.0, quick / 1000.0 / 16.0);
    return 0;
}
