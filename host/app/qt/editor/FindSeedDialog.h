// "Find Seed": ranks a Kaleidra map's seeds by how often neighbouring elements of the preview's
// layout get the same entry, and sets the chosen seed.
//
// The search runs on a thread of its own (SeedSearch::Run, itself parallel); the interface thread
// polls its counter for the progress bar and takes the result when the thread hands it over.
// While a search runs, "Cancel" stops it and the best seeds scored so far are listed; after that
// the buttons are OK and Cancel. Selecting a row asks the editor to preview that seed
// (seedPreviewed); OK sets the map's seed as one undo step; Cancel or closing leaves the map and
// the undo history as they were. Closing while a search runs stops and joins it first, and the
// search's maps go with the dialog, on the interface thread.
#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "host/app/render/Renderer.h"
#include "host/app/seeds/SeedSearch.h"

class HostSession;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

class FindSeedDialog : public QDialog {
    Q_OBJECT
public:
    // Rows of the table: the best seeds of a search.
    static constexpr int kTop = 20;
    // Sets up the search of map's seeds over the elements of the preview `preview` renders (its
    // layout, size and time; keys as the map reads them) and starts it at once over the seeds
    // from the lowest the map takes to lastSeed (or the highest it takes, when that is less). A
    // map that cannot be searched (not a Kaleidra map, nothing to pick) shows why in the dialog
    // instead.
    FindSeedDialog(HostSession& session, Texmap& map, const RenderSettings& preview,
                   std::int32_t lastSeed, QWidget* parent = nullptr);
    ~FindSeedDialog() override;
    FindSeedDialog(const FindSeedDialog&) = delete;
    FindSeedDialog& operator=(const FindSeedDialog&) = delete;

    bool Searching() const { return worker_.joinable() && !closing_; }
    // The last search's result; empty before one ends.
    const SeedSearchResult& Result() const { return result_; }
    // The seed of the selected row.
    std::optional<std::int32_t> SelectedSeed() const;
    // The error that stopped the search (or kept it from starting); empty when none.
    const QString& Error() const { return error_; }

    QProgressBar* Progress() const { return progress_; }
    QTableWidget* Table() const { return table_; }
    QSpinBox* FirstSeedBox() const { return firstSeed_; }
    QSpinBox* LastSeedBox() const { return lastSeed_; }
    QPushButton* SearchButton() const { return searchButton_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QLabel* MapSeedLine() const { return mapSeedLine_; }
    QLabel* StatusLine() const { return statusLine_; }

    // Sets the selected seed as one undo step and closes.
    void accept() override;
    // Stops and joins a running search before the dialog closes.
    void done(int result) override;

protected:
    // Enter in a seed box searches that range instead of pressing OK.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A row was selected: the seed to show in the preview (the map itself stays as it is).
    void seedPreviewed(std::int32_t seed);

private:
    struct Outcome {
        SeedSearchResult result;
        std::optional<SeedScore> mapScore;
        std::string error;
    };

    void BuildWidgets(const QString& layoutText);
    void StartSearch();
    // Asks the running search to stop; its result comes as usual.
    void RequestStop();
    // Stops the running search and waits for its thread.
    void StopAndJoin();
    void ShowProgress();
    void Finish(Outcome outcome);
    void FillTable();
    void ShowMapScore(const SeedScore& score);
    void ShowError(const QString& message);
    void UpdateButtons();

    Texmap& map_;
    TimeValue time_;
    std::unique_ptr<SeedSearch> search_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<std::int64_t> searched_{0};
    SeedRange running_;
    bool mapScoreKnown_ = false;
    bool closing_ = false;
    QElapsedTimer clock_;
    SeedSearchResult result_;
    QString error_;

    QLabel* layoutLine_ = nullptr;
    QLabel* randomLine_ = nullptr;
    QLabel* mapSeedLine_ = nullptr;
    QWidget* rangeRow_ = nullptr;
    QSpinBox* firstSeed_ = nullptr;
    QSpinBox* lastSeed_ = nullptr;
    QPushButton* searchButton_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* statusLine_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
    QTimer* poll_ = nullptr;
};
