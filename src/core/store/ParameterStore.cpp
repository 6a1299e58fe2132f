#include "store/ParameterStore.h"

#include "app/Messenger.h"

namespace tarvel {

namespace {
const QString kError = QStringLiteral("Error.");
} // namespace

QString negatedText(const QString& number)
{
    // "-" in front of a negative number would make "--5", which is no number at all.
    if (number.startsWith(QLatin1Char('-')))
        return number.mid(1);
    return QLatin1Char('-') + number;
}

void ParameterStore::clearModel()
{
    m_paraDat.clear();
    m_uPara.clear();
    m_comNoIndex.clear();
    LastParamIndex = NormalLastIndex = ShownLastIndex = TransferLastIndex = -1;
    CapacityParams.clear();
    CapacityLinkedParams.clear();
}

void ParameterStore::appendDefinition(ParaDatRow row)
{
    if (count() >= kMaxParameters)
        return;
    m_paraDat.push_back(std::move(row));
    LastParamIndex = count() - 1;
}

void ParameterStore::rebuildComNoIndex()
{
    m_comNoIndex.clear();
    m_comNoIndex.reserve(count());
    // With a duplicated number the first parameter wins, as a search from the top would find it.
    for (int i = 0; i < count(); ++i) {
        const QString& key = m_paraDat[size_t(i)].ComNo;
        if (!m_comNoIndex.contains(key))
            m_comNoIndex.insert(key, i);
    }
}

int ParameterStore::FindComNoRow(const QString& comNo) const
{
    return m_comNoIndex.value(comNo, -1);
}

QString ParameterStore::paraDatCell(int column, int row) const
{
    if (column < 0 || column >= ParaDatRow::ColumnCount)
        return QString();
    if (row == 0)
        return ParaDatRow::columnNames().at(column);
    if (!isValidIndex(row - 1))
        return QString();
    return m_paraDat[size_t(row - 1)].cell(column);
}

QString ParameterStore::uParaCell(int column, int row) const
{
    if (column < 0 || column >= UParaRow::ColumnCount)
        return QString();
    if (row == 0)
        return UParaRow::columnNames().at(column);
    if (row - 1 < 0 || row - 1 >= int(m_uPara.size()))
        return QString();
    return m_uPara[size_t(row - 1)].cell(column);
}

void ParameterStore::setParaDatCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= ParaDatRow::ColumnCount || !isValidIndex(row - 1))
        return;
    m_paraDat[size_t(row - 1)].cell(column) = text;
    if (column == ParaDatRow::ColComNo)
        rebuildComNoIndex();
}

void ParameterStore::setUParaCell(int column, int row, const QString& text)
{
    if (column < 0 || column >= UParaRow::ColumnCount || row - 1 < 0 || row - 1 >= int(m_uPara.size()))
        return;
    m_uPara[size_t(row - 1)].setCell(column, text);
}

QString ParameterStore::ResolveDefault(const QString& comNo, const Messenger* messenger) const
{
    // Follow the chain iteratively; a chain longer than the model has parameters
    // must have come back on itself.
    QString current = comNo;
    for (int steps = 0; steps <= count(); ++steps) {
        const int index = FindComNoRow(current);
        if (index < 0)
            break;
        const ParaDatRow& d = m_paraDat[size_t(index)];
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
    m_uPara.assign(m_paraDat.size(), UParaRow());
    for (int i = 0; i < count(); ++i) {
        const ParaDatRow& d = m_paraDat[size_t(i)];
        UParaRow& u = m_uPara[size_t(i)];
        bool isInt = false;
        const int dIndex = d.DIndex.toInt(&isInt);
        if (!isInt) {
            if (messenger)
                messenger->show(67, MessageIcon::Stop);
            return InitResult::BadDIndex;
        }
        u.Value = dIndex != 0 ? ResolveDefault(d.Default, messenger) : d.Default;
        u.HValue = d.HIndex != QLatin1String("0") ? ResolveDefault(d.High, messenger) : d.High;
        if (d.LIndex != QLatin1String("0")) {
            const QString low = ResolveDefault(d.Low, messenger);
            u.LValue = d.LIndex == QLatin1String("-1") ? negatedText(low) : low;
        } else {
            u.LValue = d.Low;
        }
        u.No = i;
    }
    return InitResult::Ok;
}

void ParameterStore::clearHistory()
{
    UndoComNo.clear();
    UndoVal.clear();
    RedoComNo.clear();
    RedoVal.clear();
}

} // namespace tarvel
