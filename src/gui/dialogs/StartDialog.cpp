/*
 * Builds the frameless, modal start window, where the user picks a language, an inverter type with
 * its capacity, and a CPU version. prepare posts a job on the link that fills the StartSelection
 * lists and a StartWindowResult. When the job finishes, showChoices loads both into the controls.
 * Choosing a type or a CPU asks StartSelection to update its choices, then refills all three
 * lists; m_filling stops the signals fired during a refill from feeding back. Every close goes
 * through done, which stores the choice through storeChoice once, guarded by m_closed.
 */
#include "dialogs/StartDialog.h"

#include "app/AppContext.h"
#include "app/StartWindowSteps.h"
#include "link/LinkAccess.h"
#include "catalog/Catalog.h"
#include "link/CommLink.h"
#include "widgets/InverterPicture.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// Section heading: starts from the label's own font, so only the weight changes.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// The object name lets the list be found by name; only one row can be selected at a time.
QListWidget* list(const QString& name, QWidget* parent)
{
    auto* l = new QListWidget(parent);
    l->setObjectName(name);
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    return l;
}

} // namespace

// The window has no title bar, so the raised WinPanel frame below draws its only border.
StartDialog::StartDialog(AppContext& app, const Catalog& catalog, bool languageEnabled, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_app(app), m_catalog(catalog),
      m_lists(catalog, app.programDir())
{
    setObjectName(QStringLiteral("StartDialog"));
    setWindowTitle(QStringLiteral("KVD470X"));
    setModal(true);

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::WinPanel);
    frame->setFrameShadow(QFrame::Raised);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    m_picture = new InverterPicture(frame);
    languageBox = new QComboBox(frame);
    languageBox->setObjectName(QStringLiteral("languageBox"));
    languageBox->setEnabled(languageEnabled);
    typeList = list(QStringLiteral("typeList"), frame);
    capacityList = list(QStringLiteral("capacityList"), frame);
    cpuList = list(QStringLiteral("cpuList"), frame);
    okButton = new QPushButton(QStringLiteral("OK"), frame);
    okButton->setObjectName(QStringLiteral("okButton"));
    okButton->setDefault(true);

    auto* title = new QLabel(QStringLiteral("Tarvel"), frame);
    QFont big = title->font();
    big.setBold(true);
    // The title is 1.7 times the default point size.
    big.setPointSizeF(big.pointSizeF() * 1.7);
    title->setFont(big);
    auto* subtitle = new QLabel(QStringLiteral("Inverter maintenance"), frame);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(4);
    grid->addWidget(caption(QStringLiteral("Language"), frame), 0, 0, 1, 2);
    grid->addWidget(languageBox, 1, 0, 1, 2);
    grid->addWidget(caption(QStringLiteral("Inverter Type - Rating"), frame), 2, 0, 1, 2);
    grid->addWidget(typeList, 3, 0);
    grid->addWidget(capacityList, 3, 1);
    grid->addWidget(caption(QStringLiteral("CPU Ver."), frame), 4, 0, 1, 2);
    grid->addWidget(cpuList, 5, 0, 1, 2);
    // Spare height goes 3:1 to the type/capacity row over the CPU row, and spare width 3:2 to the
    // type column.
    grid->setRowStretch(3, 3);
    grid->setRowStretch(5, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(title);
    right->addWidget(subtitle);
    right->addSpacing(8);
    right->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    right->addLayout(buttons);

    auto* h = new QHBoxLayout(frame);
    h->setContentsMargins(12, 12, 14, 12);
    h->setSpacing(16);
    h->addWidget(m_picture);
    h->addLayout(right, 1);
    cpuList->setMaximumHeight(64);
    m_picture->setFixedWidth(190);
    resize(560, 390);

    connect(typeList, &QListWidget::currentRowChanged, this, &StartDialog::typeChosen);
    connect(cpuList, &QListWidget::currentRowChanged, this, &StartDialog::cpuChosen);
    connect(capacityList, &QListWidget::currentRowChanged, this, &StartDialog::capacityChosen);
    // Double-clicking a capacity accepts the window; like OK, this ends in done and so stores the
    // choice.
    connect(capacityList, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void StartDialog::prepare(LinkAccess& link, Prompter& jobPrompter, const DeviceLister& listDevices,
                          std::shared_ptr<std::atomic<bool>> stop, std::function<void()> ready)
{
    // The job fills the lists and the result; nothing else touches them meanwhile.
    auto found = std::make_shared<StartWindowResult>();
    // The job captures plain pointers to the members and the shared result, so it writes into
    // found and never into m_result directly.
    const AppContext* app = &m_app;
    StartSelection* lists = &m_lists;
    const Catalog* catalog = &m_catalog;
    Prompter* prompter = &jobPrompter;
    link.post(
        [app, prompter, lists, catalog, listDevices, stop, found](CommLink& l) {
            *found = PrepareStartWindow(*app, *prompter, l, *lists, *catalog, listDevices, stop.get());
        },
        this,
        [this, found, ready] {
            // m_result is replaced only here, on completion, before the controls are filled and
            // the optional ready callback runs.
            m_result = *found;
            showChoices();
            if (ready)
                ready();
        });
}

void StartDialog::showChoices()
{
    languageBox->clear();
    languageBox->addItems(m_result.languages);
    // With the list locked ("New") the language stays the one in use.
    const int current = int(m_result.languages.indexOf(m_app.selection.language));
    // A locked box keeps the language in use when it is listed; e.g. languages {A, B, C} with B in
    // use gives index 1, whatever the job chose.
    if (!languageBox->isEnabled() && current >= 0)
        m_result.languageIndex = current;
    languageBox->setCurrentIndex(m_result.languageIndex);
    showLists();
}

void StartDialog::showLists()
{
    // Without this flag, each setCurrentRow below would reach typeChosen or cpuChosen, change the
    // selection and call showLists again from inside itself.
    m_filling = true;
    const auto fill = [](QListWidget* w, const QStringList& items, int current) {
        w->clear();
        w->addItems(items);
        // An index of -1, or one past the end, leaves the list with no current row.
        if (current >= 0 && current < items.size())
            w->setCurrentRow(current);
    };
    fill(typeList, m_lists.typeNames(), m_lists.typeIndex());
    fill(cpuList, m_lists.cpuNames(), m_lists.cpuIndex());
    fill(capacityList, m_lists.capacityNames(), m_lists.capacityIndex());
    m_filling = false;
    for (QListWidget* w : {typeList, cpuList, capacityList})
        if (w->currentItem())
            w->scrollToItem(w->currentItem());
    // The panel's display shows the CPU version chosen.
    m_picture->setDisplayText(m_lists.cpuName());
}

void StartDialog::typeChosen(int row)
{
    // A row of -1 arrives when the list is cleared.
    if (m_filling || row < 0)
        return;
    m_lists.chooseType(row);
    showLists();
}

void StartDialog::cpuChosen(int row)
{
    if (m_filling || row < 0)
        return;
    m_lists.chooseCpu(row);
    showLists();
}

void StartDialog::capacityChosen(int row)
{
    // A capacity change does not alter the other lists, so no refill follows.
    if (!m_filling && row >= 0)
        m_lists.setCapacityIndex(row);
}

ModelSelection StartDialog::storeChoice()
{
    // An empty box reports -1, which is stored as 0.
    m_result.languageIndex = qMax(0, languageBox->currentIndex());
    // With no languages from the job, the application's own list is stored instead.
    if (m_result.languages.isEmpty())
        m_result.languages = m_app.languages();
    const ModelSelection s = StoreStartSelection(m_app, m_lists, m_result);
    m_app.storeSettings();
    // Marks the choice as stored, so a later done does not store it a second time.
    m_closed = true;
    return s;
}

void StartDialog::done(int result)
{
    // Every way of closing stores the choice, Esc included.
    if (!m_closed)
        storeChoice();
    QDialog::done(result);
}

} // namespace tarvel::gui
