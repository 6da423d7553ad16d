// The Qt scroll area a System.Windows.Forms.ListView draws in: the header, the rows with their
// check boxes, selection and grid lines; mouse and keys select and check items through the
// list's object.
#pragma once

#include <QAbstractScrollArea>

namespace dotnet::forms {

class ListViewObject;

class ListViewWidget : public QAbstractScrollArea {
public:
    ListViewWidget();
    // The list it shows, or null once the list is gone.
    ListViewObject* owner = nullptr;
    // Where the rows are drawn and the mouse is taken.
    QWidget* area() const { return viewport(); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int, int) override { viewport()->update(); }
};

}  // namespace dotnet::forms
