// The Qt scroll area a System.Windows.Forms.ListView draws in: the header, the rows with their
// check boxes, selection and grid lines; clicks (with Shift and Control) and the navigation keys
// (with Shift and Control), Ctrl+Space and Space select and check items through the list's
// object; with check boxes, the rows' tool tip says that Space toggles the selected rows.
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
    // The focused row's rectangle shows while the list has the focus.
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void scrollContentsBy(int, int) override { viewport()->update(); }
    // With check boxes, the rows' tool tip says what Space does: it toggles every selected row,
    // which a person cannot tell from the boxes.
    bool viewportEvent(QEvent* e) override;
};

}  // namespace dotnet::forms
