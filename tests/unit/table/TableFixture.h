/*
 * Builds a seven-parameter model from comma-separated definition lines into a fresh AppContext
 * under a temporary directory, fills its message table with placeholder texts and puts a
 * TableEditor over it. load releases the editor, then the context, and rebuilds both, so a test
 * may call it again with other lines; SetUp calls it with tableModelLines. Helpers map a ComNo to
 * its store index, table row, state, value and cell text, and type and enter drive the editor one
 * key at a time. Every cellChosen and documentLoaded signal is recorded in chosen and
 * documentsLoaded for tests to check.
 */
#pragma once

// A small model in an application context with the table editor over it:
//
//   struct MyTest : TableFixture {};
//   TEST_F(MyTest, X) { type("h1F4"); editor->commitTyping(); EXPECT_EQ(value("0000"), "500"); }
//
// Messages read "M<n>." (message 30, the changed mark, reads "Chg"), so a
// scripted expectation like expect("M41.") matches exactly one message.

#include "ScriptedPrompter.h"

#include "app/AppContext.h"
#include "store/ModelLoader.h"
#include "table/TableEditor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tarvel::test {

// ComNo,DIndex,Default,FName,FTitle,Unit,Byte,Sign,HIndex,High,LIndex,Low,TMul,Mul,Memory,Flag,Quick
inline QStringList tableModelLines()
{
    // Seven rows, ComNo 0000 to 0006, each in the column order listed above; quoted names may
    // contain spaces.
    return {
        "0000,0,500,\"Max frequency\",A00,Hz,2,0,0,4000,0,300,#.#,10,-,0,1",
        "0001,0,100,\"Accel time\",A01,s,2,0,0,36000,0,1,#.##,100,-,0,1",
        "0002,0,0,Bias,A02,%,2,1,0,100,-1,0000,#,1,-,0,0",
        "0003,0,5,Carrier,A03,kHz,2,0,0,15,0,1,#,1,RAM,0,0",
        "0004,0,10,\"Motor current\",A04,A,4,0,0,99999,0,0,#.###,1000,-,1,0",
        "0005,1,0003,\"Carrier copy\",A05,kHz,2,0,1,0003,0,0,#,1,-,2,0",
        "0006,0,7,\"Accel mode\",A06,,2,0,0,9,0,0,#,1,-,0,1",
    };
}

class TableFixture : public testing::Test {
protected:
    void SetUp() override { load(tableModelLines()); }

    void load(const QStringList& lines)
    {
        // The editor was built from *app, so it is released before the context it was given.
        editor.reset();
        app.reset();
        app = std::make_unique<AppContext>(dir.path(), prompter);
        ParameterStore& store = app->store;
        ParseDefinitionLines(lines, QStringLiteral("0*"), store);
        store.rebuildComNoIndex();
        // Message n is "M<n>.", so message 5 reads "M5." and message 0 is the program name; 98
        // entries cover indexes 0 to 97.
        for (int n = 0; n < 98; ++n)
            store.messages.Messages.append(n == 0 ? QStringLiteral("Tarvel") : QStringLiteral("M%1.").arg(n));
        store.messages.Messages[30] = QStringLiteral("Chg");
        store.InitValueTable();
        store.ShownLastIndex = store.TransferLastIndex = store.LastParamIndex;
        app->selection.type = QStringLiteral("MINI");
        app->selection.capacity = QStringLiteral("-2A01");
        app->selection.cpu = QStringLiteral("1.00");
        app->options = EnvironmentOptions();
        editor = std::make_unique<TableEditor>(*app);
        // The lambdas capture this; the fixture owns the editor, so the connections end with it.
        QObject::connect(editor.get(), &TableEditor::cellChosen,
                         [this](int r, int c, ScrollHint h) { chosen.push_back({r, c, h}); });
        QObject::connect(editor.get(), &TableEditor::documentLoaded, [this] { ++documentsLoaded; });
        // Both connections are made before ResetTable, so anything it emits is already counted.
        editor->ResetTable();
    }

    // Store index of a parameter by its ComNo; row then maps that index to its row in the table.
    int index(const char* comNo) const { return app->store.FindComNoRow(QLatin1String(comNo)); }
    int row(const char* comNo) const { return editor->RowOfParam(index(comNo)); }
    ParameterState& u(const char* comNo) { return app->store.state(index(comNo)); }
    QString value(const char* comNo) { return u(comNo).Value; }
    QString cell(const char* comNo, int column) const { return editor->cellText(row(comNo), column); }

    void type(const QString& keys)
    {
        for (const QChar c : keys)
            editor->typeCharacter(c);
    }
    // Click on the value cell of a parameter, type, Enter.
    void enter(const char* comNo, const QString& keys)
    {
        editor->setEditRow(row(comNo));
        type(keys);
        editor->commitTyping();
    }
    // A one-cell selection on column 3, the value column.
    GridSelection valueCellOf(const char* comNo) const { return GridSelection::cell(row(comNo), 3); }
    QStringList comNosShown() const
    {
        QStringList out;
        // Reads column 1 of each row from top to bottom.
        for (int r = 0; r < editor->rowCount(); ++r)
            out << editor->cellText(r, 1);
        return out;
    }

    struct ChosenCell {
        int row, column;
        ScrollHint hint;
    };

    // Declared first and so destroyed last; the context is created under its path.
    QTemporaryDir dir;
    ScriptedPrompter prompter; // declared before the context: destroyed after everything that talks to it
    std::unique_ptr<AppContext> app;
    // Declared after app, so it is destroyed before the context it works on.
    std::unique_ptr<TableEditor> editor;
    std::vector<ChosenCell> chosen; // every cellChosen, in order
    int documentsLoaded = 0;
};

} // namespace tarvel::test
