// A rollout's controls found by their template IDs, and typed into as a person types: focus,
// select what is there, type, Enter.
#pragma once

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include "host/ui/DialogWindow.h"

// The control id of the rollout, as a T; null (and a test failure) when there is none.
template <typename T>
T* RolloutControl(QWidget* rollout, int id) {
    auto* dialog = qobject_cast<DialogWindow*>(rollout);
    EXPECT_NE(dialog, nullptr) << "no rollout";
    T* widget = dialog != nullptr ? qobject_cast<T*>(dialog->Control(id)) : nullptr;
    EXPECT_NE(widget, nullptr) << "control " << id;
    return widget;
}

inline void TypeIntoControl(QWidget* rollout, int editId, const QString& text) {
    QLineEdit* edit = RolloutControl<QLineEdit>(rollout, editId);
    if (edit == nullptr) {
        return;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
}
