// The status bar's note about bitmap files that could not be read: they render black in the
// preview, which alone looks like a dark texture. The note says how many there are, its tooltip
// names them, and a click opens the list: each file, the maps using it, the texture-window rows
// that show it (map and row number) and why it did not read.
#pragma once

#include <QPointer>
#include <QToolButton>
#include <vector>

#include "host/app/session/MissingFiles.h"

class QDialog;
class QTreeWidget;

class MissingBitmapsNote : public QToolButton {
    Q_OBJECT
public:
    explicit MissingBitmapsNote(QWidget* parent = nullptr);

    // Shows these files, hidden when there are none; an open list follows.
    void SetFiles(std::vector<MissingFile> files);
    const std::vector<MissingFile>& Files() const { return files_; }
    // The list, opened (or raised when open) beside the editor; it does not block the editor.
    QDialog* OpenList();

private:
    void FillList();

    std::vector<MissingFile> files_;
    QPointer<QDialog> list_;
    QTreeWidget* table_ = nullptr;
};
