#include "host/app/qt/editor/WarningBox.h"

#include <QMessageBox>

QMessageBox* OpenWarningBox(QWidget* parent, const QString& title, const QString& text,
                            const QString& objectName) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(objectName);
    box->open();
    return box;
}
