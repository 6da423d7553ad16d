#include "host/app/qt/editor/FindSeedDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>
#include <initializer_list>
#include <utility>

#include "host/app/qt/editor/MapClone.h"
#include "host/app/qt/editor/SeedParams.h"

namespace {

// The progress bar counts in thousandths: a range of seeds may hold more than an int counts.
constexpr int kProgressSteps = 1000;

enum Column { kSeedColumn, kRepeatColumn, kRunColumn, kGapColumn, kColumns };

QString Percent(double fraction) {
    return QStringLiteral("%1%").arg(fraction * 100.0, 0, 'f', 1);
}

QString LayoutName(LayoutKind kind) {
    switch (kind) {
        case LayoutKind::Planks:
            return QObject::tr("planks");
        case LayoutKind::Grid:
            return QObject::tr("grid");
        case LayoutKind::Stripes:
            return QObject::tr("stripes");
        case LayoutKind::Plane:
            return QObject::tr("plane");
    }
    return {};
}

QString KeyModeName(KeyMode mode) {
    switch (mode) {
        case KeyMode::MaterialId:
            return QObject::tr("material IDs");
        case KeyMode::Object:
            return QObject::tr("objects");
        case KeyMode::Tile:
            return QObject::tr("tiles");
    }
    return {};
}

QTableWidgetItem* NumberItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

FindSeedDialog::FindSeedDialog(HostSession& session, Texmap& map, const RenderSettings& preview,
                               std::int32_t lastSeed, QWidget* parent)
    : QDialog(parent), map_(map), time_(preview.time) {
    setWindowTitle(tr("Find Seed"));
    setObjectName(QStringLiteral("findSeedDialog"));
    // The search scores the map as it is now: nothing, not even the texture manager beside the
    // editor, may change the map until the dialog closes.
    setWindowModality(Qt::ApplicationModal);
    QString layoutText;
    try {
        const KeyMode mode = ReadKeyMode(map, preview.time);
        KeyLayout layout = PreviewKeyLayout(preview.layout, preview.width, preview.height, mode);
        layoutText = tr("Over the preview's %1 at %2 × %3: %4 elements keyed by %5, %6 pairs of "
                        "neighbours.")
                         .arg(LayoutName(preview.layout))
                         .arg(preview.width)
                         .arg(preview.height)
                         .arg(layout.keys.size())
                         .arg(KeyModeName(mode))
                         .arg(layout.neighbours.size());
        // The search reads the pick of a copy: reading updates the map it reads, and an update
        // of the editor's own map would count as an unsaved change of its scene.
        const MapClone copy(map);
        search_ =
            std::make_unique<SeedSearch>(session, copy.Map(), preview.time, std::move(layout));
    } catch (const std::exception& e) {
        error_ = QString::fromStdString(e.what());
    }
    BuildWidgets(layoutText);
    if (search_ == nullptr) {
        ShowError(error_);
        return;
    }
    const SeedRange limits = SeedLimits(map);
    firstSeed_->setRange(limits.from, limits.to);
    lastSeed_->setRange(limits.from, limits.to);
    firstSeed_->setValue(std::max<std::int32_t>(limits.from, 0));
    lastSeed_->setValue(std::clamp(lastSeed, firstSeed_->value(), limits.to));
    randomLine_->setText(
        tr("A fair random pick repeats %1 of neighbours.").arg(Percent(search_->RandomRate())));
    mapSeedLine_->setText(tr("The map's seed %1: scoring…").arg(search_->MapSeed()));
    StartSearch();
}

FindSeedDialog::~FindSeedDialog() {
    StopAndJoin();
    search_.reset();
}

void FindSeedDialog::BuildWidgets(const QString& layoutText) {
    auto* layout = new QVBoxLayout(this);

    layoutLine_ = new QLabel(layoutText, this);
    layoutLine_->setWordWrap(true);
    layout->addWidget(layoutLine_);
    randomLine_ = new QLabel(this);
    layout->addWidget(randomLine_);
    mapSeedLine_ = new QLabel(this);
    layout->addWidget(mapSeedLine_);

    rangeRow_ = new QWidget(this);
    auto* rangeRow = new QHBoxLayout(rangeRow_);
    rangeRow->setContentsMargins(0, 0, 0, 0);
    rangeRow->addWidget(new QLabel(tr("Seeds"), rangeRow_));
    firstSeed_ = new QSpinBox(rangeRow_);
    firstSeed_->setObjectName(QStringLiteral("firstSeed"));
    rangeRow->addWidget(firstSeed_);
    rangeRow->addWidget(new QLabel(tr("to"), rangeRow_));
    lastSeed_ = new QSpinBox(rangeRow_);
    lastSeed_->setObjectName(QStringLiteral("lastSeed"));
    rangeRow->addWidget(lastSeed_);
    searchButton_ = new QPushButton(tr("Search"), rangeRow_);
    searchButton_->setAutoDefault(false);
    rangeRow->addWidget(searchButton_);
    rangeRow->addStretch(1);
    layout->addWidget(rangeRow_);
    // The first seed never passes the last one: each box bounds the other.
    connect(firstSeed_, &QSpinBox::valueChanged, lastSeed_, &QSpinBox::setMinimum);
    connect(lastSeed_, &QSpinBox::valueChanged, firstSeed_, &QSpinBox::setMaximum);
    connect(searchButton_, &QPushButton::clicked, this, &FindSeedDialog::StartSearch);
    firstSeed_->installEventFilter(this);
    lastSeed_->installEventFilter(this);

    progress_ = new QProgressBar(this);
    progress_->setRange(0, kProgressSteps);
    progress_->setValue(0);
    layout->addWidget(progress_);

    table_ = new QTableWidget(0, kColumns, this);
    table_->setHorizontalHeaderLabels(
        {tr("Seed"), tr("Repeat rate"), tr("Longest run"), tr("Share gap")});
    table_->horizontalHeaderItem(kRepeatColumn)
        ->setToolTip(tr("Pairs of neighbours that got the same entry"));
    table_->horizontalHeaderItem(kRunColumn)
        ->setToolTip(tr("Most neighbours in a row along one row with the same entry"));
    table_->horizontalHeaderItem(kGapColumn)
        ->setToolTip(tr("The largest difference between an entry's share of the elements and "
                        "its share of the weights"));
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setAlternatingRowColors(true);
    table_->setMinimumHeight(table_->verticalHeader()->defaultSectionSize() * 8);
    connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
        UpdateButtons();
        if (const std::optional<std::int32_t> seed = SelectedSeed()) {
            emit seedPreviewed(*seed);
        }
    });
    layout->addWidget(table_, 1);

    statusLine_ = new QLabel(this);
    statusLine_->setWordWrap(true);
    statusLine_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(statusLine_);

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QDialogButtonBox::Ok);
    cancelButton_ = buttons->addButton(QDialogButtonBox::Cancel);
    connect(okButton_, &QPushButton::clicked, this, &FindSeedDialog::accept);
    // While a search runs, Cancel stops it and keeps the dialog; after that it closes.
    connect(cancelButton_, &QPushButton::clicked, this, [this] {
        if (Searching()) {
            RequestStop();
        } else {
            reject();
        }
    });
    layout->addWidget(buttons);

    poll_ = new QTimer(this);
    poll_->setInterval(50);
    connect(poll_, &QTimer::timeout, this, &FindSeedDialog::ShowProgress);
    setMinimumWidth(400);
    resize(460, 520);
}

std::optional<std::int32_t> FindSeedDialog::SelectedSeed() const {
    const QList<QTableWidgetItem*> selected = table_->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    const int row = selected.front()->row();
    if (row < 0 || row >= static_cast<int>(result_.best.size())) {
        return std::nullopt;
    }
    return result_.best[static_cast<std::size_t>(row)].seed;
}

void FindSeedDialog::StartSearch() {
    if (search_ == nullptr || Searching() || closing_) {
        return;
    }
    running_ = SeedRange{static_cast<std::int32_t>(firstSeed_->value()),
                         static_cast<std::int32_t>(lastSeed_->value())};
    cancel_ = false;
    searched_ = 0;
    error_.clear();
    statusLine_->setStyleSheet(QString());
    statusLine_->setText(tr("Searching seeds %1 to %2…").arg(running_.from).arg(running_.to));
    clock_.start();
    const bool scoreMapSeed = !mapScoreKnown_;
    SeedSearch* search = search_.get();
    const SeedRange range = running_;
    worker_ = std::thread([this, search, range, scoreMapSeed] {
        Outcome outcome;
        try {
            if (scoreMapSeed) {
                outcome.mapScore = search->Score(search->MapSeed());
            }
            outcome.result = search->Run(range, kTop, &cancel_, &searched_);
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }
        // Queued to this dialog: dropped with it if it has gone (it joins this thread first).
        QMetaObject::invokeMethod(
            this, [this, outcome = std::move(outcome)]() mutable { Finish(std::move(outcome)); },
            Qt::QueuedConnection);
    });
    ShowProgress();
    poll_->start();
    UpdateButtons();
}

void FindSeedDialog::RequestStop() {
    cancel_ = true;
    statusLine_->setText(tr("Stopping…"));
}

void FindSeedDialog::StopAndJoin() {
    cancel_ = true;
    if (worker_.joinable()) {
        worker_.join();
    }
    poll_->stop();
}

void FindSeedDialog::ShowProgress() {
    const std::int64_t count = running_.Count();
    const std::int64_t done = std::min(searched_.load(), count);
    progress_->setValue(count > 0 ? static_cast<int>(done * kProgressSteps / count) : 0);
    progress_->setFormat(tr("%1 of %2 seeds").arg(done).arg(count));
}

void FindSeedDialog::Finish(Outcome outcome) {
    if (worker_.joinable()) {
        worker_.join();
    }
    poll_->stop();
    if (closing_) {
        return;  // closed meanwhile: nothing more to show or preview
    }
    ShowProgress();
    if (!outcome.error.empty()) {
        ShowError(QString::fromStdString(outcome.error));
        return;
    }
    if (outcome.mapScore) {
        mapScoreKnown_ = true;
        ShowMapScore(*outcome.mapScore);
    }
    result_ = std::move(outcome.result);
    const double seconds = static_cast<double>(clock_.elapsed()) / 1000.0;
    statusLine_->setText(
        result_.cancelled
            ? tr("Stopped after %1 of %2 seeds: the best of those are listed.")
                  .arg(result_.searched)
                  .arg(running_.Count())
            : tr("Scored all %1 seeds in %2 s.").arg(result_.searched).arg(seconds, 0, 'f', 1));
    FillTable();
    UpdateButtons();
}

void FindSeedDialog::FillTable() {
    const QSignalBlocker quiet(table_);  // one preview, of the row selected below
    table_->clearContents();
    table_->setRowCount(static_cast<int>(result_.best.size()));
    int row = 0;
    for (const SeedScore& score : result_.best) {
        table_->setItem(row, kSeedColumn, NumberItem(QString::number(score.seed)));
        table_->setItem(row, kRepeatColumn, NumberItem(Percent(score.repeatRate)));
        table_->setItem(row, kRunColumn, NumberItem(QString::number(score.longestRun)));
        table_->setItem(row, kGapColumn, NumberItem(Percent(score.largestShareGap)));
        ++row;
    }
    table_->clearSelection();
    if (!result_.best.empty()) {
        table_->selectRow(0);
    }
    UpdateButtons();
    if (const std::optional<std::int32_t> seed = SelectedSeed()) {
        emit seedPreviewed(*seed);
    }
}

void FindSeedDialog::ShowMapScore(const SeedScore& score) {
    mapSeedLine_->setText(tr("The map's seed %1 repeats %2 · longest run %3 · share gap %4.")
                              .arg(score.seed)
                              .arg(Percent(score.repeatRate))
                              .arg(score.longestRun)
                              .arg(Percent(score.largestShareGap)));
}

void FindSeedDialog::ShowError(const QString& message) {
    error_ = message;
    statusLine_->setStyleSheet(QStringLiteral("color: #c0392b;"));
    statusLine_->setText(tr("Cannot search the seeds: %1").arg(message));
    if (search_ == nullptr) {
        // Nothing here can be searched: only the reason and the way out stay.
        for (QWidget* part : std::initializer_list<QWidget*>{randomLine_, mapSeedLine_, rangeRow_,
                                                             progress_, table_}) {
            part->hide();
        }
        adjustSize();
    }
    UpdateButtons();
}

void FindSeedDialog::UpdateButtons() {
    const bool searching = Searching();
    const bool usable = search_ != nullptr;
    firstSeed_->setEnabled(usable && !searching);
    lastSeed_->setEnabled(usable && !searching);
    searchButton_->setEnabled(usable && !searching);
    progress_->setVisible(usable);
    okButton_->setVisible(usable && !searching);
    okButton_->setEnabled(!searching && SelectedSeed().has_value());
    okButton_->setDefault(okButton_->isEnabled());
}

void FindSeedDialog::accept() {
    const std::optional<std::int32_t> seed = SelectedSeed();
    if (Searching() || !seed) {
        return;
    }
    SetSeedAsOneStep(map_, time_, *seed);
    QDialog::accept();
}

bool FindSeedDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* box = qobject_cast<QSpinBox*>(watched);
    if (box != nullptr && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            box->interpretText();
            StartSearch();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FindSeedDialog::done(int result) {
    closing_ = true;
    StopAndJoin();
    search_.reset();  // its maps go now, not whenever the dialog is deleted
    QDialog::done(result);
}
