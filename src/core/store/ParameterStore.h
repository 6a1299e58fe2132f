#pragma once

#include "interaction/MessageList.h"
#include "store/ParameterRows.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace tarvel {

class Messenger;

// At most this many parameters make a model.
constexpr int kMaxParameters = 2000;

enum class InitResult { Ok, BadDIndex };

// The negative of a decimal number text, as a limit of "LIndex" -1 takes it.
QString negatedText(const QString& number);

// The loaded model and the current parameter document. Parameter index i is
// row i + 1 of both tables; row 0 holds the column names.
class ParameterStore {
public:
    // Model loading.
    void clearModel();
    void appendDefinition(ParameterDefinition row); // ignored past kMaxParameters
    void rebuildComNoIndex();

    int count() const { return int(m_definitions.size()); }
    bool isValidIndex(int index) const { return index >= 0 && index < count(); }

    ParameterDefinition& definition(int index) { return m_definitions[size_t(index)]; }
    const ParameterDefinition& definition(int index) const { return m_definitions[size_t(index)]; }
    ParameterState& state(int index) { return m_states[size_t(index)]; }
    const ParameterState& state(int index) const { return m_states[size_t(index)]; }

    // Cell access by table row (index + 1; row 0 gives the column name).
    int rowCount() const { return count() + 1; }
    QString definitionCell(int column, int row) const;
    QString stateCell(int column, int row) const;
    void setDefinitionCell(int column, int row, const QString& text);
    void setStateCell(int column, int row, const QString& text);

    // The parameter index of a communication number, or -1. The number must match
    // a parameter's "ComNo" exactly (case-sensitive); with duplicates the first wins.
    int FindComNoRow(const QString& comNo) const { return FindComNoRow(QStringView(comNo)); }
    int FindComNoRow(QStringView comNo) const;

    // The default raw value of a parameter, following "DIndex" references, or
    // "Error." (message 32 through the messenger when one is given) for a
    // reference that is missing, not "0"/"1", or part of a cycle.
    QString ResolveDefault(const QString& comNo, const Messenger* messenger = nullptr) const;

    // Builds the value table from the definitions: values at their resolved
    // defaults, limits resolved, every mark cleared. A "DIndex" that is not an
    // integer stops it with BadDIndex (message 67 through the messenger).
    InitResult InitValueTable(const Messenger* messenger = nullptr);
    // The value table as InitValueTable last built it, without resolving anything again.
    void ResetValueTable();
    // The resolved default of a parameter as a number; false when it is none ("Error.").
    bool defaultNumber(int index, double* value) const;

    // Counters.
    int LastParamIndex = -1;
    int NormalLastIndex = -1;
    int ShownLastIndex = -1;
    int TransferLastIndex = -1;

    QStringList CapacityParams;
    QStringList CapacityLinkedParams;

    // Undo and redo history of table edits: parallel lists, newest last.
    QStringList UndoComNo, UndoVal, RedoComNo, RedoVal;
    QString UndoEdit() const { return QString::number(UndoComNo.size()); }
    QString RedoEdit() const { return QString::number(RedoComNo.size()); }
    void clearHistory();

    // Language buffer.
    MessageList messages;

    // Maintenance levels.
    bool maintenanceMode = false;
    bool superMaintenanceMode = false;

private:
    std::vector<ParameterDefinition> m_definitions;
    std::vector<ParameterState> m_states;
    std::vector<ParameterState> m_initialStates;
    std::vector<double> m_defaultNumber; // NaN: the default is no number
    QHash<QString, int> m_comNoIndex;
    // Numbers written as four upper-case hexadecimal digits are found through
    // this table, without hashing text; everything else through m_comNoIndex.
    std::vector<qint16> m_byNumber;
};

} // namespace tarvel
