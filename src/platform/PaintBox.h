#pragma once
// A widget with its own backing image and a canvas on it: drawing code draws at any time, the widget
// shows the image. The image has the screen's device pixel ratio.
#include "platform/Canvas.h"
#include "platform/XcbPut.h"

#include <QWidget>
#include <functional>

class QMenu;

enum class TMouseButton { Left, Right, Middle };

class TPaintBox : public QWidget {
    Q_OBJECT
  public:
    explicit TPaintBox(QWidget* parent = nullptr);
    ~TPaintBox() override;

    // The canvas and image always match the widget's size, shown or not.
    TCanvas& Canvas();
    const QImage& Image();
    TRect ClientRect() const { return {0, 0, width(), height()}; }

    // A full repaint later: runs OnPaint, then shows the image.
    void Invalidate();
    // Shows a rectangle of the image at once, without running OnPaint and without painting any other
    // widget: the rectangle goes straight into the window's backing store and onto the screen (on X,
    // a small one as a plain image, so that the next step's paint need not wait for the server).
    void Flush(const TRect& r);

    // Opened on a right-button release over the widget, after OnMouseUp.
    QMenu* PopupMenu = nullptr;

    std::function<void()> OnPaint;
    std::function<void(TMouseButton, int, int)> OnMouseDown;
    std::function<void(int, int)> OnMouseMove;
    std::function<void(TMouseButton, int, int)> OnMouseUp;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void SyncImageSize();
    QImage FImage;
    TCanvas FCanvas;
    TXcbPut FXcbPut;
};
