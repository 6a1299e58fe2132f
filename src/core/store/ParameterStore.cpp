/*
 * Holds the model's parameter table: definitions as read from the file, the current and initial
 * state of each parameter, and lookup from ComNo to row. After the definitions are appended,
 * rebuildComNoIndex has to run before any lookup. InitValueTable then resolves each default and
 * limit into the state rows and keeps them as the initial copy that ResetValueTable restores. Cell
 * access uses row 0 for column names and row n for parameter n - 1.
 */
#include "store/ParameterStore.h"

#include "interaction/Messenger.h"

#include <cmath>
#include <limits>

namespace tarvel {

namespace {
const QString kError = QStringLiteral("Error.");

// The value of four upper-case hexadecimal digits, or -1.
int canonicalNumber(QStringView text)
{
    // Only an exact four-digit upper-case form qualifies, so "01AF" gives 431, while "01af" or
    // "1AF" give -1 and are looked up by text instead.
    if (text.size() != 4)
        return -1;
    int v = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return -1;
        v = v * 16 + d;
    }
    return v;
}
} // namespace

// Negates a number by its text alone, without parsing it: "5" gives "-5" and "-5" gives "5".
QString negatedText(const QString& number)
{
    // "-" in front of a negative number would make "--5", which is no number at all.
    if (number.startsWith(QLatin1Char('-')))
        return number.mid(1);
    return QLatin1Char('-') + number;
}

// Empties every table, both lookups and the capacity lists, and sets all four last-index markers
// to -1, meaning no row.
void ParameterStore::clearModel()
{
    m_definitions.clear();
    m_states.clear();
    m_initialStates.clear();
    m_defaultNumber.clear();
    m_comNoIndex.clear();
    m_byNumber.clear();
    LastParamIndex = NormalLastIndex = ShownLastIndex = TransferLastIndex = -1;
    CapacityParams.clear();
    CapacityLinkedParams.clear();
}

void ParameterStore::appendDefinition(ParameterDefinition row)
{
    // Rows beyond kMaxParameters are dropped without notice. After an append, LastParamIndex is
    // count() - 1.
    if (count() >= kMaxParameters)
        return;
    m_definitions.push_back(std::move(row));
    LastParamIndex = count() - 1;
}

void ParameterStore::rebuildComNoIndex()
{
    m_comNoIndex.clear();
    m_comNoIndex.reserve(count());
    // With a duplicated number the first parameter wins, as a search from the top would find it.
    m_byNumber.assign(0x10000, qint16(-1));
    for (int i = 0; i < count(); ++i) {
        const QString& key = m_definitions[size_t(i)].ComNo;
        // A duplicate is skipped in both lookups, so lookup by text and by number agree on the
        // first row.
        if (m_comNoIndex.contains(key))
            continue;
        m_comNoIndex.insert(key, i);
        const int n = canonicalNumber(key);
        if (n >= 0)
            m_byNumber[size_t(n)] = qint16(i);
    }
}

int ParameterStore::FindComNoRow(QStringView comNo) const
{
    const int n = canonicalNumber(comNo);
    if (n >= 0)
        return m_byNumber.empty() ? -1 : m_byNumber[size_t(n)];
    return m_comNoIndex.value(comNo.toString(), -1);
}

QString ParameterStore::definitionCell(int column, int row) const
{
    if (column < 0 || column >= ParameterDefinition::ColumnCount)
        return QString();
    // Row 0 is the header, so row r holds parameter r - 1, and row 1 is definition 0.
    if (row == 0)
        return ParameterDefinition::columnNames().at(column);
    if (!isValidIndex(row - 1))
        return QString();
    return m_definitions[size_t(row - 1)].cell(column);
}

QString ParameterStore::stateCell(int column, int row) const
{
    if (column < 0 || column >= ParameterState::ColumnCount)
        return QString();
    if (row == 0)
        return ParameterState::columnNames().at(column);
    if (row - 1 < 0 || row - 1 >= int(m_states.size()))
        return QString();
    return m_states[size_t(row - 1)].cell(column);
}

void ParameterStore::setDefinitionCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ParameterDefinition::ColumnCount || !isValidIndex(row - 1))
        return;
    m_definitions[size_t(row - 1)].cell(column) = text;
    // Changing a ComNo rebuilds both lookups, so FindComNoRow finds the new number at once.
    if (column == ParameterDefinition::ColComNo)
        rebuildComNoIndex();
}

void ParameterStore::setStateCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ParameterState::ColumnCount || row - 1 < 0 || row - 1 >= int(m_states.size()))
        return;
    m_states[size_t(row - 1)].setCell(column, text);
}

QString ParameterStore::ResolveDefault(const QString& comNo, const Messenger* messenger) const
{
    // Follow the chain iteratively; a chain longer than the model has parameters
    // must have come back on itself.
    QString current = comNo;
    // Each step follows a DIndex "1" row to the ComNo named in its Default, and a DIndex "0" row
    // ends the chain with its Default. If A has DIndex "1" and Default "B", and B has DIndex "0"
    // and Default "5", the result is "5". An unknown ComNo, any other DIndex, or more than count()
    // + 1 steps gives message 32 and "Error.".
    for (int steps = 0; steps <= count(); ++steps) {
        const int index = FindComNoRow(current);
        if (index < 0)
            break;
        const ParameterDefinition& d = m_definitions[size_t(index)];
        if (d.DIndex == QLatin1String("0"))
            return d.Default;
        if (d.DIndex != QLatin1String("1"))
            break;
        current = d.Default;
    }
    if (messenger)
        messenger->show(32, MessageIcon::Warning);
    return kError;
}

InitResult ParameterStore::InitValueTable(const Messenger* messenger)
{
    m_states.assign(m_definitions.size(), ParameterState());
    for (int i = 0; i < count(); ++i) {
        const ParameterDefinition& d = m_definitions[size_t(i)];
        ParameterState& u = m_states[size_t(i)];
        bool isInt = false;
        const int dIndex = d.DIndex.toInt(&isInt);
        // A DIndex that is not an integer stops the whole initialisation with message 67, before
        // the initial copy and the default numbers are taken.
        if (!isInt) {
            if (messenger)
                messenger->show(67, MessageIcon::Stop);
            return InitResult::BadDIndex;
        }
        // A non-zero DIndex resolves the Default as a ComNo chain, and a non-zero HIndex does the
        // same for High.
        u.Value = dIndex != 0 ? ResolveDefault(d.Default, messenger) : d.Default;
        u.HValue = d.HIndex != QLatin1String("0") ? ResolveDefault(d.High, messenger) : d.High;
        if (d.LIndex != QLatin1String("0")) {
            const QString low = ResolveDefault(d.Low, messenger);
            // An LIndex of "-1" takes the resolved value negated, so "5" gives "-5".
            u.LValue = d.LIndex == QLatin1String("-1") ? negatedText(low) : low;
        } else {
            u.LValue = d.Low;
        }
        u.No = i;
    }
    m_initialStates = m_states;
    m_defaultNumber.resize(m_states.size());
    for (size_t i = 0; i < m_states.size(); ++i) {
        bool ok = false;
        // Each initial Value is also kept as a number. Text that does not parse, such as "Error.",
        // is stored as NaN, and defaultNumber then reports it as missing.
        const double v = m_states[i].Value.toDouble(&ok);
        m_defaultNumber[i] = ok ? v : std::numeric_limits<double>::quiet_NaN();
    }
    return InitResult::Ok;
}

void ParameterStore::ResetValueTable()
{
    // Values, limits and marks all return to what InitValueTable produced.
    m_states = m_initialStates;
}

bool ParameterStore::defaultNumber(int index, double* value) const
{
    // An index out of range or a non-numeric default returns false and leaves *value unchanged.
    if (index < 0 || size_t(index) >= m_defaultNumber.size() || std::isnan(m_defaultNumber[size_t(index)]))
        return false;
    *value = m_defaultNumber[size_t(index)];
    return true;
}

void ParameterStore::clearHistory()
{
    // Empties the undo and redo entries; the parameter table itself is not touched.
    UndoComNo.clear();
    UndoVal.clear();
    RedoComNo.clear();
    RedoVal.clear();
}

} // namespace tarvel
