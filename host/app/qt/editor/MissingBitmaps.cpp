#include "host/app/qt/editor/MissingBitmaps.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "host/dotnet/forms/HostWindowPlaces.h"

namespace {

QString UsersOf(const MissingFile& file) {
    QStringList names;
    for (const std::string& name : file.users) {
        names << QString::fromStdString(name);
    }
    return names.join(QStringLiteral(", "));
}

// The texture-window rows showing the file, by map: "Wood planks: rows 2, 4".
QString RowsOf(const MissingFile& file) {
    QStringList maps;
    QStringList numbers;
    QString map;
    const auto flush = [&] {
        if (!numbers.isEmpty()) {
            maps << QObject::tr("%1: %2 %3")
                        .arg(map, numbers.size() == 1 ? QObject::tr("row") : QObject::tr("rows"),
                             numbers.join(QStringLiteral(", ")));
        }
        numbers.clear();
    };
    for (const TextureWindowRow& row : file.rows) {
        const QString name =
            row.map.empty() ? QObject::tr("(unnamed map)") : QString::fromStdString(row.map);
        if (name != map) {
            flush();
            map = name;
        }
        numbers << QString::number(row.row);
    }
    flush();
    return maps.join(QStringLiteral("; "));
}

// "used by Maple", with the rows when there are any: "used by Maple; Wood planks: row 3".
QString UseOf(const MissingFile& file) {
    const QString rows = RowsOf(file);
    return rows.isEmpty() ? QObject::tr("used by %1").arg(UsersOf(file))
                          : QObject::tr("used by %1; %2").arg(UsersOf(file), rows);
}

}  // namespace

MissingBitmapsNote::MissingBitmapsNote(QWidget* parent) : QToolButton(parent) {
    setObjectName(QStringLiteral("missingBitmapsNote"));
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    connect(this, &QToolButton::clicked, this, [this] { OpenList(); });
    hide();
}

void MissingBitmapsNote::SetFiles(std::vector<MissingFile> files) {
    files_ = std::move(files);
    const auto count = static_cast<int>(files_.size());
    setText(count == 1 ? tr("1 bitmap missing") : tr("%1 bitmaps missing").arg(count));
    QStringList lines;
    for (const MissingFile& file : files_) {
        lines << tr("%1 (%2)").arg(QString::fromStdString(file.path), UseOf(file));
    }
    setToolTip(tr("These render black; click for the list.\n%1").arg(lines.join(u'\n')));
    setVisible(count > 0);
    if (list_ != nullptr) {
        FillList();
    }
}

QDialog* MissingBitmapsNote::OpenList() {
    if (list_ == nullptr) {
        list_ = new QDialog(window());
        list_->setObjectName(QStringLiteral("missingBitmaps"));
        list_->setAttribute(Qt::WA_DeleteOnClose);
        list_->setWindowTitle(tr("Missing bitmaps"));
        auto* layout = new QVBoxLayout(list_);
        layout->addWidget(
            new QLabel(tr("These bitmap files could not be read; they render black."), list_));
        table_ = new QTreeWidget(list_);
        table_->setRootIsDecorated(false);
        table_->setHeaderLabels({tr("File"), tr("Used by"), tr("Texture window rows"), tr("Why")});
        table_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        layout->addWidget(table_);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, list_);
        connect(buttons, &QDialogButtonBox::rejected, list_, &QDialog::close);
        layout->addWidget(buttons);
        list_->resize(760, 240);
        // Beside the editor where the screen has room, as its other tool windows open, so that
        // the preview it speaks of stays in sight.
        dotnet::forms::place_beside_owner(*list_, *window());
    }
    FillList();
    list_->show();
    list_->raise();
    return list_;
}

void MissingBitmapsNote::FillList() {
    table_->clear();
    for (const MissingFile& file : files_) {
        table_->addTopLevelItem(
            new QTreeWidgetItem({QString::fromStdString(file.path), UsersOf(file), RowsOf(file),
                                 QString::fromStdString(file.reason)}));
    }
}
