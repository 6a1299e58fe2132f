// Model load of a generated 2000-parameter model against the floor of reading
// and splitting the same files, and the cost of communication-number lookups.
#include "BenchUtil.h"

#include "interaction/Prompter.h"
#include "store/ModelLoader.h"
#include "catalog/SplitCsvLine.h"

#include <QCoreApplication>
#include <QDir>

using namespace tarvel;

namespace {

// Any message while loading is unexpected here: it is printed and cancelled, and no file is ever
// chosen.
class SilentPrompter : public Prompter {
public:
    Answer ask(const PromptMessage& m) override
    {
        std::fprintf(stderr, "unexpected message: %s\n", qPrintable(m.text));
        return Answer::Cancel;
    }
    std::optional<QString> chooseOpenFile(const FileRequest&) override { return std::nullopt; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: bench_model_load PROGRAM_DIR TYPE CPU [CAPACITY]\n");
        return 2;
    }
    ModelPaths paths;
    paths.programDir = QString::fromLocal8Bit(argv[1]);
    paths.language = QStringLiteral("English");
    paths.type = QString::fromLocal8Bit(argv[2]);
    paths.cpu = QString::fromLocal8Bit(argv[3]);
    paths.rebuild();
    // A CAPACITY argument is used as given. Otherwise the capacity comes from the first .cap file
    // by name, with the type stripped from the front and ".cap" from the end.
    if (argc > 4) {
        paths.capacity = QString::fromLocal8Bit(argv[4]);
    } else {
        const QStringList caps = QDir(paths.modelDir()).entryList({QStringLiteral("*.cap")}, QDir::Files, QDir::Name);
        if (caps.isEmpty()) {
            std::fprintf(stderr, "no capacity file in %s\n", qPrintable(paths.modelDir()));
            return 2;
        }
        paths.capacity = caps.first().mid(paths.type.size()).chopped(4);
    }
    const SingleByteCodec codec = SingleByteCodec::windows1252();
    SilentPrompter prompter;
    ParameterStore store;
    {
        ModelLoadContext ctx{paths, store, prompter, codec, IniFile(), ModelSetup()};
        // This first load also reads the language messages; the timed loads below repeat only the
        // definitions, the capacity defaults and the value table.
        if (!LoadLanguageMessages(ctx) || !LoadDefinitions(ctx) || !LoadCapacityDefaults(ctx)) {
            std::fprintf(stderr, "the model does not load\n");
            return 1;
        }
    }
    const int params = store.count();
    // An odd number of runs makes medianMicros return the middle time itself: the 21st of 41.
    constexpr int kRuns = 41;

    // Every timed loop adds its results into sink, which is printed, so the work it times has an
    // effect that must be kept.
    qsizetype sink = 0;
    // The floor reads both data files with the same codec and splits each line by the data-file
    // quote rule, storing nothing.
    const double floor = bench::medianMicros(kRuns, [&] {
        for (const QString& file : {paths.definitionFile(), paths.capacityFile()}) {
            const TextReadResult r = readTextLines(file, codec);
            for (const QString& line : r.lines)
                sink += SplitCsvLine(line, QuoteRule::DataFile).size();
        }
    });
    // Each run loads into the same store from a copy of the paths; the loaders' results are not
    // checked here.
    const double load = bench::medianMicros(kRuns, [&] {
        ModelPaths p = paths;
        ModelLoadContext ctx{p, store, prompter, codec, IniFile(), ModelSetup()};
        LoadDefinitions(ctx);
        LoadCapacityDefaults(ctx);
        store.InitValueTable();
    });

    QStringList numbers;
    for (int i = 0; i < store.count(); ++i)
        numbers.append(store.definition(i).ComNo);
    const double lookups = bench::medianMicros(kRuns, [&] {
        for (const QString& n : numbers)
            sink += store.FindComNoRow(n);
    });
    // Needs at least 100 parameters: these are the first and the last 100 communication numbers in
    // store order.
    const QStringList first = numbers.mid(0, 100), last = numbers.mid(numbers.size() - 100);
    const auto repeatLookups = [&](const QStringList& list) {
        return bench::medianMicros(kRuns, [&] {
            // 200 rounds of 100 lookups: 20000 lookups per run.
            for (int rep = 0; rep < 200; ++rep)
                for (const QString& n : list)
                    sink += store.FindComNoRow(n);
        });
    };
    repeatLookups(first); // warm up
    const double firstUs = repeatLookups(first);
    const double lastUs = repeatLookups(last);

    std::printf("model: %d parameters (sink %lld)\n", params, (long long)sink);
    std::printf("%-52s %12.3f us\n", "read + split the data files (floor)", floor);
    bench::report("model load / floor", load / floor, "x", 3.0, load / floor / 3.0);
    std::printf("%-52s %12.3f us\n", "model load", load);
    // Scaled to 2000 lookups: with 1000 parameters taking 50 µs, the line shows 100 µs.
    std::printf("%-52s %12.3f us\n", "2000 FindComNoRow lookups", lookups * 2000.0 / params);
    bench::report("2000 lookups / one model load", lookups * 2000.0 / params / load, "x", 1.0,
                  lookups * 2000.0 / params / load);
    // A ratio near 1 means a lookup near the end of the table costs what one near the start does;
    // the goal is 1.5.
    bench::report("lookup time last 100 / first 100 (constant time)", lastUs / firstUs, "x", 1.5, lastUs / firstUs / 1.5);
    return 0;
}
