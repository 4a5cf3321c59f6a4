#pragma once
// Sends small rectangles of a window's backing store to the X server as plain images.
//
// Qt's flush on X shares the backing store's memory with the server; painting the same pixels again
// then waits until the server has read them, one round trip to the server. The carts are erased and
// drawn in the same place every step, so each step would wait. A plain image is copied into the request
// and needs no wait, which costs less than the round trip for a box of the carts' size.
#include <QRegion>
#include <cstdint>
#include <vector>

class QImage;
class QWindow;

class TXcbPut {
  public:
    TXcbPut() = default;
    TXcbPut(const TXcbPut&) = delete;
    TXcbPut& operator=(const TXcbPut&) = delete;
    ~TXcbPut();

    // Puts the region of the store (in the store's device pixels) on the window at the given offset
    // (device pixels, window minus store) and returns true; returns false having sent nothing where the
    // platform is not X, the store's pixels are not the server's, or the region is too large to pay.
    bool Put(QWindow* window, const QImage& store, const QRegion& region, const QPoint& offset);

  private:
    void EnsureGc(uint32_t window);
    uint32_t FGc = 0;
    uint32_t FGcWindow = 0;
    std::vector<uint8_t> FPixels;
};
