/*
 * Top-level monitoring window with a Display tab (chart, live value boxes, scale, time, zoom and
 * trigger controls) and a Setting tab (per-channel item, unit, multiplier, offset and colour, plus
 * trigger level, delay and slope). m_setup holds the whole set-up. Widget handlers change it and
 * then call showChannelRow, showSetup or showTrigger, which push it back onto the widgets and the
 * chart. Typed entries go through m_checks to check functions that either refuse them
 * (m_inputInvalid set, message shown) or store them in m_setup and the chart. setRecordingLocks
 * switches editing off during a recording, and closing or deactivating the window saves the set-up
 * once it is loaded.
 */
#include "monitor/MonitorWindow.h"

#include "GuiPrompter.h"
#include "app/AppContext.h"
#include "app/LinkJobs.h"
#include "catalog/MainWindowCaptions.h"
#include "interaction/Messenger.h"
#include "jobs/monitor/MonitorEntries.h"
#include "jobs/monitor/MonitorSettings.h"
#include "jobs/monitor/MonitorTiming.h"
#include "jobs/monitor/MonitorValues.h"
#include "monitor/MonitorChart.h"
#include "print/MonitorReportPreview.h"
#include "print/PageSetupDialog.h"
#include "print/PdfExport.h"
#include "widgets/ColorSample.h"
#include "widgets/FieldCheckFilter.h"
#include "widgets/UpDown.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QGuiApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tarvel::gui {

namespace {

// Colours are kept as BGR integers in the set-up and options; ColorSample does the conversion.
QColor colourOf(int bgr)
{
    return ColorSample::toColor(bgr);
}

// The slope pictures: a step up, a step down, or both.
QPixmap slopePixmap(int slope)
{
    QPixmap pm(24, 16);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    // Up draws a rising step in the left part and Down a falling step shifted right; Both draws
    // the two overlapping. The red line at mid height stands for the trigger level.
    if (slope == TriggerSetting::Up || slope == TriggerSetting::Both)
        p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(9, 13), QPointF(9, 3), QPointF(16, 3)}));
    if (slope == TriggerSetting::Down || slope == TriggerSetting::Both)
        p.drawPolyline(QPolygonF({QPointF(8, 3), QPointF(15, 3), QPointF(15, 13), QPointF(22, 13)}));
    p.setPen(QPen(Qt::red, 1));
    p.drawLine(QPointF(0, 8), QPointF(24, 8));
    return pm;
}

// A right-aligned entry field, 44 pixels wide unless another width is given (the scope field uses
// 36).
QLineEdit* numberEdit(QWidget* parent, int width = 44)
{
    auto* e = new QLineEdit(parent);
    e->setFixedWidth(width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// The order of steps matters. The chart must exist before buildDisplayPage places it and connects
// its signals. applyLanguage needs both pages built. The slope box must be filled by applyLanguage
// before showSetup reaches showTrigger.
MonitorWindow::MonitorWindow(AppContext& app, LinkJobs& jobs, const Catalog& catalog, PageSetupDialog* pageSetup,
                             QPrinter* printer, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), m_app(app), m_jobs(jobs), m_inverterCatalog(catalog), m_mainWindow(mainWindow),
      m_pageSetup(pageSetup), m_printer(printer), m_checks(new FieldCheckFilter(this))
{
    setObjectName(QStringLiteral("MonitorWindow"));
    setMinimumSize(631, 376);
    // Not a child of the main window, which is disabled while a recording runs;
    // it lives as long as the main window all the same.
    if (mainWindow)
        connect(mainWindow, &QObject::destroyed, this, [this] { delete this; });
    m_setup = DefaultMonitorSetup();
    // A page setup dialog and a printer are made here only when none is passed in; a made printer
    // is owned through m_ownPrinter, a passed one is only borrowed.
    if (!m_pageSetup)
        m_pageSetup = new PageSetupDialog(app, this);
    if (!m_printer) {
        m_ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer = m_ownPrinter.get();
    }
    // The preview holds the printer chosen just above, so it has to follow that choice.
    m_preview = new MonitorReportPreview(app, *m_printer, this);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("monitorPages"));
    auto* display = new QWidget(pages);
    auto* setting = new QWidget(pages);
    // The chart draws from m_traces, the same traces applyScale rescales and pointClicked reads.
    m_chart = new MonitorChart(m_traces, display);
    buildDisplayPage(display);
    buildSettingPage(setting);
    // Tab 0 is Display and tab 1 is Setting; applyLanguage and pageChanged rely on this order.
    pages->addTab(display, QString());
    pages->addTab(setting, QString());
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(4, 4, 4, 4);
    v->addWidget(pages);
    connect(pages, &QTabWidget::currentChanged, this, &MonitorWindow::pageChanged);

    // Shift+F9 runs and F9 stops the inverter, within this window only; both start disabled until
    // showSetup enables them.
    runAction = new QAction(QStringLiteral("Inverter Run"), this);
    runAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F9));
    haltAction = new QAction(QStringLiteral("Inverter Stop"), this);
    haltAction->setShortcut(QKeySequence(Qt::Key_F9));
    for (QAction* a : {runAction, haltAction}) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
        addAction(a);
    }
    connect(runAction, &QAction::triggered, this, [this] { runInverter(true); });
    connect(haltAction, &QAction::triggered, this, [this] { runInverter(false); });

    // The file and colour dialogs sit behind these two functions; each returns nullopt when the
    // dialog is cancelled.
    m_saveChooser = [this](const FileRequest& request) -> std::optional<SaveChoice> {
        const auto choice = GuiPrompter::chooseSaveFile(this, request);
        if (!choice)
            return std::nullopt;
        return SaveChoice{choice->path, choice->filterIndex};
    };
    m_colourChooser = [this](int bgr) -> std::optional<int> {
        // An invalid colour means the dialog was cancelled, so the old colour stays.
        const QColor c = QColorDialog::getColor(colourOf(bgr), this);
        if (!c.isValid())
            return std::nullopt;
        return ColorSample::fromColor(c);
    };

    applyLanguage();
    // Values are formatted with the channel slot's multiplier text and the application's
    // decimal-comma setting, read when each value is formatted.
    m_chart->setValueFormat([this](int c, double v) {
        return FormatMonitorValue(m_setup.slots[size_t(c)].mulText, v, m_app.DecimalComma);
    });
    // A fresh start uses the defaults unless the set-up is to be kept.
    if (!m_app.options.MonKeep)
        EraseMonitorSettings(m_app.settings);
    showSetup();
    // setRecordingLocks calls showSetup again, so the buttons' first state comes from both.
    setRecordingLocks(false);
    // Large enough for a readable chart, yet on the screen at any scale factor.
    QSize size(900, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9).expandedTo(minimumSize());
    resize(size);
}

MonitorWindow::~MonitorWindow() = default;

QString MonitorWindow::caption(const char* key, const char* english) const
{
    // Captions are looked up in the "Monitor" section by key, with the English text given as a
    // fallback.
    return captionText(m_app.language, QStringLiteral("Monitor"), QLatin1String(key), QLatin1String(english));
}

void MonitorWindow::buildDisplayPage(QWidget* page)
{
    // Row 0 holds the headings, rows 1..10 one channel each (row c + 1), and row 11 takes the
    // spare height.
    auto* left = new QGridLayout;
    left->setVerticalSpacing(2);
    m_triggerHeading = new QLabel(page);
    m_valueHeading = new QLabel(page);
    left->addWidget(m_triggerHeading, 0, 0);
    left->addWidget(m_valueHeading, 0, 1, 1, 2);
    QFont bold = font();
    bold.setBold(true);
    for (int c = 0; c < 10; ++c) {
        auto* mark = new QCheckBox(QStringLiteral("CH%1").arg(c + 1), page);
        mark->setObjectName(QStringLiteral("triggerMark%1").arg(c + 1));
        auto* box = new QLineEdit(QStringLiteral("0"), page);
        box->setObjectName(QStringLiteral("valueBox%1").arg(c + 1));
        // The value boxes only display live values, so they are read-only and never take focus.
        box->setReadOnly(true);
        box->setFont(bold);
        box->setFixedWidth(78);
        box->setAlignment(Qt::AlignRight);
        box->setFocusPolicy(Qt::NoFocus);
        auto* unit = new QLabel(QStringLiteral("(-)"), page);
        unit->setMinimumWidth(28);
        triggerMarks[size_t(c)] = mark;
        valueBoxes[size_t(c)] = box;
        unitLabels[size_t(c)] = unit;
        left->addWidget(mark, c + 1, 0);
        left->addWidget(box, c + 1, 1);
        left->addWidget(unit, c + 1, 2);
        // clicked fires only on a user click, so showTrigger's own setChecked calls do not loop
        // back into chooseTriggerSource.
        connect(mark, &QCheckBox::clicked, this, [this, c] { chooseTriggerSource(c); });
    }
    left->setRowStretch(11, 1);

    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(m_chart, 1);

    m_maxLabel = new QLabel(page);
    maxEdit = numberEdit(page);
    maxEdit->setObjectName(QStringLiteral("maxEdit"));
    // Max. runs 100..500 in steps of 5. The time runs from 500 ms to kMaxSweepMs in steps of 500
    // and is shown in seconds (1500 shows "1.5"). The zoom scope runs 10..100 per cent in steps of
    // 5.
    maxUpDown = new UpDown(maxEdit, 100, 500, 5, page);
    m_timeLabel = new QLabel(page);
    timeEdit = numberEdit(page);
    timeEdit->setObjectName(QStringLiteral("timeEdit"));
    timeUpDown = new UpDown(timeEdit, 500, kMaxSweepMs, 500, page);
    timeUpDown->setFormatter([](int ms) { return QString::number(ms / 1000.0, 'f', 1); });
    continuousTimeEdit = numberEdit(page);
    continuousTimeEdit->setObjectName(QStringLiteral("continuousTimeEdit"));
    // It only shows the computed time per division in continuous mode; showContinuousMode swaps it
    // with timeEdit.
    continuousTimeEdit->setEnabled(false);
    m_timeUnit = new QLabel(page);
    m_scopeLabel = new QLabel(page);
    scopeEdit = numberEdit(page, 36);
    scopeEdit->setObjectName(QStringLiteral("scopeEdit"));
    scopeUpDown = new UpDown(scopeEdit, 10, 100, 5, page);
    auto* percent = new QLabel(QStringLiteral("(%)"), page);
    zoomCheck = new QCheckBox(page);
    zoomCheck->setObjectName(QStringLiteral("zoomCheck"));
    triggerCheck = new QCheckBox(page);
    triggerCheck->setObjectName(QStringLiteral("triggerCheck"));
    cursorsCheck = new QCheckBox(QStringLiteral("Cursors"), page);
    cursorsCheck->setObjectName(QStringLiteral("cursorsCheck"));
    m_sourceLabel = new QLabel(page);
    sourceCaption = new QLabel(QStringLiteral("CH1"), page);
    sourceCaption->setObjectName(QStringLiteral("sourceCaption"));
    // Both labels get this window as event filter; eventFilter turns double-clicks on them into
    // the next trigger source or slope.
    sourceCaption->installEventFilter(this);
    m_slopeLabel = new QLabel(page);
    slopePicture = new QLabel(page);
    slopePicture->setObjectName(QStringLiteral("slopePicture"));
    slopePicture->installEventFilter(this);
    continuousLabel = new QLabel(page);
    continuousLabel->setStyleSheet(QStringLiteral("color: #0000c0; font-weight: bold"));
    zoomInButton = new QPushButton(QStringLiteral("Zoom In"), page);
    zoomOutButton = new QPushButton(QStringLiteral("Zoom Out"), page);
    // The zoom buttons are hidden, but they stay connected below.
    zoomInButton->hide();
    zoomOutButton->hide();
    startButton = new QPushButton(page);
    startButton->setObjectName(QStringLiteral("startButton"));
    stopButton = new QPushButton(page);
    stopButton->setObjectName(QStringLiteral("stopButton"));
    openButton = new QPushButton(page);
    openButton->setObjectName(QStringLiteral("openButton"));
    saveAsButton = new QPushButton(page);
    saveAsButton->setObjectName(QStringLiteral("saveAsButton"));
    printButton = new QPushButton(page);
    printButton->setObjectName(QStringLiteral("printButton"));

    auto* entries = new QHBoxLayout;
    entries->setSpacing(4);
    entries->addWidget(m_maxLabel);
    entries->addWidget(maxEdit);
    entries->addWidget(maxUpDown);
    entries->addSpacing(10);
    entries->addWidget(m_timeLabel);
    entries->addWidget(timeEdit);
    entries->addWidget(continuousTimeEdit);
    entries->addWidget(timeUpDown);
    entries->addWidget(m_timeUnit);
    entries->addSpacing(10);
    entries->addWidget(m_scopeLabel);
    entries->addWidget(scopeEdit);
    entries->addWidget(scopeUpDown);
    entries->addWidget(percent);
    entries->addSpacing(10);
    entries->addWidget(zoomCheck);
    entries->addWidget(triggerCheck);
    entries->addWidget(cursorsCheck);
    entries->addStretch(1);

    auto* trigger = new QHBoxLayout;
    trigger->setSpacing(4);
    trigger->addWidget(m_sourceLabel);
    trigger->addWidget(sourceCaption);
    trigger->addSpacing(12);
    trigger->addWidget(m_slopeLabel);
    trigger->addWidget(slopePicture);
    trigger->addSpacing(12);
    trigger->addWidget(continuousLabel);
    trigger->addStretch(1);
    for (QPushButton* b : {startButton, stopButton, openButton, saveAsButton, printButton}) {
        b->setAutoDefault(false);
        trigger->addWidget(b);
    }

    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(4, 4, 4, 4);
    v->addLayout(top, 1);
    v->addLayout(entries);
    v->addLayout(trigger);

    // Typed text is checked through m_checks, and an arrow step runs the same check through
    // runGuarded, so both paths refuse or store a value the same way.
    m_checks->watch(maxEdit, [this] { return checkMax(); });
    m_checks->watch(timeEdit, [this] { return checkTime(); });
    m_checks->watch(scopeEdit, [this] { return checkScope(); });
    connect(maxUpDown, &UpDown::stepped, this, [this] { m_checks->runGuarded([this] { return checkMax(); }); });
    connect(timeUpDown, &UpDown::stepped, this, [this] { m_checks->runGuarded([this] { return checkTime(); }); });
    connect(scopeUpDown, &UpDown::stepped, this, [this] { m_checks->runGuarded([this] { return checkScope(); }); });
    connect(zoomCheck, &QCheckBox::toggled, this, [this](bool on) {
        // The box sets the set-up flag, but click zoom on the chart also needs the box to be
        // enabled, which it is not during a recording.
        m_setup.zoom = on;
        m_chart->setClickZoom(on && zoomCheck->isEnabled());
    });
    connect(triggerCheck, &QCheckBox::toggled, this, [this](bool on) {
        m_setup.trigger.use = on;
        showTrigger();
    });
    connect(cursorsCheck, &QCheckBox::toggled, m_chart, &MonitorChart::setCursorsShown);
    connect(zoomInButton, &QPushButton::clicked, this, [this] {
        // One step of 5 per cent narrower, then the width becomes that per cent of the recording
        // around the current centre, e.g. 45 % of 400 samples is 180.
        scopeUpDown->setPosition(scopeUpDown->position() - 5);
        scopeEdit->setText(QString::number(scopeUpDown->position()));
        m_chart->setTimeRange(ZoomAroundCentre(m_chart->timeRange(), scopeUpDown->position(), m_chart->fullRange()));
    });
    connect(zoomOutButton, &QPushButton::clicked, this, [this] {
        scopeUpDown->setPosition(scopeUpDown->position() + 5);
        scopeEdit->setText(QString::number(scopeUpDown->position()));
        m_chart->setTimeRange(ZoomAroundCentre(m_chart->timeRange(), scopeUpDown->position(), m_chart->fullRange()));
    });
    connect(startButton, &QPushButton::clicked, this, &MonitorWindow::start);
    connect(stopButton, &QPushButton::clicked, this, &MonitorWindow::stop);
    connect(openButton, &QPushButton::clicked, this, &MonitorWindow::openFile);
    connect(saveAsButton, &QPushButton::clicked, this, &MonitorWindow::saveAs);
    connect(printButton, &QPushButton::clicked, this, &MonitorWindow::print);

    // The chart reports the scope it now shows; only the entry and arrows follow, and the view is
    // left alone.
    connect(m_chart, &MonitorChart::scopeFollowed, this, [this](int percent) {
        scopeUpDown->setPosition(percent);
        scopeEdit->setText(QString::number(percent));
    });
    // A click zooms 5 per cent wider or narrower. The plot's centre and width in pixels let
    // ClickZoom turn the click into a sample and move it to the centre.
    connect(m_chart, &MonitorChart::zoomClicked, this, [this](bool wider, double pixelX) {
        scopeUpDown->setPosition(scopeUpDown->position() + (wider ? 5 : -5));
        scopeEdit->setText(QString::number(scopeUpDown->position()));
        const QRect plot = m_chart->axisRect()->rect();
        m_chart->setTimeRange(ClickZoom(m_chart->timeRange(), scopeUpDown->position(), m_chart->fullRange(), pixelX,
                                        plot.center().x(), plot.width()));
    });
    connect(m_chart, &MonitorChart::pointClicked, this, [this](int c, int index) {
        // The message shows the channel's item, the clicked point's value in display format, the
        // multiplier and offset as now typed in the Setting tab, and the point's passed time.
        const MonitorTraces::Point p = m_traces.point(c, index);
        const QString text = QStringLiteral("CH") + QString::number(c + 1) + QStringLiteral(" : ")
            + m_catalog.itemName(m_setup.channels[size_t(c)].item) + QStringLiteral("\n\n")
            + m_valueHeading->text() + QStringLiteral(" : ")
            + FormatMonitorValue(m_setup.slots[size_t(c)].mulText, p.value, m_app.DecimalComma) + QLatin1Char('\n')
            + caption("Label62", "Multi.") + QStringLiteral(" : ") + multiEdits[size_t(c)]->text() + QLatin1Char('\n')
            + caption("Label63", "Offset") + QStringLiteral(" : ") + offsetEdits[size_t(c)]->text()
            + QStringLiteral("\n\n") + caption("LabelA", "Passed Time") + QStringLiteral(" : ")
            + PassedTimeText(int(p.x), m_setup.secondsPerDivision()) + QStringLiteral(" (s) ");
        m_app.prompter().tell(m_app.store.messages.caption(), text, MessageIcon::Information);
    });
    connect(m_chart, &MonitorChart::markerLevel, this, [this](int level, bool released) {
        // Only the release of a drag sets the level, and it goes through checkLevel, so a level
        // out of range is refused like a typed one.
        if (!released)
            return;
        levelEdit->setText(QString::number(level));
        m_checks->runGuarded([this] { return checkLevel(); });
    });
}

void MonitorWindow::buildSettingPage(QWidget* page)
{
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(2);
    for (int i = 0; i < 4; ++i) {
        m_headings[size_t(i)] = new QLabel(page);
        // Headings sit over columns 2 (unit), 3 (multiplier), 5 (offset) and 7 (colour). The
        // multiplier and offset headings span two columns to cover their edit and arrows.
        grid->addWidget(m_headings[size_t(i)], 0, i == 0 ? 2 : i == 1 ? 3 : i == 2 ? 5 : 7, 1, i == 3 ? 1 : 2);
    }
    for (int c = 0; c < 10; ++c) {
        const int row = c + 1;
        auto* enable = new QCheckBox(QStringLiteral("CH%1").arg(c + 1), page);
        enable->setObjectName(QStringLiteral("enableBox%1").arg(c + 1));
        auto* item = new QComboBox(page);
        item->setObjectName(QStringLiteral("itemBox%1").arg(c + 1));
        item->setMinimumWidth(200);
        item->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        auto* unit = new QCheckBox(page);
        unit->setObjectName(QStringLiteral("unitBox%1").arg(c + 1));
        auto* multi = numberEdit(page);
        multi->setObjectName(QStringLiteral("multiEdit%1").arg(c + 1));
        auto* multiUd = new UpDown(multi, 1, 100, 1, page);
        // The multiplier arrows count tenths: position 15 shows "1.5", so the range 1..100 is
        // 0.1..10.0.
        multiUd->setFormatter([](int p) { return QString::number(p / 10.0, 'f', 1); });
        auto* offset = numberEdit(page);
        offset->setObjectName(QStringLiteral("offsetEdit%1").arg(c + 1));
        auto* offsetUd = new UpDown(offset, 0, 500, 1, page);
        auto* colour = new ColorSample(page);
        colour->setObjectName(QStringLiteral("colourSample%1").arg(c + 1));
        colour->setFixedSize(40, 18);
        enableBoxes[size_t(c)] = enable;
        itemBoxes[size_t(c)] = item;
        unitBoxes[size_t(c)] = unit;
        multiEdits[size_t(c)] = multi;
        multiUpDowns[size_t(c)] = multiUd;
        offsetEdits[size_t(c)] = offset;
        offsetUpDowns[size_t(c)] = offsetUd;
        colourSamples[size_t(c)] = colour;
        grid->addWidget(enable, row, 0);
        grid->addWidget(item, row, 1);
        grid->addWidget(unit, row, 2, Qt::AlignHCenter);
        grid->addWidget(multi, row, 3);
        grid->addWidget(multiUd, row, 4);
        grid->addWidget(offset, row, 5);
        grid->addWidget(offsetUd, row, 6);
        grid->addWidget(colour, row, 7);
        grid->setRowMinimumHeight(row, 24);

        connect(enable, &QCheckBox::clicked, this, [this, c](bool on) {
            m_setup.channels[size_t(c)].enabled = on;
            // Enabling a channel changes the channel counts, so the whole set-up is recounted and
            // redrawn, not just this row.
            recount();
        });
        connect(item, &QComboBox::activated, this, [this, c](int index) {
            m_setup.channels[size_t(c)].item = index;
            // The new item can change the row's unit and scale in the set-up, so the row is
            // redrawn from m_setup afterwards.
            ApplyItemChoice(m_setup, m_catalog, m_app.store, c);
            showChannelRow(c);
        });
        connect(unit, &QCheckBox::clicked, this, [this, c](bool on) {
            m_setup.channels[size_t(c)].unitChange = on;
            ApplyUnitChoice(m_setup, m_catalog, c);
            showChannelRow(c);
        });
        m_checks->watch(multi, [this, c] { return checkMultiplier(c); });
        m_checks->watch(offset, [this, c] { return checkOffset(c); });
        connect(multiUd, &UpDown::stepped, this,
                [this, c] { m_checks->runGuarded([this, c] { return checkMultiplier(c); }); });
        connect(offsetUd, &UpDown::stepped, this,
                [this, c] { m_checks->runGuarded([this, c] { return checkOffset(c); }); });
        connect(colour, &ColorSample::valueChanged, this, [this, c](int bgr) {
            m_setup.channels[size_t(c)].colour = bgr;
            showChannelRow(c);
        });
    }
    grid->setColumnStretch(8, 1);

    triggerGroup = new QGroupBox(page);
    m_levelLabel = new QLabel(triggerGroup);
    levelEdit = numberEdit(triggerGroup);
    levelEdit->setObjectName(QStringLiteral("levelEdit"));
    // Level runs 0..500 and delay 0..100 per cent, both in steps of 5.
    levelUpDown = new UpDown(levelEdit, 0, 500, 5, triggerGroup);
    m_delayLabel = new QLabel(triggerGroup);
    delayEdit = numberEdit(triggerGroup);
    delayEdit->setObjectName(QStringLiteral("delayEdit"));
    delayUpDown = new UpDown(delayEdit, 0, 100, 5, triggerGroup);
    m_slopeBoxLabel = new QLabel(triggerGroup);
    slopeBox = new QComboBox(triggerGroup);
    slopeBox->setObjectName(QStringLiteral("slopeBox"));
    auto* g = new QHBoxLayout(triggerGroup);
    for (QWidget* w : std::initializer_list<QWidget*>{m_levelLabel, levelEdit, levelUpDown})
        g->addWidget(w);
    g->addSpacing(16);
    for (QWidget* w : std::initializer_list<QWidget*>{m_delayLabel, delayEdit, delayUpDown})
        g->addWidget(w);
    g->addSpacing(16);
    g->addWidget(m_slopeBoxLabel);
    g->addWidget(slopeBox);
    g->addStretch(1);
    m_checks->watch(levelEdit, [this] { return checkLevel(); });
    m_checks->watch(delayEdit, [this] { return checkDelay(); });
    connect(levelUpDown, &UpDown::stepped, this, [this] { m_checks->runGuarded([this] { return checkLevel(); }); });
    connect(delayUpDown, &UpDown::stepped, this, [this] { m_checks->runGuarded([this] { return checkDelay(); }); });
    connect(slopeBox, &QComboBox::activated, this, [this](int slope) {
        // The combo index is stored directly as the slope, so its items must stay in the order
        // applyLanguage adds them.
        m_setup.trigger.slope = slope;
        showTrigger();
    });

    auto* v = new QVBoxLayout(page);
    v->addLayout(grid);
    v->addWidget(triggerGroup);
    v->addStretch(1);
    for (ColorSample* s : colourSamples)
        s->installEventFilter(this);
}

void MonitorWindow::applyLanguage()
{
    m_baseCaption = caption("Form", "Monitoring");
    setWindowTitle(m_baseCaption);
    pages->setTabText(0, caption("Tab2", "Display"));
    pages->setTabText(1, caption("Tab1", "Setting"));
    m_triggerHeading->setText(caption("Label11", "Trigger"));
    m_valueHeading->setText(caption("Label12", "Value"));
    m_maxLabel->setText(caption("Label21", "Max."));
    m_timeLabel->setText(caption("Label22", "Time"));
    m_timeUnit->setText(caption("Label23", "(s/div)"));
    m_scopeLabel->setText(caption("Label24", "Zoom"));
    zoomCheck->setText(caption("Check3", "Zoom"));
    triggerCheck->setText(caption("Check4", "Use Level Trigger"));
    continuousLabel->setText(caption("Label41", "Continuous Monitoring"));
    m_sourceLabel->setText(caption("Label42", "Sourse") + QStringLiteral(" :"));
    m_slopeLabel->setText(caption("Label43", "Slope") + QStringLiteral(" :"));
    startButton->setText(caption("Button1", "Start"));
    stopButton->setText(caption("Button2", "Stop"));
    openButton->setText(caption("Button3", "Open"));
    saveAsButton->setText(caption("Button4", "Save As"));
    printButton->setText(caption("Button5", "Print"));
    m_headings[0]->setText(caption("Label61", "Unit Chg."));
    m_headings[1]->setText(caption("Label62", "Multi."));
    m_headings[2]->setText(caption("Label63", "Offset"));
    m_headings[3]->setText(caption("Label64", "Color"));
    triggerGroup->setTitle(caption("Group7", "Trigger Setting"));
    m_levelLabel->setText(caption("Label71", "Level"));
    m_delayLabel->setText(caption("Label72", "Delay (%)"));
    m_slopeBoxLabel->setText(caption("Label82", "Trigger Slope"));
    // Clearing resets the current index; the slope box is set back from m_setup the next time
    // showTrigger runs.
    slopeBox->clear();
    slopeBox->addItems({caption("Item71", "Up"), caption("Item72", "Down"), caption("Item73", "Both")});
    // Only the unit caption changes; the chart's current time caption is passed back unchanged.
    m_chart->setTimeCaption(m_chart->timeCaption(), caption("Label23", "(s/div)"));
}

// The set-up on the widgets ---------------------------------------------------------

void MonitorWindow::showChannelRow(int c)
{
    const MonitorChannel& ch = m_setup.channels[size_t(c)];
    // rowShown hides the whole row on both tabs. Activity decides what can be edited, and a
    // running recording locks the row.
    const bool shown = ch.rowShown;
    const bool active = m_setup.isActive(c);
    const bool locked = m_recording;
    enableBoxes[size_t(c)]->setChecked(ch.enabled);
    // The item is selected only when the combo has that many entries; otherwise the earlier
    // selection stays.
    if (itemBoxes[size_t(c)]->count() > ch.item)
        itemBoxes[size_t(c)]->setCurrentIndex(ch.item);
    unitBoxes[size_t(c)]->setChecked(ch.unitChange);
    multiEdits[size_t(c)]->setText(QString::number(ch.multiplier(), 'f', 1));
    multiUpDowns[size_t(c)]->setPosition(ch.multiplierPosition);
    offsetEdits[size_t(c)]->setText(QString::number(ch.offset));
    offsetUpDowns[size_t(c)]->setPosition(ch.offset);
    colourSamples[size_t(c)]->setValue(ch.colour);
    unitLabels[size_t(c)]->setText(ch.unitLabel);
    const QString name = m_catalog.itemName(ch.item);
    triggerMarks[size_t(c)]->setToolTip(name);
    valueBoxes[size_t(c)]->setToolTip(name);
    QPalette pal = valueBoxes[size_t(c)]->palette();
    pal.setColor(QPalette::Text, colourOf(ch.colour));
    // Each value box shows its channel's colour on the monitor background colour from the options.
    pal.setColor(QPalette::Base, colourOf(m_app.options.MonCB));
    valueBoxes[size_t(c)]->setPalette(pal);
    m_chart->setChannelColour(c, colourOf(ch.colour));

    for (QWidget* w : std::initializer_list<QWidget*>{enableBoxes[size_t(c)], itemBoxes[size_t(c)], unitBoxes[size_t(c)],
                                                      multiEdits[size_t(c)], multiUpDowns[size_t(c)],
                                                      offsetEdits[size_t(c)], offsetUpDowns[size_t(c)],
                                                      colourSamples[size_t(c)], triggerMarks[size_t(c)],
                                                      valueBoxes[size_t(c)], unitLabels[size_t(c)]})
        w->setVisible(shown);
    // Enable and colour stay editable for any row while not recording. Item, multiplier and offset
    // also need an active channel. The unit box further needs a unit change for the item and units
    // in the catalog.
    enableBoxes[size_t(c)]->setEnabled(!locked);
    colourSamples[size_t(c)]->setEnabled(!locked);
    for (QWidget* w : std::initializer_list<QWidget*>{itemBoxes[size_t(c)], multiEdits[size_t(c)],
                                                      multiUpDowns[size_t(c)], offsetEdits[size_t(c)],
                                                      offsetUpDowns[size_t(c)]})
        w->setEnabled(active && !locked);
    unitBoxes[size_t(c)]->setEnabled(active && !locked && ch.unitChangeAvailable && m_catalog.hasUnits());
    // The value box and unit depend only on activity, not on recording, so they stay live during a
    // recording.
    for (QWidget* w : std::initializer_list<QWidget*>{valueBoxes[size_t(c)], unitLabels[size_t(c)]})
        w->setEnabled(active);
}

void MonitorWindow::showSetup()
{
    for (int c = 0; c < 10; ++c)
        showChannelRow(c);
    maxEdit->setText(QString::number(m_setup.maxValue));
    maxUpDown->setPosition(m_setup.maxValue);
    m_chart->setMaxValue(m_setup.maxValue);
    // The lowest sweep time comes from the set-up, so the arrow range is reset before the position
    // is set.
    timeUpDown->setRange(m_setup.sweepMinimumMs, kMaxSweepMs);
    timeUpDown->setPosition(m_setup.sweepPositionMs);
    timeEdit->setText(m_setup.sweepText);
    m_chart->setSecondsPerDivision(m_setup.secondsPerDivision());
    zoomCheck->setChecked(m_setup.zoom);
    triggerCheck->setChecked(m_setup.trigger.use);
    levelEdit->setText(QString::number(m_setup.trigger.level));
    levelUpDown->setPosition(m_setup.trigger.level);
    delayEdit->setText(QString::number(m_setup.trigger.delayPercent));
    delayUpDown->setPosition(m_setup.trigger.delayPercent);
    // The scope is not part of the set-up; it is seeded to 100 only when empty, so redraws keep
    // the zoom the user chose.
    if (scopeEdit->text().isEmpty()) {
        scopeEdit->setText(QStringLiteral("100"));
        scopeUpDown->setPosition(100);
    }
    showTrigger();
    showContinuousMode();
    // New points scroll the view with CH1, or the first ticked channel after it.
    int scroll = 0;
    // E.g. CH1 off and CH3 ticked gives scroll channel 2; with no channel ticked it stays 0.
    if (!m_setup.channels[0].enabled)
        for (int c = 1; c < 10; ++c)
            if (m_setup.channels[size_t(c)].enabled) {
                scroll = c;
                break;
            }
    m_chart->setScrollChannel(scroll);
    const bool any = m_setup.ActiveCount > 0;
    // Start needs no recording, at least one active channel, a live link and a loaded set-up.
    startButton->setEnabled(!m_recording && any && m_linkUp && m_loaded);
    // Run and stop depend only on the option and the catalog, not on recording.
    const bool drive = m_app.options.MonInvDrive && m_catalog.runStopAvailable;
    runAction->setEnabled(drive);
    haltAction->setEnabled(drive);
}

void MonitorWindow::showTrigger()
{
    const TriggerSetting& t = m_setup.trigger;
    // Trigger display is on only when the set-up uses it, its check box is enabled and continuous
    // monitoring is off.
    const bool on = t.use && triggerCheck->isEnabled() && !m_app.options.CntMon;
    QFont normal = font();
    for (int c = 0; c < 10; ++c) {
        QCheckBox* mark = triggerMarks[size_t(c)];
        QFont f = normal;
        // The source channel's mark is bold, red and ticked; every other mark is unticked. Marks
        // can be clicked only while the trigger is on, not recording and the channel is active.
        f.setBold(on && c == t.channel);
        mark->setFont(f);
        mark->setStyleSheet(on && c == t.channel ? QStringLiteral("color: red") : QString());
        mark->setChecked(on && c == t.channel);
        mark->setEnabled(on && !m_recording && m_setup.isActive(c));
    }
    m_triggerHeading->setVisible(on);
    for (QWidget* w : std::initializer_list<QWidget*>{m_sourceLabel, sourceCaption, m_slopeLabel, slopePicture})
        w->setVisible(on);
    sourceCaption->setText(QStringLiteral("CH") + QString::number(t.channel + 1));
    // The source caption is greyed when the source channel is not active.
    sourceCaption->setEnabled(m_setup.isActive(t.channel));
    slopePicture->setPixmap(slopePixmap(t.slope));
    slopePicture->setToolTip(slopeBox->itemText(t.slope));
    // The index is set only when it differs from the set-up's slope.
    if (slopeBox->currentIndex() != t.slope)
        slopeBox->setCurrentIndex(t.slope);
    // The chart's marker follows the level, or hides when the trigger is off.
    m_chart->setTriggerMarker(on, t.level);
}

void MonitorWindow::showContinuousMode()
{
    // In continuous mode the time entry gives way to the computed time per division, the trigger
    // box is hidden and no file can be opened.
    const bool continuous = m_app.options.CntMon;
    continuousLabel->setVisible(continuous);
    continuousTimeEdit->setVisible(continuous);
    timeEdit->setVisible(!continuous);
    triggerCheck->setVisible(!continuous);
    // The plan is computed only when there are points per channel.
    if (continuous && m_setup.PointsPerChannel > 0) {
        const ContinuousPlan plan =
            PlanContinuous(m_app.options.CntMonTime, m_app.options.CntMonSmp, m_setup.PointsPerChannel);
        continuousTimeEdit->setText(QString::number(plan.secondsPerDivision));
    }
    timeUpDown->setEnabled(!continuous && !m_recording);
    openButton->setEnabled(!continuous && !m_recording);
}

void MonitorWindow::keepingSweepTime(const std::function<void()>& change)
{
    // The sweep position and text are restored after the change when they still fit the new range.
    // E.g. 1000 ms is kept if the new minimum is 500, but not if it is 1500; then the value the
    // change set stays.
    const int keptMs = m_setup.sweepPositionMs;
    const QString keptText = m_setup.sweepText;
    change();
    if (keptMs >= m_setup.sweepMinimumMs && keptMs <= kMaxSweepMs) {
        m_setup.sweepPositionMs = keptMs;
        m_setup.sweepText = keptText;
    }
}

void MonitorWindow::recount()
{
    keepingSweepTime([this] { RecountChannels(m_setup); });
    showSetup();
}

void MonitorWindow::setRecordingLocks(bool recording)
{
    // All scale, time, zoom and trigger entries are locked together while recording.
    for (QWidget* w : std::initializer_list<QWidget*>{maxEdit, maxUpDown, timeEdit, timeUpDown, scopeEdit, scopeUpDown,
                                                      zoomCheck, triggerCheck, triggerGroup})
        w->setEnabled(!recording);
    startButton->setEnabled(!recording && m_setup.ActiveCount > 0 && m_linkUp && m_loaded);
    stopButton->setEnabled(recording);
    saveAsButton->setEnabled(!recording);
    // Printing is also off when the printer check option is on and no printer is installed.
    printButton->setEnabled(!recording && !(m_app.options.PrinterChk && !PrinterInstalled()));
    m_chart->setRecording(recording);
    m_chart->setClickZoom(!recording && m_setup.zoom);
    showSetup();
}

// Entries ---------------------------------------------------------------------------

bool MonitorWindow::refuse(int message, QLineEdit* edit, const QString& shown)
{
    // The flag stays set until some later check accepts, and closeEvent refuses to close while it
    // is set.
    m_inputInvalid = true;
    edit->setText(shown);
    // Focus is moved only to a field that can take it, e.g. not one on a hidden tab.
    if (edit->isVisible() && edit->isEnabled())
        edit->setFocus(Qt::OtherFocusReason);
    Messenger(m_app.prompter(), m_app.store.messages).show(message, MessageIcon::Stop);
    // Returning false lets each check end with return refuse(...).
    return false;
}

void MonitorWindow::accept(QLineEdit* edit, const QString& shown)
{
    m_inputInvalid = false;
    edit->setText(shown);
}

bool MonitorWindow::checkMax()
{
    // Max. must be 100..500. The trigger is redrawn because the marker's position depends on the
    // maximum.
    const MonitorEntry e = ValidateIntegerEntry(maxEdit->text(), 100, 500);
    if (!e.ok())
        return refuse(e.message(), maxEdit, e.shownText);
    accept(maxEdit, e.shownText);
    m_setup.maxValue = e.value;
    maxUpDown->setPosition(e.value);
    m_chart->setMaxValue(e.value);
    showTrigger();
    return true;
}

bool MonitorWindow::checkTime()
{
    const MonitorEntry e = ValidateSweepTime(timeEdit->text(), m_setup.sweepMinimumMs);
    if (!e.ok()) {
        // An out-of-range time also moves the arrows to the value the check reports, before the
        // text is refused.
        if (e.check == MonitorEntry::OutOfRange)
            timeUpDown->setPosition(e.value);
        return refuse(e.message(), timeEdit, e.shownText);
    }
    accept(timeEdit, e.shownText);
    m_setup.sweepPositionMs = e.value;
    m_setup.sweepText = e.shownText;
    timeUpDown->setPosition(e.value);
    m_chart->setSecondsPerDivision(m_setup.secondsPerDivision());
    return true;
}

bool MonitorWindow::checkScope()
{
    // The scope limits are those of the arrows, 10..100.
    const MonitorEntry e = ValidateIntegerEntry(scopeEdit->text(), scopeUpDown->minimum(), scopeUpDown->maximum());
    if (!e.ok())
        return refuse(e.message(), scopeEdit, e.shownText);
    accept(scopeEdit, e.shownText);
    scopeUpDown->setPosition(e.value);
    // The view keeps its left edge and becomes e.value per cent of the recording wide, moved left
    // if it would pass the end.
    m_chart->setTimeRange(ApplyScope(m_chart->timeRange(), e.value, m_chart->fullRange()));
    return true;
}

bool MonitorWindow::checkLevel()
{
    // The level is checked against the arrows' top of 500, not the current Max. entry.
    const MonitorEntry e = ValidateIntegerEntry(levelEdit->text(), 0, maxUpDown->maximum());
    if (!e.ok())
        return refuse(e.message(), levelEdit, e.shownText);
    accept(levelEdit, e.shownText);
    m_setup.trigger.level = e.value;
    levelUpDown->setPosition(e.value);
    showTrigger();
    return true;
}

bool MonitorWindow::checkDelay()
{
    const MonitorEntry e = ValidateIntegerEntry(delayEdit->text(), 0, 100);
    if (!e.ok())
        return refuse(e.message(), delayEdit, e.shownText);
    accept(delayEdit, e.shownText);
    m_setup.trigger.delayPercent = e.value;
    delayUpDown->setPosition(e.value);
    return true;
}

bool MonitorWindow::checkMultiplier(int c)
{
    QLineEdit* edit = multiEdits[size_t(c)];
    const MonitorEntry e = ValidateMultiplierEntry(edit->text());
    if (!e.ok())
        return refuse(e.message(), edit, e.shownText);
    accept(edit, e.shownText);
    m_setup.channels[size_t(c)].multiplierPosition = e.value;
    multiUpDowns[size_t(c)]->setPosition(e.value);
    applyScale(c);
    return true;
}

bool MonitorWindow::checkOffset(int c)
{
    QLineEdit* edit = offsetEdits[size_t(c)];
    const MonitorEntry e = ValidateIntegerEntry(edit->text(), 0, 500, true);
    if (!e.ok())
        return refuse(e.message(), edit, e.shownText);
    accept(edit, e.shownText);
    m_setup.channels[size_t(c)].offset = e.value;
    offsetUpDowns[size_t(c)]->setPosition(e.value);
    applyScale(c);
    return true;
}

void MonitorWindow::applyScale(int c)
{
    // The traces keep base values: the new scale moves every point already drawn.
    const MonitorChannel& ch = m_setup.channels[size_t(c)];
    m_traces.setScale(c, ch.multiplier(), ch.offset);
}

// Trigger ---------------------------------------------------------------------------

void MonitorWindow::cycleSlope()
{
    // The slope goes Up, Down, Both, then Up again; double-clicks are ignored while recording.
    if (m_recording)
        return;
    m_setup.trigger.slope = NextSlope(m_setup.trigger.slope);
    showTrigger();
}

void MonitorWindow::nextTriggerSource()
{
    // A hidden caption means the trigger display is off, so a double-click there changes nothing.
    if (m_recording || !sourceCaption->isVisible())
        return;
    bool ticked[10];
    for (int c = 0; c < 10; ++c)
        ticked[c] = m_setup.channels[size_t(c)].enabled;
    // The next ticked channel among the first SlotCount, wrapping round; the source stays when no
    // other channel is ticked.
    m_setup.trigger.channel = NextTriggerSource(m_setup.trigger.channel, ticked, m_setup.SlotCount);
    showTrigger();
}

void MonitorWindow::chooseTriggerSource(int c)
{
    // The source changes only while the trigger display is on. showTrigger always runs so the
    // clicked mark's check state is reset from the set-up.
    if (m_setup.trigger.use && triggerCheck->isEnabled() && !m_recording && !m_app.options.CntMon)
        m_setup.trigger.channel = c;
    showTrigger();
}

void MonitorWindow::chooseColour(int c)
{
    // Colours cannot change while recording, and nothing happens without a chooser.
    if (m_recording || !m_colourChooser)
        return;
    const std::optional<int> bgr = m_colourChooser(m_setup.channels[size_t(c)].colour);
    if (!bgr)
        return;
    m_setup.channels[size_t(c)].colour = *bgr;
    showChannelRow(c);
}

bool MonitorWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only double-clicks are handled, and they are consumed; other events go on to QWidget.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == slopePicture) {
            cycleSlope();
            return true;
        }
        if (watched == sourceCaption) {
            nextTriggerSource();
            return true;
        }
        for (int c = 0; c < 10; ++c) {
            if (watched == colourSamples[size_t(c)]) {
                chooseColour(c);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Window ------------------------------------------------------------------------------

void MonitorWindow::pageChanged(int index)
{
    // During a recording the focus goes to the tab bar instead of a field on the new page.
    if (m_recording) {
        pages->tabBar()->setFocus(Qt::TabFocusReason);
        return;
    }
    if (index == 0) {
        // On Display the focus goes to the first of Start, Stop and Max. that is enabled and
        // visible.
        for (QWidget* w : std::initializer_list<QWidget*>{startButton, stopButton, maxEdit})
            if (w->isEnabled() && w->isVisible()) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
    } else {
        // On Setting the focus goes to CH1's item box, or to its enable box when the item box is
        // disabled.
        QWidget* w = itemBoxes[0]->isEnabled() ? static_cast<QWidget*>(itemBoxes[0]) : enableBoxes[0];
        w->setFocus(Qt::TabFocusReason);
    }
}

void MonitorWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only a show requested by the program places the window just below the main window's frame.
    if (m_mainWindow && !event->spontaneous()) {
        const QRect main = m_mainWindow->frameGeometry();
        move(main.left(), main.bottom() + 1);
    }
    Q_EMIT commandEnabled(false);
}

void MonitorWindow::closeEvent(QCloseEvent* event)
{
    // The window cannot close while recording or while the link jobs are still monitoring.
    if (m_recording || m_jobs.monitoringActive()) {
        event->ignore();
        return;
    }
    // The time (skipped in continuous mode) and every channel's multiplier and offset are checked
    // again; the first refusal stops the checks and keeps the window open.
    const bool valid = m_checks->runGuarded([this] {
        if (!m_app.options.CntMon && !checkTime())
            return false;
        for (int c = 0; c < 10; ++c)
            if (!checkMultiplier(c) || !checkOffset(c))
                return false;
        return true;
    });
    // m_inputInvalid also blocks closing when an earlier entry was refused and never corrected.
    if (!valid || m_inputInvalid) {
        event->ignore();
        return;
    }
    // The set-up is saved only once it is loaded; closing here also stores the settings, unlike
    // deactivation.
    if (m_loaded) {
        SaveMonitorSettings(m_app.settings, m_app.selection, m_setup);
        m_app.storeSettings();
    }
    event->accept();
    // The monitor command is re-enabled only when the catalog has items.
    Q_EMIT commandEnabled(m_catalog.hasItems());
}

void MonitorWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        activated();
    } else if (m_loaded && !m_recording) {
        SaveMonitorSettings(m_app.settings, m_app.selection, m_setup);
    }
}

void MonitorWindow::activated()
{
    Q_EMIT windowActivated();
    const EnvironmentOptions& o = m_app.options;
    // The chart colours are read again from the options on each activation.
    m_chart->setColours(colourOf(o.MonCB), colourOf(o.WaitMsgC), colourOf(o.CTimeC), colourOf(o.CErrC));
    // The terminal level and link cycle are updated only while idle with a loaded set-up.
    if (m_recording || !m_loaded)
        return;
    m_setup.TerminalLevel = o.TBValSet;
    measureLinkCycle();
}

} // namespace tarvel::gui
