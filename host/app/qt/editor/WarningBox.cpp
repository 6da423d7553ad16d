#include "host/app/qt/editor/WarningBox.h"

#include <QMessageBox>

QMessageBox* NewWarningBox(QWidget* parent, const QString& title, const QString& text,
                           const QString& objectName) {
    auto* box = new QMessageBox(QMessageBox::Warning, title, text, QMessageBox::Ok, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(objectName);
    return box;
}

QMessageBox* OpenWarningBox(QWidget* parent, const QString& title, const QString& text,
                            const QString& objectName) {
    QMessageBox* box = NewWarningBox(parent, title, text, objectName);
    box->open();
    return box;
}
